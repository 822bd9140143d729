#include "cli/console_host.h"

#include <filesystem>
#include <iostream>

namespace tonkari {

StartResult ConsoleHost::startProgram(const Command& command) {
  return {false, 0, "no window to start " + command.program + " in"};
}

void ConsoleHost::showMessage(const Message& message) {
  if (message.icon == Icon::Stop) ++failures_;
  std::cerr << (message.icon == Icon::Stop ? "ERROR: " : "") << message.text << '\n';
}

std::optional<FileChoice> ConsoleHost::Choice(const std::optional<std::string>& path) {
  if (!path) return std::nullopt;
  return FileChoice{std::filesystem::absolute(*path).string(), std::filesystem::path(*path).filename().string()};
}

}  // namespace tonkari
