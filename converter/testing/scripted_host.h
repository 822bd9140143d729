#pragma once
// Host for tests: records every message box, answers dialogs and input boxes
// from queues, records started programs. Processes for `RunAndWait` really
// run (SystemHost: PosixHost or WindowsHost); programs started without waiting are only recorded.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/system_host.h"
#include "testing/next_answer.h"

namespace tonkari {

class ScriptedHost : public SystemHost {
 public:
  explicit ScriptedHost(std::string programFolder) : SystemHost(std::move(programFolder)) {}

  // Answers, taken in order; an empty queue cancels the dialog / input box.
  FileAnswers openAnswers;
  FileAnswers saveAnswers;
  std::deque<std::string> inputAnswers;
  // Whether programs started without waiting report a start failure.
  bool failStarts = false;
  // Called on every yield (e.g. to act while a tool runs).
  std::function<void()> onYield;
  // Called with every form shown modally (e.g. to press its buttons).
  std::function<void(ModalForm&)> onModal;
  // Registry seen by the About box; empty unless a test fills it.
  InMemoryRegistry memoryRegistry;

  // What happened.
  std::vector<Message> messages;
  std::vector<FileDialogRequest> openRequests;
  std::vector<FileDialogRequest> saveRequests;
  std::vector<std::string> inputPrompts;
  std::vector<std::string> started;  // command lines started without waiting
  std::vector<std::string> spawned;  // command lines run by RunAndWait
  std::vector<std::string> modalForms;
  int yields = 0;
  bool busy = false;
  bool endRequested = false;

  std::string inputBox(std::string_view prompt, std::string_view title, std::string_view defaultText) override;
  std::optional<FileChoice> openFileDialog(const FileDialogRequest& request) override;
  std::optional<FileChoice> saveFileDialog(const FileDialogRequest& request) override;
  void showModal(ModalForm& form) override {
    modalForms.emplace_back(form.formName());
    if (onModal) onModal(form);
  }
  void yield() override;
  void setBusyPointer(bool on) override { busy = on; }
  void endProgram() override { endRequested = true; }
  StartResult startProgram(const Command& command) override;
  StartResult spawnProgram(const Command& command) override;
  const Registry& registry() const override { return memoryRegistry; }

 protected:
  void showMessage(const Message& message) override { messages.push_back(message); }
};

}  // namespace tonkari
