// tonkari-convert end to end: real MIDI files read by midinote's reader in
// the process, compared with golden channel sources checked by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#endif

#include "engine/audio.h"
#include "engine/conversion.h"
#include "engine/roll.h"
#include "host/host.h"
#include "midi_builder.h"
#include "output/roll_svg.h"
#include "output/wav.h"
#include "testing/stand_in.h"
#include "tivar/run_tool.h"

namespace {

namespace fs = std::filesystem;

using tivar::testing::ReadFile;

struct Outcome {
  int status;
  std::string out, err;
};

class ConvertCommandLineTest : public ::testing::Test {
 protected:
  // Runs tonkari-convert in the test's folder.
  Outcome run(const std::vector<std::string>& args) const {
    const tivar::testing::ToolRun ran = tivar::testing::RunTool(TONKARI_CONVERT, args, dir());
    return {ran.exit_code, ran.out, ran.err};
  }
  static std::string Song(const std::string& name) { return TONKARI_MIDI_DIR "/" + name; }
  static std::string Golden(const std::string& name) { return ReadFile(fs::path(TONKARI_CLI_TESTDATA) / name); }
  fs::path dir() const { return dir_.path(); }

 private:
  tivar::testing::TempFolder dir_;
};

const std::string kChords = "test-multichannel-chords-0.mid";

// The table checked by hand against the files' events: names, programs
// (48 is String Ensemble 1), the drum channel, counts and ranges; cells
// without a value stay blank. --tracks-only gives the numbers alone, --roles
// adds the roles.
TEST_F(ConvertCommandLineTest, ListsTheTracks) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{Song(kChords), "--tracks-only"}, "1\n2\n3\n"},
      {{Song(kChords)},
       "Track  Name                         Instrument  Notes  Range\n"
       "    1  Multi-channel chords Test 0                  8  c4-c5\n"
       "    2                                               8  e4-e5\n"
       "    3                                               8  g4-g5\n"},
      // Chords of three tracks: the top one is the melody, the lowest the bass.
      {{Song(kChords), "--roles"},
       "Track  Name                         Instrument  Notes  Range  Role\n"
       "    1  Multi-channel chords Test 0                  8  c4-c5  bass\n"
       "    2                                               8  e4-e5\n"
       "    3                                               8  g4-g5  melody\n"},
      {{Song("test-all-gm-percussion.mid"), "--roles"},
       "Track  Name               Instrument  Notes  Range    Role\n"
       "   10  All GM Percussion  Drums         183  d#1-d#6  drum\n"},
      {{Song("music21-k525MIDIMvt1.mid")},
       "Track  Name         Instrument         Notes  Range\n"
       "    2  Viola        String Ensemble 1   1432  g3-e6\n"
       "    3  Viola        String Ensemble 1   1769  g3-d6\n"
       "    4  Viola        String Ensemble 1   1393  d3-d5\n"
       "    5  Violoncello  String Ensemble 1    902  g2-e4\n"
       "    6  Contrabass   String Ensemble 1    902  g1-e3\n"},
      {{Song("test-all-gm-percussion.mid")},
       "Track  Name               Instrument  Notes  Range\n"
       "   10  All GM Percussion  Drums         183  d#1-d#6\n"},
  };
  for (const auto& [args, table] : cases) {
    const Outcome listed = run(args);
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, table) << args.front();
  }
}

// A role word converts the tracks of that role, as their numbers do: the
// roles are worked out only for such a word, not for every conversion.
TEST_F(ConvertCommandLineTest, RoleWordsConvertTheTracksOfTheirRole) {
  const std::pair<std::string, std::string> cases[] = {{"melody", "3"}, {"bass", "1"}, {"nodrums", "1,2,3"}};
  for (const auto& [word, numbers] : cases) {
    const Outcome byRole = run({Song(kChords), "--tracks", word});
    const Outcome byNumber = run({Song(kChords), "--tracks", numbers});
    EXPECT_EQ(byRole.status, 0) << byRole.err;
    EXPECT_FALSE(byRole.out.empty()) << word;
    EXPECT_EQ(byRole.out, byNumber.out) << word;
    EXPECT_EQ(byRole.err, byNumber.err) << word;
  }
}

