/*
 * Checks the command line by tables of cases: argument words go in, and the settings, track lists
 * or exact error messages that come out are compared. Parsing leaves the tracks and the section as
 * the texts typed, so ChosenTracks and ReadSection, which turn them into values, are called
 * separately here. OptionsOf is tested as the inverse of parsing. Message texts are compared
 * whole, so rewording one means changing its case too.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

#include "output/channel_emitter.h"

namespace tonkari {
namespace {

using Strings = std::vector<std::string>;

// The values differ from the initial ones checked further down (division 1.5 against 3.0, octaves
// 0 against 2, arpeggio 16 against 20), so an option that was read but not stored would fail here.
// Octaves 0 also shows that zero counts as a given value.
TEST(ConvertOptions, ReadsEverySetting) {
  std::string error;
  const auto options = ParseConvertOptions({"song.mid", "--tracks", "2,1", "--division", "1.5", "--octaves", "0",
                                            "--mode", "last", "--format", "c", "-o", "out.h", "--times", "--wav", "a.wav",
                                            "--wav-original", "b.wav", "--roll", "c.svg", "--from", "1.5", "--to", "9",
                                            "--arpeggio", "16", "--separate-repeats"},
                                           error);
  // Must stop the test on failure, since the lines below dereference the optional.
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->song, "song.mid");
  // The text stays as typed, with 2 before 1: parsing neither splits nor sorts it.
  EXPECT_EQ(options->tracks, "2,1");
  EXPECT_EQ(options->settings.division, 1.5);
  EXPECT_EQ(options->settings.addOctaves, 0);
  EXPECT_EQ(options->settings.mode, PolyMode::kLastNote);
  EXPECT_EQ(options->settings.format, ChannelFormat::kC);
  EXPECT_EQ(options->settings.arpeggioMs, 16);
  EXPECT_TRUE(options->settings.separateRepeats);
  EXPECT_EQ(options->output, "out.h");
  EXPECT_TRUE(options->times);
  EXPECT_EQ(options->wav, "a.wav");
  EXPECT_EQ(options->wavOriginal, "b.wav");
  EXPECT_EQ(options->roll, "c.svg");
  // Still text, not seconds; ReadSection does the conversion.
  EXPECT_EQ(options->from, "1.5");
  EXPECT_EQ(options->to, "9");

  // With neither --tracks nor --fit, converts() is false and the run lists the tracks.
  const auto listing = ParseConvertOptions({"song.mid"}, error);
  ASSERT_TRUE(listing);
  EXPECT_FALSE(listing->converts());
  EXPECT_FALSE(listing->tracksOnly);
  EXPECT_EQ(listing->settings, ConversionSettings{});  // the window's initial settings
  // The numbers are spelt out because the comparison with ConversionSettings{} would still pass if
  // an initial value changed.
  EXPECT_EQ(listing->settings.division, 3.0);
  EXPECT_EQ(listing->settings.addOctaves, 2);
  EXPECT_EQ(listing->settings.arpeggioMs, 20);
  EXPECT_FALSE(listing->settings.separateRepeats);

  // Every mode and format of the tables is a word of the command line.
  for (const PolyModeInfo& mode : kPolyModes) {
    // --tracks is needed here, as --mode without it is a usage error.
    const auto moded = ParseConvertOptions({"a.mid", "--tracks", "1", "--mode", std::string(mode.word)}, error);
    ASSERT_TRUE(moded) << error;
    EXPECT_EQ(moded->settings.mode, mode.mode) << mode.word;
    // Looks for the word, a colon and at most the first 20 characters of its help, so the usage
    // may break the line after those.
    EXPECT_NE(ConvertUsage().find(std::string(mode.word) + ": " + std::string(mode.help.substr(0, 20))),
              std::string::npos)
        << mode.word;
  }
  for (const ChannelFormatInfo& format : kChannelFormats) {
    const auto formatted = ParseConvertOptions({"a.mid", "--tracks", "1", "--format", std::string(format.word)}, error);
    ASSERT_TRUE(formatted) << error;
    EXPECT_EQ(formatted->settings.format, format.format) << format.word;
  }

  // The option comes before the song here, so the order of the two is free. Listing numbers alone
  // is still no conversion.
  const auto numbers = ParseConvertOptions({"--tracks-only", "song.mid"}, error);
  ASSERT_TRUE(numbers) << error;
  EXPECT_FALSE(numbers->converts());
  EXPECT_TRUE(numbers->tracksOnly);
}

// The options of settings read back as those settings (the tracks as the
// text of --tracks, the section as the texts of --from and --to).
TEST(ConvertOptions, OptionsOfSettingsReadBackAsThem) {
  // A section from 0 to 95.5: the expected text has --to 95.5 but no --from, since 0 is the start
  // of the song.
  ConversionSettings arpeggio{{"1", "3"}, 6, 1, PolyMode::kArpeggio, {0, 95.5}};
  arpeggio.arpeggioMs = 30;
  arpeggio.separateRepeats = true;
  // The opposite section, from 10 with no end, gives --from 10 and no --to.
  ConversionSettings average{{"2"}, 1.5, 0, PolyMode::kAverageFrequency, {10, std::nullopt}};
  average.format = ChannelFormat::kC;
  // Each case holds the settings, the text of --tracks and the full expected options in their
  // order. The last case leaves section, format and repeats at their initial values, so none of
  // them appears, and --arpeggio is written only in the arpeggio mode.
  const std::vector<std::tuple<ConversionSettings, std::string, std::string>> cases = {
      {arpeggio, "1,3", "--tracks 1,3 --mode arpeggio --division 6 --octaves 1 --arpeggio 30 --separate-repeats --to 95.5"},
      {average, "2", "--tracks 2 --mode average --division 1.5 --octaves 0 --from 10 --format c"},
      {{{"4"}, 3, 2, PolyMode::kHighestNote}, "4", "--tracks 4 --mode highest --division 3 --octaves 2"},
  };
  for (const auto& [settings, tracks, text] : cases) {
    EXPECT_EQ(OptionsOf(settings), text);
    Strings args = {"song.mid"};
    // Splitting at spaces is enough because no value in these texts contains one.
    std::istringstream words(text);
    for (std::string word; words >> word;) args.push_back(word);
    std::string error;
    const auto options = ParseConvertOptions(args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->tracks, tracks);
    ConversionSettings read = options->settings;
    // Parsing fills in no tracks or section, so both are completed before the comparison; the
    // track text was already compared above.
    read.tracks = settings.tracks;
    const Result<Section> section = ReadSection(options->from, options->to);
    ASSERT_TRUE(section);
    read.section = *section;
    EXPECT_TRUE(read.sameChannel(settings)) << text;
    // Compared on its own, so the check does not depend on sameChannel looking at the format.
    EXPECT_EQ(read.format, settings.format) << text;
  }
}

TEST(ConvertOptions, UsageErrors) {
  // The arpeggio cases sit just outside the range 1 to 1000, plus a fraction. --arpeggio 20
  // without --tracks is refused although 20 is the initial value: what counts is that the option
  // was given. A missing value is tested with the option as the last word.
  const std::vector<std::pair<Strings, std::string>> cases = {
      {{}, "no MIDI file given"},
      {{"a.mid", "b.mid"}, "more than one MIDI file given: a.mid and b.mid"},
      {{"a.mid", "--tracks"}, "--tracks needs a value"},
      {{"a.mid", "--speed", "2"}, "unknown option --speed"},
      {{"a.mid", "--tracks", "1", "--mode", "loudest"},
       "unknown mode loudest (alternation, average, first, last, highest, lowest or arpeggio)"},
      {{"a.mid", "--tracks", "1", "--arpeggio", "0"},
       "--arpeggio takes a whole number of milliseconds from 1 to 1000, not 0"},
      {{"a.mid", "--tracks", "1", "--arpeggio", "1001"},
       "--arpeggio takes a whole number of milliseconds from 1 to 1000, not 1001"},
      {{"a.mid", "--tracks", "1", "--arpeggio", "12.5"},
       "--arpeggio takes a whole number of milliseconds from 1 to 1000, not 12.5"},
      {{"a.mid", "--tracks", "1", "--arpeggio"}, "--arpeggio needs a value"},
      {{"a.mid", "--separate-repeats"}, "--separate-repeats needs --tracks (the tracks to convert) or --fit"},
      {{"a.mid", "--arpeggio", "20"}, "--arpeggio needs --tracks (the tracks to convert) or --fit"},
      {{"a.mid", "--tracks", "1", "--format", "bin"}, "unknown format bin (asm or c)"},
      {{"a.mid", "--mode", "first"}, "--mode needs --tracks (the tracks to convert) or --fit"},
      {{"a.mid", "-o", "x.asm"}, "-o needs --tracks (the tracks to convert) or --fit"},
      {{"a.mid", "--wav", "x.wav"}, "--wav needs --tracks (the tracks to convert) or --fit"},
      {{"a.mid", "--wav-original", "x.wav"}, "--wav-original needs --tracks (the tracks to convert) or --fit"},
      {{"a.mid", "--roll", "x.svg"}, "--roll needs --tracks (the tracks to convert) or --fit"},
      {{"a.mid", "--from", "1"}, "--from needs --tracks (the tracks to convert) or --fit"},
      {{"a.mid", "--tracks", "1", "--to"}, "--to needs a value"},
      {{"a.mid", "--tracks", "1", "--roll"}, "--roll needs a value"},
      {{"a.mid", "--tracks-only", "--tracks", "1"}, "--tracks-only lists the tracks: it takes no --tracks"},
      {{"a.mid", "--roles", "--tracks", "1"}, "--roles lists the tracks: it takes no --tracks"},
  };
  for (const auto& [args, message] : cases) {
    // Fresh for each case, so a message left by an earlier one cannot pass for this one.
    std::string error;
    EXPECT_FALSE(ParseConvertOptions(args, error));
    EXPECT_EQ(error, message);
  }
}

// Details of tracks 1, 10 and 2 with the given roles.
std::vector<TrackDetails> WithRoles(TrackRole one, TrackRole ten, TrackRole two) {
  // The entries follow the same order as the available tracks in the test below: 1, 10, 2.
  std::vector<TrackDetails> details(3);
  details[0].track = "1";
  details[0].role = one;
  details[1].track = "10";
  details[1].role = ten;
  details[2].track = "2";
  details[2].role = two;
  return details;
}

TEST(ConvertOptions, ChosenTracks) {
  // In text order, so 10 precedes 2. The case "2,10" then shows that named tracks keep the order
  // typed, while "all" and "nodrums" follow this one.
  const Strings available = {"1", "10", "2"};
  const std::vector<TrackDetails> details = WithRoles(TrackRole::kBass, TrackRole::kDrum, TrackRole::kMelody);
  std::string error;
  const std::vector<std::pair<std::string, Strings>> good = {
      {"all", available},
      {"2,10", {"2", "10"}},
      {"melody", {"2"}},
      {"bass", {"1"}},
      {"nodrums", {"1", "2"}},
  };
  // An empty result never equals a list, so a refusal fails here too.
  for (const auto& [tracks, chosen] : good) EXPECT_EQ(ChosenTracks(tracks, available, details, error), chosen) << tracks;
  // Names are matched as exact text: 01 is not track 1, and Melody with a capital is taken for a
  // track name, not a role.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"3", "no track 3 in this file; its tracks are: 1 10 2"},
      {"1,1", "track 1 named twice"},
      {"", "no track named in --tracks"},
      {"01", "no track 01 in this file; its tracks are: 1 10 2"},
      {"Melody", "no track Melody in this file; its tracks are: 1 10 2"},
  };
  for (const auto& [tracks, message] : bad) {
    EXPECT_FALSE(ChosenTracks(tracks, available, details, error)) << tracks;
    EXPECT_EQ(error, message);
  }
  // Roles that no track has.
  const std::vector<TrackDetails> drums = WithRoles(TrackRole::kDrum, TrackRole::kDrum, TrackRole::kDrum);
  // A role without tracks is an error, never an empty list: with three drum tracks, "nodrums" has
  // nothing left to give.
  const std::vector<std::pair<std::string, std::string>> missing = {
      {"melody", "no melody track in this file"},
      {"bass", "no bass track in this file"},
      {"nodrums", "every track of this file is a drum track"},
  };
  for (const auto& [tracks, message] : missing) {
    EXPECT_FALSE(ChosenTracks(tracks, available, drums, error)) << tracks;
    EXPECT_EQ(error, message);
  }
}

}  // namespace
}  // namespace tonkari
