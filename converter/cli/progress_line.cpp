#include "cli/progress_line.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>

namespace tonkari {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kInterval = std::chrono::milliseconds(250);
constexpr auto kQuiet = std::chrono::seconds(1);  // a stage shorter than this shows nothing

bool StandardErrorIsTerminal() {
#ifdef _WIN32
  return ::_isatty(::_fileno(stderr)) != 0;
#else
  return ::isatty(STDERR_FILENO) != 0;
#endif
}

// The line and its writers: the ticker, the stages and whoever clears it.
std::mutex gLine;
std::string gText;       // the line on the terminal now
bool gHeld = false;      // cleared for a message: shown again at the next stage

// Overwrites the line with `text` (padded over what was there); under gLine.
void Show(const std::string& text) {
  if (text == gText) return;
  const std::size_t shown = gText.size();
  std::string line = "\r" + text;
  if (shown > text.size()) line += std::string(shown - text.size(), ' ') + "\r" + text;
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  gText = text;
}

void EraseShown() {
  if (gText.empty()) return;
  const std::string blank = "\r" + std::string(gText.size(), ' ') + "\r";
  std::fwrite(blank.data(), 1, blank.size(), stderr);
  std::fflush(stderr);
  gText.clear();
}

}  // namespace

ProgressLine::ProgressLine() : since_(Clock::now()) {
  if (StandardErrorIsTerminal()) ticker_ = std::thread([this] { Run(); });
}

ProgressLine::~ProgressLine() {
  {
    const std::lock_guard lock(gLine);
    stopping_ = true;
  }
  wake_.notify_all();
  if (ticker_.joinable()) ticker_.join();
  Clear();
}

void ProgressLine::stage(std::string_view name) {
  const std::lock_guard lock(gLine);
  stage_ = name;
  since_ = Clock::now();
  gHeld = false;
}

void ProgressLine::Clear() {
  const std::lock_guard lock(gLine);
  EraseShown();
  gHeld = true;
}

void ProgressLine::Run() {
  std::unique_lock lock(gLine);
  while (!wake_.wait_for(lock, kInterval, [this] { return stopping_; })) {
    const auto lasted = Clock::now() - since_;
    if (gHeld || stage_.empty() || lasted < kQuiet) continue;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(lasted).count();
    Show("tonkari-convert: " + stage_ + ", " + std::to_string(seconds) + " s");
  }
}

}  // namespace tonkari
