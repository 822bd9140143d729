/*
 * Records what the model asks for before answering it, so a test can check the request even when
 * the answer is a cancel or a refused start. Only spawnProgram passes its command on to
 * SystemHost.
 */
#include "testing/scripted_host.h"

namespace tonkari {

std::string ScriptedHost::inputBox(std::string_view prompt, std::string_view, std::string_view) {
  inputPrompts.emplace_back(prompt);
  return NextAnswer(inputAnswers);
}

std::optional<FileChoice> ScriptedHost::openFileDialog(const FileDialogRequest& request) {
  openRequests.push_back(request);
  return NextAnswer(openAnswers);
}

std::optional<FileChoice> ScriptedHost::saveFileDialog(const FileDialogRequest& request) {
  saveRequests.push_back(request);
  return NextAnswer(saveAnswers);
}

void ScriptedHost::yield() {
  // Counted before the callback, so onYield sees the current yield included.
  ++yields;
  if (onYield) onYield();
}

StartResult ScriptedHost::startProgram(const Command& command) {
  started.push_back(command.text());
  if (failStarts) return {false, 0, "start refused by the test"};
  return {true, 0, {}};
}

StartResult ScriptedHost::spawnProgram(const Command& command) {
  spawned.push_back(command.text());
  return SystemHost::spawnProgram(command);
}

}  // namespace tonkari
