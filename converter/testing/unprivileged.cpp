/*
 * Forks a child that gives up root, runs the check and sends its text back through a pipe, while
 * the parent gathers that text and the exit status. An empty result means that every step went
 * well.
 */
#include "testing/unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>

namespace tonkari::testing {
namespace {

constexpr uid_t kNobody = 65534;

std::string DropRights() {
  if (::geteuid() != 0) return {};
  // The user goes last: after `setuid` the process may no longer change its groups.
  if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
    return "cannot become an ordinary user";
  }
  return {};
}

void WriteAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

std::string AsOrdinaryUser(const std::function<std::string()>& check) {
  int ends[2];
  if (::pipe(ends) != 0) return "no pipe to the child";
  const pid_t child = ::fork();
  if (child < 0) return "cannot fork";
  if (child == 0) {
    ::close(ends[0]);
    std::string problems = DropRights();
    try {
      if (problems.empty()) problems = check();
    } catch (const std::exception& e) {
      problems = std::string("exception: ") + e.what();
    }
    WriteAll(ends[1], problems);
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string problems;
  char block[4096];
  // Read to the end before waiting: a child with more text than the pipe holds would block in
  // `write` and never exit.
  for (ssize_t n; (n = ::read(ends[0], block, sizeof block)) > 0;) problems.append(block, static_cast<size_t>(n));
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) problems += "the child ended abnormally";
  return problems;
}

}  // namespace tonkari::testing
