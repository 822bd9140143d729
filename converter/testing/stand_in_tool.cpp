// stand_in_tool: a test's stand-in for an outside tool (midinote, the build
// step, the packer), the same program on every system. Copied under the
// tool's name, it runs the script beside it: its own file name with the
// extension ".script" (midinote.exe and midinote both read midinote.script).
//
// One command per line, words split at blanks; a word in double quotes may
// hold blanks and the escapes \r \n \t \0 \" \\ (outside quotes a backslash
// is an ordinary character, as in Windows paths). In every word $1..$9 are
// the tool's arguments and ${FILE} is the text of FILE without its line end.
//
//   write TARGET TEXT          TEXT into the file TARGET (replacing it), or
//                              onto stdout / stderr
//   fill TARGET COUNT TEXT     COUNT copies of TEXT, as write does
//   copy FROM TO               a copy of the file FROM
//   arguments FILE             each argument followed by a NUL byte
//   sleep MILLISECONDS
//   spawn PIDFILE PROGRAM ARG...  starts PROGRAM without waiting for it and
//                              writes its process id into PIDFILE
//   run PROGRAM ARG...         runs PROGRAM and waits for it; ends with its
//                              exit code if that is not 0
//   mark FOLDER                a new empty file of its own in FOLDER
//   await FOLDER COUNT MILLISECONDS  waits until FOLDER holds COUNT files;
//                              ends with exit code 1 if it does not in time
//   exit CODE                  ends at once; the end of the script is exit 0
#ifdef _WIN32
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

char Escaped(char c) {
  switch (c) {
    case 'r': return '\r';
    case 'n': return '\n';
    case 't': return '\t';
    case '0': return '\0';
    default: return c;
  }
}

// `$1`..`$9` and `${FILE}` of `word` replaced.
std::string Substituted(const std::string& word, const std::vector<std::string>& args) {
  std::string out;
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] == '$' && i + 1 < word.size() && word[i + 1] >= '1' && word[i + 1] <= '9') {
      const size_t index = static_cast<size_t>(word[i + 1] - '0');
      if (index < args.size()) out += args[index];
      ++i;
    } else if (word.compare(i, 2, "${") == 0 && word.find('}', i) != std::string::npos) {
      const size_t end = word.find('}', i);
      std::string text = ReadText(tonkari::Utf8Path(word.substr(i + 2, end - i - 2)));
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      out += text;
      i = end;
    } else {
      out += word[i];
    }
  }
  return out;
}

std::vector<std::string> Words(const std::string& line, const std::vector<std::string>& args) {
  std::vector<std::string> words;
  for (size_t i = 0; i < line.size();) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    std::string word;
    if (line[i] == '"') {
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        const bool escape = line[i] == '\\' && i + 1 < line.size();
        word += escape ? Escaped(line[++i]) : line[i];
      }
      ++i;  // the closing quote
    } else {
      for (; i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r'; ++i) word += line[i];
    }
    words.push_back(Substituted(word, args));
  }
  return words;
}

void Write(const std::string& target, const std::string& text) {
  if (target == "stdout" || target == "stderr") {
    std::FILE* stream = target == "stdout" ? stdout : stderr;
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
    return;
  }
  std::ofstream(tonkari::Utf8Path(target), std::ios::binary) << text;
}

// Starts `program` with `args`; its process id (0 when it could not start)
// and, when `wait` says so, its exit code once it ended.
std::pair<long, int> Start(const std::string& program, const std::vector<std::string>& args, bool wait) {
#ifdef _WIN32
  std::wstring line = tonkari::CommandLine(tonkari::Utf8Path(program), args);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(tonkari::Utf8Path(program).c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
    return {0, 127};
  }
  DWORD code = 0;
  if (wait && (::WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0 ||
               !::GetExitCodeProcess(process.hProcess, &code))) {
    code = 127;
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return {static_cast<long>(process.dwProcessId), static_cast<int>(code)};
#else
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return {0, 127};
  int status = 0;
  if (wait && (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))) return {pid, 127};
  return {pid, wait ? WEXITSTATUS(status) : 0};
#endif
}

long OwnProcessId() {
#ifdef _WIN32
  return static_cast<long>(::GetCurrentProcessId());
#else
  return static_cast<long>(::getpid());
#endif
}

// Whether `folder` holds `count` entries within `most`.
bool Await(const fs::path& folder, long count, std::chrono::milliseconds most) {
  const auto deadline = std::chrono::steady_clock::now() + most;
  for (;;) {
    std::error_code ec;
    long entries = 0;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
      ++entries;
    }
    if (entries >= count) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Runs one command; the exit code when it ends the script.
std::optional<int> Run(const std::vector<std::string>& words, const std::vector<std::string>& args) {
  const std::string& verb = words[0];
  const auto word = [&](size_t i) { return i < words.size() ? words[i] : std::string(); };
  if (verb == "write") {
    Write(word(1), word(2));
  } else if (verb == "fill") {
    std::string text;
    for (long n = std::stol(word(2)); n > 0; --n) text += word(3);
    Write(word(1), text);
  } else if (verb == "copy") {
    std::error_code ec;
    fs::copy_file(tonkari::Utf8Path(word(1)), tonkari::Utf8Path(word(2)), fs::copy_options::overwrite_existing, ec);
  } else if (verb == "arguments") {
    std::string text;
    for (size_t i = 1; i < args.size(); ++i) text += args[i] + '\0';
    Write(word(1), text);
  } else if (verb == "sleep") {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stol(word(1))));
  } else if (verb == "spawn") {
    Write(word(1), std::to_string(Start(word(2), {words.begin() + 3, words.end()}, false).first));
  } else if (verb == "run") {
    if (const int code = Start(word(1), {words.begin() + 2, words.end()}, true).second; code != 0) return code;
  } else if (verb == "mark") {
    Write((tonkari::Utf8Path(word(1)) / std::to_string(OwnProcessId())).string(), "");
  } else if (verb == "await") {
    if (!Await(tonkari::Utf8Path(word(1)), std::stol(word(2)), std::chrono::milliseconds(std::stol(word(3))))) {
      std::fprintf(stderr, "stand_in_tool: %s never held %s files\n", word(1).c_str(), word(2).c_str());
      return 1;
    }
  } else if (verb == "exit") {
    return std::stoi(word(1));
  } else {
    std::fprintf(stderr, "stand_in_tool: unknown command %s\n", verb.c_str());
    return 2;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  tonkari::UseBinaryStandardStreams();
  const std::vector<std::string> args = tonkari::Utf8Arguments(argc, argv);
  fs::path script = tonkari::ProgramFile();
  script.replace_extension(".script");
  std::ifstream lines(script, std::ios::binary);
  if (!lines) {
    std::fprintf(stderr, "stand_in_tool: no script %s\n", script.string().c_str());
    return 2;
  }
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> words = Words(line, args);
    if (words.empty() || words[0].starts_with('#')) continue;
    if (const std::optional<int> code = Run(words, args)) return *code;
  }
  return 0;
}