// Names as files hold them: ended by NULs, padded with blanks, in UTF-8.
// They are shown without the padding, and the columns line up by
// characters ("B\u266d" is two characters in four bytes).
TEST_F(ConvertCommandLineTest, TrackNamesAreReadableAndTheTableAlignsThem) {
  using namespace std::string_literals;
  using midinote::test::Track;
  const midinote::test::Bytes song = midinote::test::Smf(
      1, 96,
      {Track().Meta(0, 0x03, "Piccolo\0"s).On(0, 0, 72).Off(96, 0, 72).End(),
       Track().Meta(0, 0x03, "B\u266d Clarinet\0\0"s).On(0, 1, 58).Off(96, 1, 58).End(),
       Track().Meta(0, 0x03, "  Bassoon   "s).On(0, 2, 46).Off(96, 2, 46).End()});
  std::ofstream(dir() / "names.mid", std::ios::binary).write(reinterpret_cast<const char*>(song.data()),
                                                           static_cast<std::streamsize>(song.size()));
  const Outcome listed = run({"names.mid"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out,
            "Track  Name         Instrument  Notes  Range\n"
            "    1  Piccolo                      1  c5-c5\n"
            "    2  B\u266d Clarinet                  1  a#3-a#3\n"
            "    3  Bassoon                      1  a#2-a#2\n");
}

TEST_F(ConvertCommandLineTest, EveryModeMatchesItsGoldenSource) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"alternation", "chords-alternation.asm"},
      {"first", "chords-first.asm"},
      {"last", "chords-last.asm"},
      {"average", "chords-average.h"},
  };
  for (const auto& [mode, golden] : cases) {
    const std::string format = golden.ends_with(".h") ? "c" : "asm";
    const Outcome converted = run({Song(kChords), "--tracks", "all", "--division", "50", "--octaves", "2", "--mode",
                               mode, "--format", format});
    EXPECT_EQ(converted.status, 0) << converted.err;
    EXPECT_EQ(converted.out, Golden(golden)) << mode;
    EXPECT_NE(converted.err.find("MIDI tempo: 120\nTonkari tempo: 7\nNotes lost: 0\n"), std::string::npos)
        << converted.err;
  }
}

TEST_F(ConvertCommandLineTest, OutputFileHoldsWhatSaveWrites) {
  const std::string out = (dir() / "scale.asm").string();
  const std::vector<std::string> settings = {Song("test-c-major-scale.mid"), "--tracks", "1", "--division", "1.5"};
  std::vector<std::string> toFile = settings;
  toFile.insert(toFile.end(), {"-o", out});
  const Outcome saved = run(toFile);
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_TRUE(saved.out.empty());
  EXPECT_NE(saved.err.find("Data as correctly save in file 'scale.asm'."), std::string::npos);
  EXPECT_NE(saved.err.find("Tonkari tempo: 240\n"), std::string::npos);
  const Outcome printed = run(settings);
  EXPECT_EQ(ReadFile(out), printed.out);
  EXPECT_TRUE(printed.out.starts_with(";Tempo for this channel: 240\r\nchannel:\r\n")) << printed.out;
}

TEST_F(ConvertCommandLineTest, ErrorsExitNonZeroWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{Song("missing.mid")}, "ERROR: cannot read the MIDI file " + Song("missing.mid")},
      {{Song("test-not-a-midi-file.mid")}, "could not be read as a MIDI file"},
      // The tool's reason names the user's file, not a copy of it.
      {{Song("test-not-a-midi-file.mid")}, "ERROR: test-not-a-midi-file.mid: not a Standard MIDI File"},
      {{Song(kChords), "--tracks", "7"}, "ERROR: no track 7 in this file; its tracks are: 1 2 3"},
      {{Song(kChords), "--mode", "first"}, "ERROR: --mode needs --tracks"},
      {{Song(kChords), "--tracks", "1", "--division", "0"}, "The division of duration must be a number greater than 0."},
      {{Song(kChords), "--tracks", "1", "--octaves", "8", "--mode", "average"}, "one octave is too long"},
      {{Song(kChords), "--tracks", "1", "-o", (fs::path(TONKARI_MIDI_DIR) / "nofolder" / "x.asm").string()},
       "could not be written"},
  };
  for (const Case& c : cases) {
    const Outcome failed = run(c.args);
    EXPECT_EQ(failed.status, 1) << c.args.back();
    EXPECT_NE(failed.err.find(c.error), std::string::npos) << failed.err;
  }
}

