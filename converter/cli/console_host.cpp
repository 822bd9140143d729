#include "cli/console_host.h"

#include <filesystem>
#include <iostream>

#include "platform/text.h"

namespace tonkari {

StartResult ConsoleHost::startProgram(const Command& command) {
  return {false, 0, "no window to start " + command.program + " in"};
}

void ConsoleHost::showMessage(const Message& message) {
  std::cerr << (message.icon == Icon::Stop ? "ERROR: " : "") << message.text << '\n';
}

std::optional<FileChoice> ConsoleHost::Choice(const std::optional<std::string>& path) {
  if (!path) return std::nullopt;
  const std::filesystem::path chosen = Utf8Path(*path);
  return FileChoice{std::filesystem::absolute(chosen).string(), chosen.filename().string()};
}

}  // namespace tonkari
