#include "testing/scripted_host.h"

namespace tonkari {
namespace {

std::optional<FileChoice> Next(std::deque<std::optional<FileChoice>>& answers) {
  if (answers.empty()) return std::nullopt;
  auto answer = answers.front();
  answers.pop_front();
  return answer;
}

}  // namespace

std::string ScriptedHost::inputBox(std::string_view prompt, std::string_view, std::string_view) {
  inputPrompts.emplace_back(prompt);
  if (inputAnswers.empty()) return {};
  std::string answer = inputAnswers.front();
  inputAnswers.pop_front();
  return answer;
}

std::optional<FileChoice> ScriptedHost::openFileDialog(const FileDialogRequest& request) {
  openRequests.push_back(request);
  return Next(openAnswers);
}

std::optional<FileChoice> ScriptedHost::saveFileDialog(const FileDialogRequest& request) {
  saveRequests.push_back(request);
  return Next(saveAnswers);
}

void ScriptedHost::yield() {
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