// A program folder without its MIDI reader: the run says so, not only that
// the song could not be read.
// The song is read in the process: a program copied alone, without the
// work folder and its midinote, converts as the installed one does.
TEST_F(ConvertCommandLineTest, ReadsTheSongWithoutTheWorkFolder) {
  const fs::path alone = dir() / "alone";
  fs::create_directory(alone);
  const fs::path program = alone / fs::path(TONKARI_CONVERT).filename();
  fs::copy_file(TONKARI_CONVERT, program);
  const std::vector<std::string> args = {Song(kChords), "--tracks", "1,3"};
  const tivar::testing::ToolRun ran = tivar::testing::RunTool(program.string(), args, dir());
  const Outcome installed = run(args);
  EXPECT_EQ(ran.exit_code, 0) << ran.err;
  EXPECT_EQ(installed.status, 0) << installed.err;
  EXPECT_EQ(ran.out, installed.out);
  EXPECT_EQ(ran.err, installed.err);
}

// A run that fails leaves its output as it was and prints no channel; an
// output that is the song itself or has no name is refused before anything.
TEST_F(ConvertCommandLineTest, AFailedRunWritesNothing) {
  const fs::path song = dir() / "song.mid";
  fs::copy_file(Song(kChords), song);
  const std::string before = ReadFile(song);
  const fs::path kept = dir() / "kept.asm";
  std::ofstream(kept) << "an earlier channel";
  const std::vector<std::string> octaveStop = {song.string(), "--tracks", "1", "--octaves", "8", "--mode", "average"};
  const std::vector<std::string> plain = {song.string(), "--tracks", "1"};
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> extra;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"the octave stop, to standard output", octaveStop, {}, "ERROR: Error, one octave is too long"},
      {"the octave stop, to a file", octaveStop, {"-o", kept.string()}, "ERROR: Error, one octave is too long"},
      {"the song itself", plain, {"-o", song.string()},
       "ERROR: the output file " + song.string() + " is the MIDI file itself"},
      {"the song by another name", plain, {"-o", (dir() / "." / "song.mid").string()}, "is the MIDI file itself"},
      {"no name", plain, {"-o", ""}, "ERROR: -o needs a file name"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Outcome failed = run(args);
    EXPECT_EQ(failed.status, 1) << c.what;
    EXPECT_TRUE(failed.out.empty()) << c.what;
    EXPECT_NE(failed.err.find(c.error), std::string::npos) << c.what << ": " << failed.err;
    EXPECT_EQ(ReadFile(song), before) << c.what;
    EXPECT_EQ(ReadFile(kept), "an earlier channel") << c.what;
  }
}

TEST_F(ConvertCommandLineTest, FiguresTellWhatTheChannelKeeps) {
  // Division 100 keeps 3 of the 593 notes of this track.
  const Outcome reduced = run({Song("music21-cs1-1pre.mid"), "--tracks", "2", "--division", "100", "--unheard"});
  EXPECT_EQ(reduced.status, 0) << reduced.err;
  EXPECT_NE(reduced.err.find("Notes lost: 0\nNotes heard: 3 of 593\nData size: 19 octets\n"), std::string::npos)
      << reduced.err;
  // In the song's real time (at its 80 bpm a listing ms lasts 120 / 80 ms), with the track's name.
  EXPECT_NE(reduced.err.find("\n0 ms, track 2 (Solo Cello), _g4, 188 ms\n188 ms, track 2 (Solo Cello), _d5, 188 ms\n"),
            std::string::npos)
      << reduced.err;
  size_t unheardLines = 0;
  const std::string track = ", track 2 (Solo Cello), ";
  for (size_t at = reduced.err.find(track); at != std::string::npos; at = reduced.err.find(track, at + 1))
    ++unheardLines;
  EXPECT_EQ(unheardLines, 590u);

  // Too large for a player file, with names the note header lacks.
  const Outcome large = run({Song("music21-k525MIDIMvt1.mid"), "--tracks", "all", "--octaves", "8"});
  EXPECT_EQ(large.status, 0) << large.err;
  EXPECT_NE(large.err.find("WARNING: The channel takes 107515 bytes, more than the 65512 a player file holds"),
            std::string::npos)
      << large.err;
  EXPECT_NE(large.err.find("WARNING: 43333 notes of the channel have names that the player's notes.h does not "
                           "define, the first _b12"),
            std::string::npos)
      << large.err;
  EXPECT_EQ(run({Song(kChords), "--tracks", "1"}).err.find("WARNING"), std::string::npos);
}

