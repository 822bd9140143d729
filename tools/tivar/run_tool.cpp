#include "tivar/run_tool.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace tivar::testing {
namespace fs = std::filesystem;
namespace {

fs::path UniqueTempPath(std::string_view stem) {
  static std::mt19937_64 random{std::random_device{}()};
  return fs::temp_directory_path() /
         (std::string(stem) + std::to_string(::getpid()) + "_" + std::to_string(random()));
}

// In the child: current folder, streams to the capture files, then the program.
[[noreturn]] void ExecChild(const fs::path& program, const std::vector<std::string>& args,
                            const fs::path& folder, const fs::path& out, const fs::path& err) {
  const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (out_fd < 0 || err_fd < 0 || ::chdir(folder.c_str()) != 0 || ::dup2(out_fd, 1) < 0 ||
      ::dup2(err_fd, 2) < 0) {
    ::_exit(127);
  }
  std::vector<char*> argv;
  std::string program_text = program.string();
  argv.push_back(program_text.data());
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execv(program_text.c_str(), argv.data());
  ::_exit(127);
}

}  // namespace

ToolRun RunTool(const fs::path& program, const std::vector<std::string>& args, const fs::path& folder) {
  const TempFolder captures;
  const fs::path out = captures / "out";
  const fs::path err = captures / "err";
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) ExecChild(program, args, folder, out, err);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) throw std::runtime_error("waitpid failed");
  ToolRun run;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  return run;
}

TempFolder::TempFolder() : path_(UniqueTempPath("tonkari_test_")) { fs::create_directories(path_); }

TempFolder::~TempFolder() {
  std::error_code error;
  fs::remove_all(path_, error);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace tivar::testing
