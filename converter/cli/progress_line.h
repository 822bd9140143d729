// A sign of life for long runs: while standard error is a terminal, one
// line there names the stage that runs and how long it has run, looked at
// four times a second and rewritten when that changes (once a second),
// from the stage's first second on. Nothing is shown when standard error
// is a file or a pipe.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace tonkari {

class ProgressLine {
 public:
  // Shows the line from now on, if standard error is a terminal.
  ProgressLine();
  // Erases the line and stops showing it.
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // The stage that runs from now on.
  void stage(std::string_view name);

  // Erases the line, if one is shown, so that a message can be written on
  // standard error; the line comes back with the next stage. For every
  // writer of standard error.
  static void Clear();

 private:
  void Run();

  std::string stage_;
  std::chrono::steady_clock::time_point since_;
  bool stopping_ = false;
  std::condition_variable wake_;
  std::thread ticker_;
};

}  // namespace tonkari
