#include "qt_host.h"

#include <time.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

#include "dialog_filter.h"
#include "platform/freed_memory.h"
#include "qt_text.h"

namespace tonkari {
namespace {

QMessageBox::Icon BoxIcon(Icon icon) {
  switch (icon) {
    case Icon::Stop: return QMessageBox::Critical;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

std::optional<FileChoice> RunFileDialog(QWidget* parent, const FileDialogRequest& request,
                                        QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, QtText(request.title));
  dialog.setAcceptMode(mode);
  // Opening insists on a file that exists, while saving also accepts a new name.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  const QStringList filters = NameFilters(request.filter);
  dialog.setNameFilters(filters);
  // The index counts from 1, so 2 picks filters[1]. An index outside the list leaves the dialog's
  // own choice.
  if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
    dialog.selectNameFilter(filters[request.filterIndex - 1]);
  dialog.setDefaultSuffix(QtText(request.defaultExt));
  if (!request.initialFolder.empty()) dialog.setDirectory(QFile::decodeName(request.initialFolder.c_str()));
  if (!request.fileName.empty()) dialog.selectFile(QFile::decodeName(request.fileName.c_str()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString path = dialog.selectedFiles().constFirst();
  return FileChoice{QFile::encodeName(path).toStdString(), QFile::encodeName(QFileInfo(path).fileName()).toStdString()};
}

}  // namespace

QtHost::QtHost(std::string programFolder)
    : PosixHost(std::move(programFolder)), startFolder_(QFile::encodeName(QDir::currentPath()).toStdString()) {
  // Nothing is saved or asked: open files are closed by the system, programs
  // already started keep running.
  endAtOnce = [] {
    std::fflush(nullptr);
    std::_Exit(0);
  };
  // Each song's tables take some megabytes, given back when the next song
  // opens and taken again at its Convert. Mapped afresh each time and
  // unmapped when freed, every Open and Convert would pay a fault for each
  // of their pages (about a millisecond for a song of a few thousand notes):
  // blocks up to 32 MB come from the heap, and up to 64 MB of free heap
  // stays with the window.
  KeepFreedMemory(32 << 20, 64 << 20);
  // The event loop wakes to process events, such as the click that starts a
  // command: that counts as a yield.
  if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance()) {
    loopAwake_ = QObject::connect(loop, &QAbstractEventDispatcher::awake, [this] { lastYield_ = Now(); });
  }
}

QtHost::~QtHost() { QObject::disconnect(loopAwake_); }

void QtHost::registerFormView(std::string formName, FormView view) { formViews_[std::move(formName)] = std::move(view); }

void QtHost::showMessage(const Message& message) {
  // The box processes events: the window shows the model's latest state first.
  if (beforeYield) beforeYield();
  QMessageBox box(BoxIcon(message.icon), QtText(message.title), QtText(message.text), QMessageBox::Ok, mainWindow_);
  // Messages name files and tracks: a name that looks like markup is shown as it is.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

std::string QtHost::inputBox(std::string_view prompt, std::string_view title, std::string_view defaultText) {
  bool ok = false;
  const QString text = QInputDialog::getText(mainWindow_, QtText(title.empty() ? kAppTitle : title), QtText(prompt),
                                             QLineEdit::Normal, QtText(defaultText), &ok);
  // Cancel and an OK on an empty field give the same empty string, so the caller cannot tell them
  // apart.
  return ok ? text.toStdString() : std::string();
}

std::optional<FileChoice> QtHost::openFileDialog(const FileDialogRequest& request) {
  const bool midiFromProgramFolder = request.defaultExt == "mid" && request.initialFolder == programFolder();
  if (!midiFromProgramFolder) return RunFileDialog(mainWindow_, request, QFileDialog::AcceptOpen);
  FileDialogRequest fromStartFolder = request;
  fromStartFolder.initialFolder = startFolder_;
  return RunFileDialog(mainWindow_, fromStartFolder, QFileDialog::AcceptOpen);
}

std::optional<FileChoice> QtHost::saveFileDialog(const FileDialogRequest& request) {
  return RunFileDialog(mainWindow_, request, QFileDialog::AcceptSave);
}

void QtHost::showModal(ModalForm& form) {
  const auto view = formViews_.find(form.formName());
  // A form without a registered view is only logged, and the caller goes on as if it had been
  // closed.
  if (view == formViews_.end()) {
    qWarning("no dialog for the form %.*s", static_cast<int>(form.formName().size()), form.formName().data());
    return;
  }
  view->second(form, mainWindow_);
}

// The coarse clock: steps yield once per item, and reading the precise
// clock that often costs more than the steps themselves on some machines.
// Its few milliseconds of grain do not matter to the yield interval.
std::chrono::steady_clock::time_point QtHost::Now() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return std::chrono::steady_clock::time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
}

void QtHost::yield() {
  const auto now = Now();
  if (now - lastYield_ < yieldInterval) return;
  // Noted before the events run, so a yield made by one of their handlers is measured from here
  // and is normally skipped.
  lastYield_ = now;
  if (beforeYield) beforeYield();
  // A count rather than a flag, since a handler may yield again: the inner return must not hide
  // the outer step.
  ++yieldDepth_;
  QCoreApplication::processEvents();
  --yieldDepth_;
}

void QtHost::setBusyPointer(bool busy) {
  if (!mainWindow_) return;
  if (busy) mainWindow_->setCursor(Qt::WaitCursor);
  else mainWindow_->unsetCursor();
}

void QtHost::endProgram() {
  if (ending_) return;
  ending_ = true;
  for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
  // Within a yield, exit would only stop event loops, and the step would carry on once
  // processEvents returned.
  if (yieldDepth_ > 0) endAtOnce();
  else QCoreApplication::exit(0);
}

}  // namespace tonkari
