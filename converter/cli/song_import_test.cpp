// The song read in memory against the song read through midinote's listing
// text: the same tracks, details and rows, value for value, on every
// bundled MIDI file and every input that ever crashed the reader.
#include "cli/song_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <tuple>

#include "engine/listing.h"
#include "listing_writer.h"
#include "song_file.h"

namespace tonkari {

void PrintTo(const TrackDetails& d, std::ostream* out) {
  *out << "{" << d.track << " | " << d.name << " | " << d.instrument << " | " << d.notes << " | " << d.lowest
       << "-" << d.highest << " | " << RoleWord(d.role) << "}";
}

namespace {

namespace fs = std::filesystem;

// The listing midinote writes for `path`, read back as the window reads it;
// nothing when midinote refuses the file.
std::optional<Listing> ListingText(const fs::path& path) {
  midinote::SongFile song = midinote::ReadSongFile(path);
  if (!song.lister) return std::nullopt;
  std::ostringstream text;
  midinote::ListingWriter writer(text);
  writer.Header(song.lister->info(), path.filename().string());
  midinote::ListedTrack track;
  while (song.lister->Next(&track)) writer.Track(track);
  std::istringstream in(text.str());
  Result<Listing> listing = ReadListing(in);
  EXPECT_TRUE(listing) << path;
  return listing ? std::optional<Listing>(std::move(*listing)) : std::nullopt;
}

using RowValues = std::tuple<RowKind, uint32_t, std::string, double, double, double, double>;

std::vector<RowValues> Values(const NoteTable& table) {
  std::vector<RowValues> values;
  for (const NoteRow& row : table.rows) {
    values.emplace_back(row.kind, row.track, std::string(table.action(row)), row.start, row.length, row.octave, row.end);
  }
  return values;
}

std::vector<fs::path> Songs() {
  std::vector<fs::path> songs;
  for (const char* folder : {TONKARI_MIDI_DIR, MIDINOTE_FUZZ_REGRESSIONS, GOLDEN_FIXTURES}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() == ".mid") songs.push_back(entry.path());
    }
  }
  std::sort(songs.begin(), songs.end());
  return songs;
}

TEST(SongImport, GivesWhatTheListingTextGives) {
  const std::vector<fs::path> songs = Songs();
  ASSERT_GT(songs.size(), 30u);
  for (const fs::path& path : songs) {
    SCOPED_TRACE(path.filename().string());
    const std::optional<Listing> listing = ListingText(path);
    std::optional<SongImport> song = ImportSong(path.string());
    ASSERT_EQ(listing.has_value(), song.has_value());
    if (!song) continue;
    const std::vector<std::string> tracks = ListTracks(*listing);
    EXPECT_EQ(song->tracks(), tracks);
    EXPECT_EQ(song->details(), ListTrackDetails(*listing));
    // The rows in time order, taken once: every track in listing order
    // (read with the details), then read without them as a conversion by
    // track numbers reads it: backwards and the first one twice, backwards,
    // every other track. The order of the conversion list numbers the tracks
    // and the actions.
    std::vector<std::string> backwards(tracks.rbegin(), tracks.rend());
    if (!tracks.empty()) backwards.push_back(tracks.front());
    std::vector<std::string> everyOther;
    for (size_t i = 0; i < tracks.size(); i += 2) everyOther.push_back(tracks[i]);
    const auto expectRows = [&](SongImport& import, const std::vector<std::string>& chosen) {
      const NoteTable fromText = BuildNoteTable(*listing, chosen);
      const NoteTable taken = import.takeRows(chosen);
      EXPECT_EQ(taken.tracks, fromText.tracks);
      EXPECT_EQ(taken.actions, fromText.actions);
      EXPECT_EQ(Values(taken), Values(fromText));
      EXPECT_TRUE(import.takeRows(chosen).rows.empty());
    };
    expectRows(*song, tracks);
    for (const std::vector<std::string>& chosen :
         {backwards, std::vector<std::string>(tracks.rbegin(), tracks.rend()), everyOther}) {
      std::optional<SongImport> bare = ImportSong(path.string(), false);
      ASSERT_TRUE(bare);
      EXPECT_TRUE(bare->details().empty());
      expectRows(*bare, chosen);
    }
  }
}

}  // namespace
}  // namespace tonkari
