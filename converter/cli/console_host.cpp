/*
 * Refuses to start programs, naming the one asked for, and prefixes only Stop messages with
 * "ERROR: ".
 */
#include "cli/console_host.h"

#include <iostream>

namespace tonkari {

StartResult ConsoleHost::startProgram(const Command& command) {
  return {false, 0, "no window to start " + command.program + " in"};
}

void ConsoleHost::showMessage(const Message& message) {
  std::cerr << (message.icon == Icon::Stop ? "ERROR: " : "") << message.text << '\n';
}

}  // namespace tonkari
