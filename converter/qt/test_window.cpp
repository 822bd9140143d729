/*
 * Plays the user's part on the real widgets: file choices wait in queues, and mouse clicks are
 * sent as Qt events. TestWindow::open queues its answer before it triggers the menu action, since
 * the dialog is answered while that action runs.
 */
#include "test_window.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>

std::optional<tonkari::FileChoice> TestHost::openFileDialog(const tonkari::FileDialogRequest&) {
  return tonkari::NextAnswer(openAnswers);
}

std::optional<tonkari::FileChoice> TestHost::saveFileDialog(const tonkari::FileDialogRequest&) {
  return tonkari::NextAnswer(saveAnswers);
}

tonkari::StartResult TestHost::startProgram(const tonkari::Command& command) {
  started.push_back(command.text());
  return {true, 0, {}};
}

void TestHost::yield() {
  QtHost::yield();
  if (onYield) onYield();
}

namespace {

// Ownership leaves with the return value; `keep` is a plain pointer, valid only while the new
// owner keeps the output.
std::unique_ptr<tonkari::AudioOutput> Silent(tonkari::SilentAudioOutput*& keep) {
  auto preview = std::make_unique<tonkari::SilentAudioOutput>();
  keep = preview.get();
  return preview;
}

}  // namespace

// Members are built in declaration order, so host and form exist before the window that refers to
// them, and they are destroyed after it.
TestWindow::TestWindow(const std::string& programFolder, tonkari::Preferences* store)
    : host(programFolder, store), form(host), window(form, host, Silent(preview)) {
  window.show();
}

void TestWindow::open(const std::string& path) {
  host.openAnswers.push_back(tonkari::FileChoice{path, std::filesystem::path(path).filename().string()});
  window.widgets().mnuOpen->trigger();
}

void TestWindow::chooseAllTracks() {
  const MainWindowWidgets& w = window.widgets();
  // Row 0 each time, as the entries below move up; the loop ends because each click on cmdAdd
  // takes the chosen entry out.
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
