// The host of the headless front end: the operating-system half of the
// system's host, and message boxes written to standard error. There is no
// window: dialogs are cancelled and the input box answers nothing.
#pragma once

#include <optional>
#include <string>

#include "host/system_host.h"

namespace tonkari {

class ConsoleHost : public SystemHost {
 public:
  explicit ConsoleHost(std::string programFolder) : SystemHost(std::move(programFolder)) {}

  std::string inputBox(std::string_view, std::string_view, std::string_view) override { return {}; }
  std::optional<FileChoice> openFileDialog(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<FileChoice> saveFileDialog(const FileDialogRequest&) override { return std::nullopt; }
  void showModal(ModalForm&) override {}
  void yield() override {}
  void setBusyPointer(bool) override {}
  void endProgram() override {}
  // No window, no viewer.
  StartResult startProgram(const Command& command) override;

 protected:
  void showMessage(const Message& message) override;
};

}  // namespace tonkari