// The scale's eight notes last half a second each: a section keeps those it
// touches, cut at its edges, and names the unheard ones at their time in
// the song; a bad section writes nothing.
TEST_F(ConvertCommandLineTest, ASectionOfTheSong) {
  const std::string scale = Song("test-c-major-scale.mid");
  const Outcome section = run({scale, "--tracks", "all", "--from", "1.25", "--to", "2", "--mode", "first",
                               "--division", "250", "--unheard"});
  EXPECT_EQ(section.status, 0) << section.err;
  // Steps of 250 ms: e4 cut to one step (too short to sound), f4 whole
  // from step 1 (sounding half its length).
  EXPECT_NE(section.out.find("channel:\r\n\tdc.b\tpause,1\r\n\tdc.b\t_f6,1\r\n\tdc.b\tpause,1\r\n\tdc.b\t255"),
            std::string::npos)
      << section.out;
  EXPECT_NE(section.err.find("Notes heard: 1 of 2\n"), std::string::npos) << section.err;
  EXPECT_NE(section.err.find("\n1250 ms, track 1 (C Major Scale Test), _e6, 250 ms\n"), std::string::npos) << section.err;

  const fs::path kept = dir() / "kept.asm";
  std::ofstream(kept) << "an earlier channel";
  const std::pair<std::vector<std::string>, std::string> bad[] = {
      {{"--from", "x"}, "ERROR: From must be a number of seconds, such as 95.5, not \"x\"."},
      {{"--from", "-1"}, "ERROR: From must not be negative."},
      {{"--from", "2", "--to", "1"}, "ERROR: To must be later than From."},
      {{"--from", "4"}, "ERROR: From lies past the end of the song (4 s)."},
      {{"--to", "4.5"}, "ERROR: To lies past the end of the song (4 s)."},
  };
  for (const auto& [options, error] : bad) {
    std::vector<std::string> args = {scale, "--tracks", "all", "-o", kept.string()};
    args.insert(args.end(), options.begin(), options.end());
    const Outcome refused = run(args);
    EXPECT_EQ(refused.status, 1) << error;
    EXPECT_EQ(refused.err, error + "\n");
    EXPECT_EQ(ReadFile(kept), "an earlier channel");
  }
}

// "Notes heard: N of M" of a run's figures: N, or -1 without the line.
long HeardOf(const std::string& figures) {
  const size_t at = figures.find("Notes heard: ");
  return at == std::string::npos ? -1 : std::stol(figures.substr(at + 13));
}

