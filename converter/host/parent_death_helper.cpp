// parent_death_helper PROGRAM [ARGS...]: starts PROGRAM twice through the
// system's host, once as RunAndWait starts its tools and once without
// waiting (as the text viewer is started), prints the two process ids on one
// line, then waits to be killed. host_test kills it and watches the two
// programs.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "host/system_host.h"
#include "platform/text.h"

namespace {

// The window half does nothing: no window here.
class HelperHost : public tonkari::SystemHost {
 public:
  explicit HelperHost(std::string folder) : tonkari::SystemHost(std::move(folder)) {}
  std::string inputBox(std::string_view, std::string_view, std::string_view) override { return {}; }
  std::optional<tonkari::FileChoice> openFileDialog(const tonkari::FileDialogRequest&) override { return {}; }
  std::optional<tonkari::FileChoice> saveFileDialog(const tonkari::FileDialogRequest&) override { return {}; }
  void showModal(tonkari::ModalForm&) override {}
  void yield() override {}
  void setBusyPointer(bool) override {}
  void endProgram() override {}

 protected:
  void showMessage(const tonkari::Message&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = tonkari::Utf8Arguments(argc, argv);
  if (args.size() < 2) {
    std::fputs("Usage: parent_death_helper PROGRAM [ARGS...]\n", stderr);
    return 1;
  }
  const tonkari::Command command{args[1], std::vector<std::string>(args.begin() + 2, args.end())};
  HelperHost host(".");
  const tonkari::StartResult waited = host.spawnProgram(command);
  const tonkari::StartResult detached = host.startProgram(command);
  if (!waited.started || !detached.started) {
    std::fprintf(stderr, "%s%s\n", waited.error.c_str(), detached.error.c_str());
    return 1;
  }
  std::printf("%ld %ld\n", waited.pid, detached.pid);
  std::fflush(stdout);
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}
