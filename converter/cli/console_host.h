// The host of the headless front end: the operating-system half of the
// system's host, message boxes written to standard error, and file dialogs
// answered from the command line.
#pragma once

#include <optional>
#include <string>

#include "host/system_host.h"

namespace tonkari {

class ConsoleHost : public SystemHost {
 public:
  explicit ConsoleHost(std::string programFolder) : SystemHost(std::move(programFolder)) {}

  // The file the open dialog chooses.
  void setOpenAnswer(const std::string& path) { openAnswer_ = path; }
  // The file the save dialog chooses.
  void setSaveAnswer(const std::string& path) { saveAnswer_ = path; }
  // How many stop-icon messages were shown so far.
  int failures() const { return failures_; }

  std::string inputBox(std::string_view, std::string_view, std::string_view) override { return {}; }
  std::optional<FileChoice> openFileDialog(const FileDialogRequest&) override { return Choice(openAnswer_); }
  std::optional<FileChoice> saveFileDialog(const FileDialogRequest&) override { return Choice(saveAnswer_); }
  void showModal(ModalForm&) override {}
  void yield() override {}
  void setBusyPointer(bool) override {}
  void endProgram() override {}
  // No window, no viewer.
  StartResult startProgram(const Command& command) override;

 protected:
  void showMessage(const Message& message) override;

 private:
  static std::optional<FileChoice> Choice(const std::optional<std::string>& path);

  std::optional<std::string> openAnswer_;
  std::optional<std::string> saveAnswer_;
  int failures_ = 0;
};

}  // namespace tonkari