TEST_F(ConvertCommandLineTest, TheAddedModesTellTheirRepeatsAndHighestHearsAtLeastFirst) {
  // Every bundled song with all its tracks: the melody mode plays each note
  // whole and hears at least the notes the first note mode does, except in
  // two songs of four and five voices whose held upper notes hide more moving
  // notes below them than first note's shortened notes do (Highest 1997 of
  // 6398 against 2736, and 1089 of 2875 against 1153).
  const std::set<std::string> heldUpperVoices = {"music21-k525MIDIMvt1.mid", "music21-test09.mid"};
  size_t songs = 0;
  for (const auto& entry : fs::directory_iterator(TONKARI_MIDI_DIR)) {
    if (entry.path().extension() != ".mid") continue;
    const std::string song = entry.path().string();
    if (run({song, "--tracks-only"}).status != 0) continue;  // a file the reader refuses
    ++songs;
    const Outcome first = run({song, "--tracks", "all", "--mode", "first", "-o", "first.asm"});
    const Outcome highest = run({song, "--tracks", "all", "--mode", "highest", "-o", "highest.asm"});
    ASSERT_EQ(first.status, 0) << song << first.err;
    ASSERT_EQ(highest.status, 0) << song << highest.err;
    if (heldUpperVoices.count(entry.path().filename().string()) == 0) {
      EXPECT_GE(HeardOf(highest.err), HeardOf(first.err)) << song;
    } else {
      EXPECT_LT(HeardOf(highest.err), HeardOf(first.err)) << song << ": the exception no longer holds";
    }
    EXPECT_GE(HeardOf(first.err), 0) << song;
    // The specified modes keep their figures; the added ones tell the repeats.
    EXPECT_EQ(first.err.find("Repeated notes"), std::string::npos) << song;
    EXPECT_NE(highest.err.find("\nRepeated notes merged: "), std::string::npos) << song;
  }
  EXPECT_GT(songs, 20u);
  const Outcome separated = run({Song(kChords), "--tracks", "all", "--mode", "first", "--separate-repeats"});
  EXPECT_EQ(separated.status, 0) << separated.err;
  EXPECT_NE(separated.err.find("\nRepeated notes separated: "), std::string::npos) << separated.err;
  const Outcome refused = run({Song(kChords), "--tracks", "all", "--mode", "arpeggio", "--arpeggio", "0"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("--arpeggio takes a whole number of milliseconds from 1 to 1000, not 0"),
            std::string::npos)
      << refused.err;
}

// --fit says on standard error what it chose, then the options that convert
// the same channel; without --tracks it starts from the melody track (the
// top voice of the chords), and it keeps --to and --format.
TEST_F(ConvertCommandLineTest, FitSaysWhatItChoseAndItsOptionsGiveTheSameChannel) {
  struct Case {
    std::vector<std::string> args;
    std::string chosen;  // the Fit and Options lines
  };
  const std::vector<Case> cases = {
      {{"--fit"},
       "Fit: Highest note, division 1, octaves 2: 33 bytes, 8 of 8 notes heard\n"
       "Options: --tracks 3 --mode highest --division 1 --octaves 2\n"},
      {{"--fit", "--tracks", "all", "--format", "c", "--to", "1.5"},
       "Fit: Arpeggio 20 ms, division 1, octaves 2, to 1.5 s: 151 bytes, 9 of 9 notes heard\n"
       "Options: --tracks 1,2,3 --mode arpeggio --division 1 --octaves 2 --arpeggio 20 --to 1.5 --format c\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {Song(kChords)};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome fit = run(args);
    EXPECT_EQ(fit.status, 0) << fit.err;
    ASSERT_TRUE(fit.err.starts_with(c.chosen)) << fit.err;
    std::vector<std::string> again = {Song(kChords)};
    std::istringstream options(c.chosen.substr(c.chosen.find("Options: ") + 9));
    for (std::string word; options >> word;) again.push_back(word);
    const Outcome plain = run(again);
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, fit.out);
    EXPECT_EQ(plain.err, fit.err.substr(c.chosen.size()));
  }
  EXPECT_EQ(run({Song("test-all-gm-percussion.mid"), "--fit"}).err, "ERROR: no melody track in this file\n");
}

// The previews of a run are the bytes the engine makes of the same listing.
TEST_F(ConvertCommandLineTest, PreviewsAreTheEnginesPictureAndSound) {
  const fs::path wav = dir() / "chords.wav", original = dir() / "tracks.wav", roll = dir() / "chords.svg";
  const Outcome previewed = run({Song(kChords), "--tracks", "1,2,3", "--division", "50", "--wav", wav.string(),
                                 "--wav-original", original.string(), "--roll", roll.string()});
  ASSERT_EQ(previewed.status, 0) << previewed.err;
  EXPECT_EQ(previewed.out, run({Song(kChords), "--tracks", "1,2,3", "--division", "50"}).out);
  EXPECT_TRUE(previewed.err.starts_with("Piano roll saved in file 'chords.svg'.\n"
                                        "Audio of the channel saved in file 'chords.wav' (4.1 s).\n"
                                        "Audio of the tracks saved in file 'tracks.wav' (4.1 s).\n"
                                        "MIDI tempo: 120\n"))
      << previewed.err;

  const fs::path listingFile = dir() / "listing.txt";
  ASSERT_EQ(tivar::testing::RunTool(TONKARI_MIDINOTE, {Song(kChords), listingFile.string()}, dir()).exit_code, 0);
  std::ifstream in(listingFile, std::ios::binary);
  const tonkari::Result<tonkari::Listing> listing = tonkari::ReadListing(in);
  ASSERT_TRUE(listing);
  const tonkari::ConversionSettings settings{{"1", "2", "3"}, 50, 2, tonkari::PolyMode::kAlternation};
  const tonkari::Result<tonkari::Conversion> conversion = tonkari::Convert(*listing, settings);
  ASSERT_TRUE(conversion);
  const tonkari::Result<tonkari::Roll> engineRoll = tonkari::MakeRoll(*conversion);
  ASSERT_TRUE(engineRoll);
  EXPECT_EQ(ReadFile(roll), tonkari::EmitRollSvg(*engineRoll, kChords));
  EXPECT_EQ(ReadFile(wav), tonkari::EmitWav(*tonkari::RenderChannel(engineRoll->channel)));
  EXPECT_EQ(ReadFile(original), tonkari::EmitWav(*tonkari::RenderOriginal(engineRoll->notes)));
}

// Preview files are refused as -o is, and a run that fails writes none of
// its files, the channel source among them.
TEST_F(ConvertCommandLineTest, PreviewFilesAreWrittenAllOrNone) {
  const fs::path song = dir() / "song.mid";
  fs::copy_file(Song(kChords), song);
  const fs::path kept = dir() / "kept.wav";
  std::ofstream(kept) << "an earlier preview";
  const fs::path fresh = dir() / "fresh.svg", source = dir() / "fresh.asm";
  const std::vector<std::string> plain = {song.string(), "--tracks", "1"};
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"no name", {"--wav", ""}, "ERROR: --wav needs a file name"},
      {"no name for the tracks", {"--wav-original", ""}, "ERROR: --wav-original needs a file name"},
      {"the song itself", {"--roll", song.string()}, "ERROR: the output file " + song.string() + " is the MIDI file itself"},
      {"the song by another name", {"--wav-original", (dir() / "." / "song.mid").string()}, "is the MIDI file itself"},
      {"one file twice", {"-o", kept.string(), "--wav", kept.string()},
       "ERROR: -o and --wav name the same file " + kept.string()},
      {"one file by two names", {"--roll", fresh.string(), "--wav", (dir() / "." / "fresh.svg").string()},
       "ERROR: --roll and --wav name the same file"},
      // The previews are written before the source, and then not put in place.
      {"a folder that does not exist", {"--wav", kept.string(), "--roll", fresh.string(), "-o", (dir() / "no" / "x.asm").string()},
       "could not be written"},
      {"the octave stop", {"--octaves", "8", "--mode", "average", "--wav", kept.string(), "--roll", fresh.string()},
       "ERROR: Error, one octave is too long"},
      // The roll and the audio give notes whole octaves: they would be empty.
      {"a fractional octave shift", {"--octaves", "2.5", "--wav-original", kept.string(), "--roll", fresh.string()},
       "ERROR: the previews need a whole number of octaves; --octaves 2.5 is not one"},
      {"an octave shift that leaves no pitch", {"--octaves", "1e9", "--wav-original", kept.string()},
       "ERROR: the previews would hold no note: at --octaves 1000000000 no note has a pitch"},
      {"steps without length", {"--division", "1e9", "--wav", kept.string(), "--roll", fresh.string(), "-o", source.string()},
       "ERROR: The Tonkari tempo would be 0: a division of duration of 1000000000 is too large"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = plain;
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome failed = run(args);
    EXPECT_EQ(failed.status, 1) << c.what;
    EXPECT_TRUE(failed.out.empty()) << c.what;
    EXPECT_NE(failed.err.find(c.error), std::string::npos) << c.what << ": " << failed.err;
    EXPECT_EQ(ReadFile(kept), "an earlier preview") << c.what;
    EXPECT_FALSE(fs::exists(fresh)) << c.what;
    EXPECT_FALSE(fs::exists(source)) << c.what;
  }
  // No side file is left behind.
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir())) names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"kept.wav", "song.mid"}));
}

