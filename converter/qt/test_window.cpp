#include "test_window.h"

#include "engine/audio.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace {

template <typename Answers>
auto NextAnswer(Answers& answers) {
  if (answers.empty()) return typename Answers::value_type{};
  auto answer = answers.front();
  answers.pop_front();
  return answer;
}

}  // namespace

std::optional<tonkari::FileChoice> TestHost::openFileDialog(const tonkari::FileDialogRequest&) {
  return NextAnswer(openAnswers);
}

std::optional<tonkari::FileChoice> TestHost::saveFileDialog(const tonkari::FileDialogRequest&) {
  return NextAnswer(saveAnswers);
}

tonkari::StartResult TestHost::startProgram(const tonkari::Command& command) {
  started.push_back(command.text());
  return {true, 0, {}};
}

void TestHost::yield() {
  QtHost::yield();
  if (onYield) onYield();
}

bool SilentAudioPreview::play(std::shared_ptr<const tonkari::Audio> audio) {
  audio_ = std::move(audio);
  return true;
}

double SilentAudioPreview::playedSeconds() const { return audio_ ? audio_->seconds() : 0; }

namespace {

std::unique_ptr<AudioPreview> Silent(SilentAudioPreview*& keep) {
  auto preview = std::make_unique<SilentAudioPreview>();
  keep = preview.get();
  return preview;
}

}  // namespace

TestWindow::TestWindow(const std::string& programFolder)
    : host(programFolder), form(host), window(form, host, Silent(preview)) {
  window.show();
}

void TestWindow::open(const std::string& path) {
  host.openAnswers.push_back(tonkari::FileChoice{path, std::filesystem::path(path).filename().string()});
  window.widgets().mnuOpen->trigger();
}

void TestWindow::chooseAllTracks() {
  const MainWindowWidgets& w = window.widgets();
  while (w.lsttracks->count() > 0) {
    clickEntry(w.lsttracks, 0);
    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
  }
}

void TestWindow::clickEntry(QListWidget* list, int row, bool twice) {
  const QPoint at = list->visualItemRect(list->item(row)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}
