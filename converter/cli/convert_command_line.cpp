#include "cli/convert_command_line.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <utility>

#include "app/convert_command.h"
#include "app/form1.h"
#include "cli/console_host.h"
#include "cli/options.h"
#include "output/channel_source.h"

namespace tonkari {
namespace {

// Times named stages, with the page faults each one takes (fresh memory is
// a large part of the cost of a big song); each ends where the next begins.
class StageClock {
 public:
  void begin(std::string_view name) {
    end();
    name_ = name;
    start_ = Clock::now();
    faults_ = PageFaults();
  }
  void end() {
    if (!name_.empty()) {
      stages_.push_back({name_, std::chrono::duration<double>(Clock::now() - start_).count(), PageFaults() - faults_});
    }
    name_.clear();
  }
  void print() const {
    Stage total{"total", 0, 0};
    for (const Stage& stage : stages_) {
      print(stage);
      total.seconds += stage.seconds;
      total.faults += stage.faults;
    }
    print(total);
  }

 private:
  using Clock = std::chrono::steady_clock;
  struct Stage {
    std::string name;
    double seconds;
    long faults;
  };
  // Of this process and of the tools it waited for (midinote).
  static long PageFaults() {
    long faults = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
      rusage usage{};
      getrusage(who, &usage);
      faults += usage.ru_minflt + usage.ru_majflt;
    }
    return faults;
  }
  static void print(const Stage& stage) {
    std::fprintf(stderr, "time %-16s %9.3f s %8ld page faults\n", stage.name.c_str(), stage.seconds, stage.faults);
  }
  std::string name_;
  Clock::time_point start_;
  long faults_ = 0;
  std::vector<Stage> stages_;
};

// The work folder's files (temp.mid, temp.txt) are shared by every run:
// runs in parallel take turns.
class WorkFolderLock {
 public:
  explicit WorkFolderLock(const std::string& workFolder)
      : fd_(::open((workFolder + "/.tonkari-convert.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~WorkFolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  WorkFolderLock(const WorkFolderLock&) = delete;
  WorkFolderLock& operator=(const WorkFolderLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

int Fail(const std::string& error) {
  std::cerr << "ERROR: " << error << '\n';
  return 1;
}

void ApplySettings(Form1& form, const ConvertOptions& options) {
  form.txtduree.caption = options.division;
  form.txtoct.caption = options.octaves;
  Control* modes[] = {&form.opt1, &form.opt2, &form.opt3, &form.opt4};
  const char* names[] = {"alternation", "average", "first", "last"};
  for (int i = 0; i < 4; ++i) {
    if (options.mode == names[i]) form.selectOption(*modes[i]);
  }
  form.selectOption(options.format == "c" ? form.opt_c : form.opt_asm);
}

// Moves the chosen tracks into the conversion list, as ">" does.
void ChooseTracks(Form1& form, const std::vector<std::string>& tracks) {
  for (const std::string& track : tracks) {
    const auto& items = form.lsttracks.items();
    form.lsttracks.select(static_cast<int>(std::find(items.begin(), items.end(), track) - items.begin()));
    form.cmdAdd_Click();
  }
}

void PrintFigures(const Form1& form) {
  std::cerr << "MIDI tempo: " << form.txttempo1.caption << '\n'
            << "Tonkari tempo: " << form.txttempo2.caption << '\n'
            << "Notes lost: " << form.txtlose.caption << '\n'
            << "Data size: " << form.txtsize.caption << '\n';
}

// Writes the channel source where -o says, through Save, or to standard output.
bool WriteSource(Form1& form, ConsoleHost& host, const ConvertOptions& options) {
  if (options.output) {
    host.setSaveAnswer(*options.output);
    const int failuresBefore = host.failures();
    form.mnuSave_Click();
    return host.failures() == failuresBefore;
  }
  const auto toStandardOutput = [](std::string_view block) {
    return std::fwrite(block.data(), 1, block.size(), stdout) == block.size();
  };
  return WriteChannelSource(form, [](int) {}, toStandardOutput) && std::fflush(stdout) == 0;
}

}  // namespace

int RunConvertCommandLine(const std::vector<std::string>& args, const std::string& programFolder) {
  std::string error;
  const std::optional<ConvertOptions> options = ParseConvertOptions(args, error);
  if (!options) return Fail(error + "\n" + "Try tonkari-convert --help.");
  if (options->help) {
    std::cout << kConvertUsage;
    return 0;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(options->song, ec)) return Fail("cannot read the MIDI file " + options->song);

  ConsoleHost host(programFolder);
  Form1 form(host);
  const WorkFolderLock lock(form.workFolder());
  if (!lock.held()) return Fail("the work folder " + form.workFolder() + " is missing or read-only");

  StageClock clock;
  clock.begin("open");
  host.setOpenAnswer(options->song);
  form.mnuOpen_Click();
  if (host.failures() > 0) return Fail(options->song + " could not be read as a MIDI file");
  if (form.lsttracks.empty()) return Fail(options->song + " holds no events");
  if (!options->converts()) {
    for (const std::string& track : form.lsttracks.items()) std::cout << track << '\n';
    return 0;
  }

  const auto tracks = ChosenTracks(*options->tracks, form.lsttracks.items(), error);
  if (!tracks) return Fail(error);
  ChooseTracks(form, *tracks);
  ApplySettings(form, *options);
  if (!RunConversion(form, [&](std::string_view stage) { clock.begin(stage); })) return 1;
  const int conversionFailures = host.failures();  // the octave message stops a run early
  clock.begin("output");
  const bool written = WriteSource(form, host, *options);
  clock.end();
  PrintFigures(form);
  if (options->times) clock.print();
  if (!written) return options->output ? 1 : Fail("could not write the channel source to standard output");
  return conversionFailures > 0 ? 1 : 0;
}

}  // namespace tonkari