// Two outputs, or an output and the song, that name one file however they
// are spelt (relative or absolute, with dots, through a link) are refused
// before anything is written.
TEST_F(ConvertCommandLineTest, OutputsThatNameOneFileAreRefused) {
  fs::copy_file(Song(kChords), dir() / "song.mid");
  fs::create_directory(dir() / "sub");
  std::ofstream(dir() / "kept.svg") << "an earlier roll";
#ifndef _WIN32
  fs::create_symlink("x.svg", dir() / "to-x.svg");
  fs::create_symlink("song.mid", dir() / "to-song.asm");
#endif
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"--roll", "x.svg", "--wav", "./x.svg"}, "--roll and --wav name the same file ./x.svg"},
      {{"-o", "out.asm", "--roll", (dir() / "out.asm").string()}, "-o and --roll name the same file"},
      {{"--wav", "w.wav", "--wav-original", "sub/../w.wav"}, "--wav and --wav-original name the same file"},
      {{"--roll", "kept.svg", "--wav", "sub/./../kept.svg"}, "--roll and --wav name the same file"},
      {{"-o", "sub/../song.mid"}, "the output file sub/../song.mid is the MIDI file itself"},
#ifndef _WIN32
      {{"--roll", "x.svg", "--wav", "to-x.svg"}, "--roll and --wav name the same file to-x.svg"},
      {{"-o", "to-song.asm"}, "the output file to-song.asm is the MIDI file itself"},
