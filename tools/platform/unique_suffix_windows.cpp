#include "platform/unique_suffix.h"

#include <windows.h>

#include <atomic>
#include <random>

namespace tonkari::windows {

std::wstring UniqueSuffix() {
  static constexpr wchar_t kCharacters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<unsigned> counter{0};
  // Seeded from the system's random source, the process and a counter, so
  // that two processes started at once do not take turns at the same names.
  thread_local std::mt19937 generator(std::random_device{}() ^ ::GetCurrentProcessId() ^ (counter++ << 16));
  std::uniform_int_distribution<int> pick(0, 35);
  std::wstring suffix;
  for (int i = 0; i < 6; ++i) suffix += kCharacters[pick(generator)];
  return suffix;
}

}  // namespace tonkari::windows
