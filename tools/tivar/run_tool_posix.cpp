/*
 * Runs a program in a forked child and collects its exit code and output. The three public
 * functions differ only in what they hand to Run, which forks, waits for the child and then reads
 * the capture files. ExecChild prepares the child and replaces it with the program; it reports its
 * own failures as exit code 127, the same as a program that itself returns 127.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>

#include "tivar/run_tool.h"

namespace tivar::testing {
namespace fs = std::filesystem;
namespace {

// In the child: limits, current folder, streams to the capture files, then the program.
[[noreturn]] void ExecChild(const fs::path& program, const std::vector<std::string>& args,
                            const fs::path& folder, const fs::path& out, bool captured, const fs::path& err,
                            std::optional<std::uint64_t> address_space) {
  // Set after the fork, so the limit binds the child and leaves the test process alone.
  if (address_space) {
    const rlimit limit{*address_space, *address_space};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(127);
  }
  // A capture file is made new; an output given by the caller (a device) is only opened.
  const int out_fd = ::open(out.c_str(), O_WRONLY | (captured ? O_CREAT | O_TRUNC : 0), 0600);
  const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The output files are opened before chdir, so their relative paths start from the caller's
  // folder; a relative program path is resolved by execv afterwards, from `folder`.
  if (out_fd < 0 || err_fd < 0 || ::chdir(folder.c_str()) != 0 || ::dup2(out_fd, 1) < 0 ||
      ::dup2(err_fd, 2) < 0) {
    ::_exit(127);
  }
  // execv wants a null-terminated list of non-const pointers but does not change the texts, hence
  // the const_cast.
  std::vector<char*> argv;
  std::string program_text = program.string();
  argv.push_back(program_text.data());
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execv(program_text.c_str(), argv.data());
  ::_exit(127);
}

ToolRun Run(const fs::path& program, const std::vector<std::string>& args, const fs::path& folder,
            std::optional<std::uint64_t> address_space, std::optional<fs::path> output = std::nullopt) {
  // Lives until the results are read. The child leaves through _exit or execv, so it never runs
  // this destructor and the folder stays for the parent.
  const TempFolder captures;
  const fs::path out = output ? *output : captures / "out";
  const fs::path err = captures / "err";
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) ExecChild(program, args, folder, out, !output, err, address_space);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) throw std::runtime_error("waitpid failed");
  ToolRun run;
  // A program ended by a signal has no exit status and gives -1.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // A device given as output is not read back: /dev/full, for one, would supply zeros without end.
  if (!output) run.out = ReadFile(out);
  run.err = ReadFile(err);
  return run;
}

}  // namespace

ToolRun RunTool(const fs::path& program, const std::vector<std::string>& args, const fs::path& folder) {
  return Run(program, args, folder, std::nullopt);
}

ToolRun RunToolWithAddressSpace(const fs::path& program, const std::vector<std::string>& args,
                                const fs::path& folder, std::uint64_t bytes) {
  return Run(program, args, folder, bytes);
}

ToolRun RunToolWithOutputTo(const fs::path& program, const std::vector<std::string>& args, const fs::path& folder,
                            const fs::path& output) {
  return Run(program, args, folder, std::nullopt, output);
}

}  // namespace tivar::testing