#endif
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"song.mid", "--tracks", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const std::string shown = ::testing::PrintToString(c.args);
    const Outcome refused = run(args);
    EXPECT_EQ(refused.status, 1) << shown;
    EXPECT_EQ(refused.out, "") << shown;
    EXPECT_NE(refused.err.find("ERROR: " + c.error), std::string::npos) << shown << ": " << refused.err;
    for (const char* name : {"x.svg", "out.asm", "w.wav"}) EXPECT_FALSE(fs::exists(dir() / name)) << shown;
    EXPECT_EQ(ReadFile(dir() / "kept.svg"), "an earlier roll") << shown;
    EXPECT_EQ(ReadFile(dir() / "song.mid"), ReadFile(Song(kChords))) << shown;
  }
}

#ifndef _WIN32
// What goes to standard output is checked: on a full disk every kind of
// output is a failure with a message, not a silent success.
TEST_F(ConvertCommandLineTest, StandardOutputOnAFullDiskIsAFailure) {
  const std::vector<std::string> cases[] = {
      {"--help"}, {"--version"}, {Song(kChords)}, {Song(kChords), "--tracks-only"}, {Song(kChords), "--tracks", "1"},
  };
  for (const std::vector<std::string>& args : cases) {
    const tivar::testing::ToolRun full = tivar::testing::RunToolWithOutputTo(TONKARI_CONVERT, args, dir(), "/dev/full");
    EXPECT_EQ(full.exit_code, 1) << args.back();
    EXPECT_NE(full.err.find("ERROR: could not write"), std::string::npos) << args.back() << ": " << full.err;
  }
}
#endif

