// Open + ChangeDataFormat + CreateTrackList on a listing of 1,000,000 event lines.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/form1.h"
#include "platform/temporary_folder.h"
#include "platform/text.h"
#include "testing/scripted_host.h"

namespace tonkari {
namespace {

namespace fs = std::filesystem;

constexpr int kLines = 1000000;
constexpr int kTracks = 16;

// Makes `root` a program folder whose stand-in tool copies a generated
// listing: notes of 16 tracks with a tempo change and an info line now and then.
void FillProgramFolder(const fs::path& root) {
  fs::create_directories(root / "bin");
  std::ofstream listing(root / "listing.txt", std::ios::binary);
  listing << "header\r\nheader\r\n";
  const char* names[] = {"c4", "c#4", "d5", "e3", "f#6", "g2", "a#4", "b7"};
  for (int i = 0; i < kLines; ++i) {
    const int track = 1 + i % kTracks;
    const int start = (i / kTracks) * 125;
    char line[96];
    if (i % 1000 == 0)
      std::snprintf(line, sizeof line, "Tempo\t%dms\tT%02d\t%3d.0 bpm", start, track, 60 + i % 120);
    else if (i % 97 == 0)
      std::snprintf(line, sizeof line, "Info\t%dms\tT%02d\tText\tsome words", start, track);
    else
      std::snprintf(line, sizeof line, "Note\t%dms\tT%02d\tC %dms\t%s\tVel 100", start, track, 50 + i % 400,
                    names[i % 8]);
    listing << line << "\r\n";
  }
  // Closed here so that the whole listing is on disk before the tool copies it.
  listing.close();
  const fs::path tool = root / "bin" / "midinote";
  // The path ../listing.txt holds only when the script runs with bin as its current folder. The
  // unnamed stream closes at the end of the statement, so the script is complete before it is made
  // executable and run.
  std::ofstream(tool) << "#!/bin/sh\ncp ../listing.txt \"$2\"\n";
  fs::permissions(tool, fs::perms::owner_all);
  std::ofstream(root / "song.mid") << "MThd";
}

void BM_OpenAndBuildNoteTable(benchmark::State& state) {
  const TemporaryFolder folder("tonkari-open-bench-");
  if (!folder.made()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path root = Utf8Path(folder.path());
  FillProgramFolder(root);
  for (auto _ : state) {
    // A new host and form for each pass, so no table or queued answer carries over; building them
    // is part of the measured time.
    ScriptedHost host(root.string());
    auto form = std::make_unique<Form1>(host);
    host.openAnswers.push_back(FileChoice{(root / "song.mid").string(), "song.mid"});
    form->mnuOpen_Click();
    form->Combo1.clear();
    // The track entries are copied to Combo1 before ClearTrackList is called and the list is built
    // again.
    for (const auto& track : form->lsttracks.items()) form->Combo1.add(track);
    form->ClearTrackList();
    form->ChangeDataFormat();
    form->CreateTrackList();
    // Checks for one list1 row per generated line and one entry per track, so that a failed open
    // is not reported as a fast one.
    if (form->list1.size() != static_cast<size_t>(kLines) || form->lsttracks.count() != kTracks)
      state.SkipWithError("open failed");
    benchmark::DoNotOptimize(form->list2.size());
    state.PauseTiming();  // freeing the tables is not part of the figure
    form.reset();
    state.ResumeTiming();
  }
}
// Real time, because the tool runs in a process of its own, whose work this process's CPU time
// would leave out.
BENCHMARK(BM_OpenAndBuildNoteTable)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace tonkari

BENCHMARK_MAIN();
