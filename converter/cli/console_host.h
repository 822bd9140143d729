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

  // The file the save dialog chooses.
  void setSaveAnswer(const std::string& path) { saveAnswer_ = path; }

  std::string inputBox(std::string_view, std::string_view, std::string_view) override { return {}; }
  // Nothing is opened through a dialog.
  std::optional<FileChoice> openFileDialog(const FileDialogRequest&) override { return std::nullopt; }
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

  std::optional<std::string> saveAnswer_;
};

}  // namespace tonkari
