#pragma once
// Test fixture: a Form1 model over a ScriptedHost, with its own program folder
// (and work folder bin/) in a fresh temp folder, a stand-in MIDI-to-text
// tool that writes a listing chosen by the test, and the form's typed tables
// in a form that compares and prints.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/form1.h"
#include "platform/temporary_folder.h"
#include "platform/text.h"
#include "testing/scripted_host.h"
#include "testing/stand_in.h"

namespace tonkari::testing {

namespace fs = std::filesystem;

class ModelTest : public ::testing::Test {
 protected:
  ModelTest() : root_(Utf8Path(folder_.path())) {
    fs::create_directories(root_ / "bin");
    fs::create_directories(root_ / "music");
    host = std::make_unique<ScriptedHost>(root_.string());
    form = std::make_unique<Form1>(*host);
  }

  fs::path root() const { return root_; }
  fs::path work() const { return root_ / "bin"; }

  // Installs in bin the stand-in tool for midinote.exe, running this script
  // (testing/stand_in_tool.cpp).
  void setTool(const std::string& script) const { InstallStandIn(work(), "midinote.exe", script); }

  // A tool that writes two header lines and then `lines`, CR LF ended.
  void setListing(const std::vector<std::string>& lines) const {
    std::ofstream out(root_ / "listing.txt", std::ios::binary);
    out << "Header one\r\nHeader two\r\n";
    for (const auto& line : lines) out << line << "\r\n";
    out.close();
    setTool("copy ../listing.txt $2");
  }

  // Creates music/<name> and answers the next open dialog with it.
  void chooseFile(const std::string& name) const {
    const fs::path file = root_ / "music" / Utf8Path(name);
    std::ofstream(file, std::ios::binary) << "MThd";
    host->openAnswers.push_back(FileChoice{file.string(), name});
  }

  // Opens a file whose listing holds `lines`.
  void openListing(const std::vector<std::string>& lines, const std::string& name = "Song.mid") {
    setListing(lines);
    chooseFile(name);
    form->mnuOpen_Click();
  }

  // Selects `text` in a track list.
  static void selectEntry(TextList& list, const std::string& text) {
    for (int i = 0; i < list.count(); ++i)
      if (list.at(i) == text) return list.select(i);
    FAIL() << "no entry " << text;
  }

  // The typed tables in a form that compares and prints: each note table
  // row as its kind ('N' or 'T'), action, start, length, octave and end.
  using RowValues = std::tuple<char, std::string, double, double, double, double>;
  static std::vector<RowValues> Rows(const NoteTable& table) {
    std::vector<RowValues> rows;
    for (const NoteRow& row : table.rows)
      rows.emplace_back(row.isTempo() ? 'T' : 'N', table.action(row), row.start, row.length, row.octave, row.end);
    return rows;
  }
  // Each sounding note as its row and counter.
  static std::vector<std::pair<size_t, double>> Sounding(const std::vector<ActiveNote>& notes) {
    std::vector<std::pair<size_t, double>> out;
    for (const ActiveNote& note : notes) out.emplace_back(note.row, note.counter);
    return out;
  }
  // The name of each step, step 1 first.
  static std::vector<std::string> StepNames(const StepTable& steps) {
    std::vector<std::string> names;
    for (size_t i = 0; i < steps.size(); ++i) names.emplace_back(steps.name(i));
    return names;
  }
  // Each pair of the channel as its note and duration.
  static std::vector<std::pair<std::string, int>> Pairs(const Channel& channel) {
    std::vector<std::pair<std::string, int>> pairs;
    for (const ChannelPair& pair : channel.pairs) pairs.emplace_back(channel.note(pair), pair.duration);
    return pairs;
  }
  // A channel written by hand.
  static Channel ChannelOf(const std::vector<std::pair<std::string, int>>& pairs) {
    Channel channel;
    for (const auto& [note, duration] : pairs) channel.add(note, duration);
    return channel;
  }

  // Before the models, so that it goes after them.
  TemporaryFolder folder_{"tonkari-model-"};
  std::unique_ptr<ScriptedHost> host;
  std::unique_ptr<Form1> form;

 private:
  fs::path root_;
};

}  // namespace tonkari::testing