#ifndef _WIN32
// Starts tonkari-convert in `folder` with its streams on /dev/null, its
// temporary files in `temporary`; its process id.
pid_t StartConvert(const fs::path& program, const std::vector<std::string>& args, const fs::path& folder,
                   const fs::path& temporary) {
  std::vector<std::string> all{program.string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::string temporaryVariable = "TMPDIR=" + temporary.string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
    ::putenv(const_cast<char*>(temporaryVariable.c_str()));
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// Polls until `ready` says the run is where it should be interrupted;
// false when it is not within 20 s.
bool AwaitMoment(const std::function<bool()>& ready) {
  for (int i = 0; i < 20000; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// SIGINT, SIGTERM or SIGHUP while the previews are written (their hidden
// side files beside them) ends the run by that signal and leaves none of
// them: the folder for temporary files and the output folder are as they
// were.
TEST_F(ConvertCommandLineTest, AnInterruptedRunLeavesNothingBehind) {
  const fs::path temporary = dir() / "tmp", out = dir() / "out";
  for (const fs::path& folder : {temporary, out}) fs::create_directories(folder);
  const std::string song = Song("music21-k525MIDIMvt1.mid");
  struct Moment {
    const char* what;
    fs::path program;
    std::vector<std::string> args;
    std::function<bool()> reached;
  };
  const Moment moments[] = {
      {"previews", TONKARI_CONVERT,
       {song, "--tracks", "all", "--division", "1", "--roll", "out/r.svg", "--wav", "out/w.wav", "--wav-original",
        "out/o.wav", "-o", "out/c.asm"},
       [&] { return !fs::is_empty(out); }},
  };
  for (const Moment& moment : moments) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      const std::string what = std::string(moment.what) + ", " + strsignal(signal);
      const pid_t run = StartConvert(moment.program, moment.args, dir(), temporary);
      ASSERT_GT(run, 0) << what;
      const bool reached = AwaitMoment(moment.reached);
      ::kill(run, signal);
      int status = 0;
      ASSERT_EQ(::waitpid(run, &status, 0), run) << what;
      ASSERT_TRUE(reached) << what;
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << what << ": status " << status;
      EXPECT_EQ(Names(temporary), std::set<std::string>{}) << what;
      EXPECT_EQ(Names(out), std::set<std::string>{}) << what;
    }
  }
}

// Runs `program` with standard error on a new terminal and standard output
// on a pipe that is read only once the terminal has shown `releaseAfter` (or
// after a minute), so that a run that writes more than a pipe holds waits in
// its output stage until then, however slow the machine; what the terminal
// showed.
std::string RunOnATerminal(const fs::path& program, const std::vector<std::string>& args, const fs::path& folder,
                           const std::string& releaseAfter) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return "no terminal";
  const std::string terminal = ::ptsname(master);
  int output[2];
  if (::pipe(output) != 0) return "no pipe";
  std::vector<std::string> all{program.string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int slave = ::open(terminal.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0 || ::dup2(output[1], 1) < 0 || ::dup2(slave, 2) < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(output[1]);
  const auto latest = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  std::string shown;
  char buffer[4096];
  pollfd open[2] = {{master, POLLIN, 0}, {output[0], 0, 0}};
  while (open[0].fd >= 0 || open[1].fd >= 0) {
    if (shown.find(releaseAfter) != std::string::npos || std::chrono::steady_clock::now() >= latest) {
      open[1].events = POLLIN;
    }
    ::poll(open, 2, 50);
    for (int i = 0; i < 2; ++i) {
      if (open[i].fd < 0 || open[i].revents == 0) continue;
      const ssize_t got = ::read(open[i].fd, buffer, sizeof buffer);
      if (got <= 0) open[i].fd = -1;  // ended (a terminal without its other side gives EIO)
      else if (i == 0) shown.append(buffer, static_cast<size_t>(got));
    }
  }
  ::waitpid(pid, nullptr, 0);
  ::close(master);
  ::close(output[0]);
  return shown;
}

// A run whose output stage takes a few seconds (standard output is read
// late) shows the stage and its seconds on a terminal, one line rewritten
// once a second and erased before the figures; on a pipe, standard error
// holds the figures alone.
TEST_F(ConvertCommandLineTest, ALongRunShowsItsStageOnATerminalOnly) {
  const std::vector<std::string> args = {Song("music21-k525MIDIMvt1.mid"), "--tracks", "all"};
  const std::string shown = RunOnATerminal(TONKARI_CONVERT, args, dir(), "\rtonkari-convert: output, 2 s");
  EXPECT_NE(shown.find("\rtonkari-convert: output, 1 s"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\rtonkari-convert: output, 2 s"), std::string::npos) << shown;
  size_t updates = 0;
  for (size_t at = shown.find("\rtonkari-convert: output"); at != std::string::npos;
       at = shown.find("\rtonkari-convert: output", at + 1)) {
    ++updates;
  }
  EXPECT_LE(updates, 3u) << shown;
  const size_t figures = shown.find("MIDI tempo:");
  ASSERT_NE(figures, std::string::npos) << shown;
  EXPECT_EQ(shown.substr(figures - 2, 2), " \r") << "the line is erased first: " << shown;

  const tivar::testing::ToolRun onAPipe = tivar::testing::RunTool(TONKARI_CONVERT, args, dir());
  EXPECT_EQ(onAPipe.exit_code, 0);
  EXPECT_TRUE(onAPipe.err.starts_with("MIDI tempo:")) << onAPipe.err;
  EXPECT_EQ(onAPipe.err.find('\r'), std::string::npos) << onAPipe.err;
}
#endif

TEST_F(ConvertCommandLineTest, TrackListsAndVersion) {
  const Outcome spaced = run({Song(kChords), "--tracks", "3, 1"});
  EXPECT_EQ(spaced.status, 0) << spaced.err;
  EXPECT_EQ(spaced.out, run({Song(kChords), "--tracks", "1,3"}).out);
  EXPECT_NE(run({Song(kChords), "--tracks", "1, 7"}).err.find("ERROR: no track 7 in this file"), std::string::npos);
  const Outcome version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tonkari-convert " + std::string(tonkari::kVersionText) + "\n");
}

TEST_F(ConvertCommandLineTest, Help) {
  const Outcome help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: tonkari-convert SONG.mid\n"));
  EXPECT_NE(help.out.find("--mode MODE"), std::string::npos);
  EXPECT_NE(help.out.find("tonkari-convert player"), std::string::npos);
}

}  // namespace
