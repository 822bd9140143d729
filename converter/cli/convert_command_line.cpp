#include "cli/convert_command_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <unordered_map>

#include "cli/console_errors.h"
#include "cli/options.h"
#include "cli/progress_line.h"
#include "cli/same_file.h"
#include "cli/song_import.h"
#include "cli/stage_clock.h"
#include "core/file_names.h"
#include "core/numbers.h"
#include "core/text_list.h"
#include "engine/audio.h"
#include "engine/conversion.h"
#include "engine/fit.h"
#include "engine/roll.h"
#include "engine/section.h"
#include "engine/track_details.h"
#include "host/host.h"
#include "output/channel_emitter.h"
#include "output/roll_svg.h"
#include "output/source_file.h"
#include "output/wav.h"
#include "platform/text.h"
#include "platform/utf8.h"

namespace tonkari {
namespace {

namespace fs = std::filesystem;


// Fail, for steps that answer whether they succeeded.
bool Reported(const std::string& error) {
  Fail(error);
  return false;
}

// The song read in this process as the work folder's midinote reads it,
// with its messages (and the tracks' details when asked); nothing when
// midinote would refuse it.
std::optional<SongImport> ReadSong(const std::string& song, bool withDetails) {
  // As in the window, a file name must leave a base name.
  if (!MidiBaseName(Utf8Path(song).filename().string())) return std::nullopt;
  return ImportSong(song, withDetails);
}

// Starts the clock of each stage of a conversion.
class StageProgress final : public ConversionProgress {
 public:
  explicit StageProgress(StageClock& clock) : clock_(clock) {}
  void stage(std::string_view name) override { clock_.begin(name); }

 private:
  StageClock& clock_;
};

// The chosen tracks in the order of the conversion list: ascending text.
std::vector<std::string> InListOrder(const std::vector<std::string>& tracks) {
  TextList list(true);
  for (const std::string& track : tracks) list.add(track);
  return list.items();
}

using TableRow = std::vector<std::string>;

// The track table's rows: a header, then one row per track of `details`, in
// the order of the track list; with `roles`, a last column of their roles.
std::vector<TableRow> TrackRows(const std::vector<TrackDetails>& details, bool roles) {
  std::unordered_map<std::string, const TrackDetails*> byTrack;
  std::vector<std::string> tracks;
  for (const TrackDetails& track : details) {
    byTrack[track.track] = &track;
    tracks.push_back(track.track);
  }
  std::vector<TableRow> rows = {{"Track", "Name", "Instrument", "Notes", "Range"}};
  if (roles) rows.front().push_back("Role");
  for (const std::string& track : InListOrder(tracks)) {
    const TrackDetails& d = *byTrack[track];
    rows.push_back({d.track, d.name, d.instrument, std::to_string(d.notes),
                    d.lowest.empty() ? "" : d.lowest + "-" + d.highest});
    if (roles) rows.back().emplace_back(RoleWord(d.role));
  }
  return rows;
}

// The rows as lines: columns padded to their widest cell and two blanks
// apart, the numbers (Track, Notes) right-aligned, no blank at a line's end.
// Widths count characters, so that names in UTF-8 line up.
std::string AlignedTable(const std::vector<TableRow>& rows) {
  const auto rightAligned = [](size_t column) { return column == 0 || column == 3; };
  std::vector<size_t> widths(rows.front().size());
  for (const TableRow& row : rows) {
    for (size_t column = 0; column < row.size(); ++column) {
      widths[column] = std::max(widths[column], Utf8CharacterCount(row[column]));
    }
  }
  std::string table;
  for (const TableRow& row : rows) {
    std::string line;
    for (size_t column = 0; column < row.size(); ++column) {
      const std::string padding(widths[column] - Utf8CharacterCount(row[column]), ' ');
      if (column > 0) line += "  ";
      line += rightAligned(column) ? padding + row[column] : row[column] + padding;
    }
    line.erase(line.find_last_not_of(' ') + 1);
    table += line + '\n';
  }
  return table;
}

// The name of each track, by its text.
using TrackNames = std::unordered_map<std::string, std::string>;

// The notes no step plays, in ms of the real song (as From and To count
// time), each with its track's name.
void PrintUnheard(const Conversion& conversion, const TrackNames& names) {
  const double perSecond = conversion.notes.empty() ? 0 : ListingMsPerSecond(conversion.notes);
  if (!(perSecond > 0)) {
    std::cerr << "The notes not heard cannot be placed in the song's time: the song gives no opening tempo.\n";
    return;
  }
  for (uint32_t row : conversion.heard.unheard) {
    const auto name = names.find(conversion.notes.track(conversion.notes.rows[row]));
    std::cerr << UnheardLine(conversion.notes, row, conversion.settings.addOctaves, 1000 / perSecond,
                             name == names.end() ? "" : name->second, conversion.sectionStartMs)
              << '\n';
  }
}

// The window's figures, then what keeps the channel from a player file and,
// if asked for, the notes no step plays.
void PrintFigures(const Conversion& conversion, const ConvertOptions& options, const TrackNames& names) {
  ProgressLine::Clear();
  std::cerr << "MIDI tempo: " << PlainDecimal(conversion.midiTempo) << '\n'
            << "Tonkari tempo: " << PlainDecimal(conversion.tonkariTempo) << '\n'
            << "Notes lost: " << conversion.lost << '\n'
            << "Notes heard: " << HeardText(conversion.heard) << '\n';
  // The modes of the original converter keep their figures as they were; the
  // repeated notes are told where they matter: in the modes that play notes
  // whole, whose repeated notes merge, and when they are separated.
  const ConversionSettings& settings = conversion.settings;
  if (settings.separateRepeats || InfoOf(settings.mode).ageing == Ageing::kOnePerStep) {
    std::cerr << RepeatsText(conversion) << '\n';
  }
  std::cerr << "Data size: " << (conversion.channel.empty() ? "0 octet" : DataSizeText(conversion.channel)) << '\n';
  for (const std::string& warning : ChannelWarnings(conversion.channel)) std::cerr << "WARNING: " << warning << '\n';
  if (options.unheard) PrintUnheard(conversion, names);
}

// The files of a run, each written to a side file first; they take their
// places together once every one is written, so that a run that fails
// leaves all of them as they were.
class RunFiles {
 public:
  // Writes what `emit` gives for the file `name`; `saved` is the line that
  // tells it was saved. False, reporting an error, when it cannot be written.
  bool write(const std::string& name, const std::function<void(BlockWriter&)>& emit, std::string saved) {
    const std::string path = fs::absolute(Utf8Path(name)).string();
    auto file = std::make_unique<WholeFileWriter>(path);
    BlockWriter out([&](std::string_view block) { return file->write(block); });
    emit(out);
    if (!out.finish()) return Failed(path);
    files_.push_back({path, std::move(file), std::move(saved)});
    return true;
  }
  // Puts every file in place and tells so; false, reporting an error, on failure.
  bool commit() {
    for (File& file : files_) {
      if (!file.writer->commit()) return Failed(file.path);
    }
    if (files_.empty()) return true;  // nothing to tell: the line stays
    ProgressLine::Clear();
    for (const File& file : files_) std::cerr << file.saved << '\n';
    return true;
  }

 private:
  struct File {
    std::string path;
    std::unique_ptr<WholeFileWriter> writer;
    std::string saved;
  };
  static bool Failed(const std::string& path) { return Reported(WriteFailureMessage(path)); }
  std::vector<File> files_;
};

std::string FileName(const std::string& path) { return Utf8Path(path).filename().string(); }

// A line that tells an audio file was saved, with its length.
std::string AudioSaved(const char* what, const std::string& path, const Audio& audio) {
  return std::string(what) + " saved in file '" + FileName(path) + "' (" +
         PlainDecimal(std::round(audio.seconds() * 10) / 10) + " s).";
}

// Why the previews would be wrong: the roll and the audio give notes whole
// octaves, so a fractional shift, or one that leaves no note a pitch, would
// draw and play nothing or the wrong notes. Nothing when they are right.
std::optional<std::string> PreviewRefusal(const Conversion& conversion, const Roll& roll) {
  const double addOctaves = conversion.settings.addOctaves;
  const std::string octaves = PlainDecimal(addOctaves);
  if (addOctaves != std::floor(addOctaves)) {
    return "the previews need a whole number of octaves; --octaves " + octaves + " is not one";
  }
  const bool hasNotes = std::any_of(conversion.notes.rows.begin(), conversion.notes.rows.end(),
                                    [](const NoteRow& row) { return row.isNote(); });
  if (hasNotes && roll.notes.empty()) {
    return "the previews would hold no note: at --octaves " + octaves + " no note has a pitch";
  }
  return std::nullopt;
}

// Renders the previews asked for and writes them; false (reporting an error)
// when the roll, the audio or a file cannot be made.
bool WritePreviews(const Conversion& conversion, const ConvertOptions& options, RunFiles& files, StageClock& clock) {
  clock.begin("roll");
  const Result<Roll> roll = MakeRoll(conversion);
  if (!roll) return Reported(roll.error().message);
  if (const std::optional<std::string> refusal = PreviewRefusal(conversion, *roll)) {
    return Reported(*refusal);
  }
  if (options.roll &&
      !files.write(*options.roll, [&](BlockWriter& out) { EmitRollSvg(*roll, FileName(options.song), out); },
                   "Piano roll saved in file '" + FileName(*options.roll) + "'.")) {
    return false;
  }
  const auto writeAudio = [&](const std::optional<std::string>& name, const Result<Audio>& audio, const char* what) {
    if (!audio) return Reported(audio.error().message);
    return files.write(*name, [&](BlockWriter& out) { EmitWav(*audio, out); }, AudioSaved(what, *name, *audio));
  };
  if (options.wav) {
    clock.begin("wav");
    if (!writeAudio(options.wav, RenderChannel(roll->channel), "Audio of the channel")) return false;
  }
  if (options.wavOriginal) {
    clock.begin("wav-original");
    if (!writeAudio(options.wavOriginal, RenderOriginal(roll->notes), "Audio of the tracks")) return false;
  }
  return true;
}

// Why the files that the options name cannot be written, if they cannot: a
// file without a name, the MIDI file itself, or one file named twice, however
// each is spelt.
std::optional<std::string> OutputRefusal(const ConvertOptions& options) {
  const std::array<std::pair<std::string_view, const std::optional<std::string>*>, 4> outputs = {
      {{"-o", &options.output}, {"--roll", &options.roll}, {"--wav", &options.wav}, {"--wav-original", &options.wavOriginal}}};
  std::vector<std::pair<std::string_view, std::string>> named;  // the outputs checked
  for (const auto& [option, name] : outputs) {
    if (!*name) continue;
    const std::string& path = **name;
    if (path.empty()) return std::string(option) + " needs a file name";
    if (NameTheSameFile(path, options.song)) return "the output file " + path + " is the MIDI file itself";
    for (const auto& [other, otherPath] : named) {
      if (NameTheSameFile(path, otherPath)) {
        return std::string(other) + " and " + std::string(option) + " name the same file " + path;
      }
    }
    named.emplace_back(option, path);
  }
  return std::nullopt;
}

// Writes the channel source of the conversion in its format.
void EmitSource(const Conversion& conversion, BlockWriter& out) {
  const std::string tempo = PlainDecimal(conversion.tonkariTempo);
  InfoOf(conversion.settings.format).write({tempo, conversion.channel}, out);
}

// Writes the channel source where -o says, if it does, and puts every file
// of the run in place; false (reporting an error) on failure.
bool WriteFiles(const Conversion& conversion, const ConvertOptions& options, RunFiles& files) {
  if (options.output && !files.write(*options.output, [&](BlockWriter& out) { EmitSource(conversion, out); },
                                     SavedMessage(FileName(*options.output)))) {
    return false;
  }
  return files.commit();
}

// The channel source on standard output; false on failure.
bool PrintSource(const Conversion& conversion) {
  BlockWriter out([](std::string_view block) { return std::fwrite(block.data(), 1, block.size(), stdout) == block.size(); });
  EmitSource(conversion, out);
  return out.finish() && std::fflush(stdout) == 0;
}

}  // namespace

int RunConvertCommandLine(const std::vector<std::string>& args) {
  std::string error;
  const std::optional<ConvertOptions> options = ParseConvertOptions(args, error);
  if (!options) return Fail(error + "\n" + "Try tonkari-convert --help.");
  if (options->help) return PrintOut(ConvertUsage());
  if (options->version) return PrintOut(std::string("tonkari-convert ") + std::string(kVersionText) + '\n');
  std::error_code ec;
  if (!fs::is_regular_file(Utf8Path(options->song), ec)) return Fail("cannot read the MIDI file " + options->song);
  if (const std::optional<std::string> refusal = OutputRefusal(*options)) return Fail(*refusal);

  StageClock clock;
  ProgressLine progressLine;
  clock.showOn(progressLine);
  try {
    clock.begin("open");
    // The tracks' details are shown without --tracks; a role word and the
    // track names of --unheard need them. Fit without --tracks starts from the melody.
    const std::string tracksText = options->tracks.value_or(options->fit ? "melody" : "");
    const bool withDetails = !options->converts() || NamesARole(tracksText) || options->unheard;
    std::optional<SongImport> song = ReadSong(options->song, withDetails);
    if (!song) {
      Fail(std::string(kNotValidMessage));
      return Fail(options->song + " could not be read as a MIDI file");
    }
    if (song->empty()) return Fail(options->song + " holds no events");
    if (!options->converts() && !options->tracksOnly) {
      return PrintOut(AlignedTable(TrackRows(song->details(), options->roles)));
    }
    const std::vector<std::string> available = InListOrder(song->tracks());
    if (!options->converts()) {
      std::string numbers;
      for (const std::string& track : available) numbers += track + '\n';
      return PrintOut(numbers);
    }
    const auto tracks = ChosenTracks(tracksText, available, song->details(), error);
    if (!tracks) return Fail(error);

    const Result<Section> section = ReadSection(options->from, options->to);
    if (!section) return Fail(section.error().message);
    ConversionSettings settings = options->settings;
    settings.tracks = InListOrder(*tracks);
    settings.section = *section;
    TrackNames names;  // for the notes not heard
    if (options->unheard) {
      for (const TrackDetails& track : song->details()) names[track.track] = track.name;
    }
    NoteTable rows = song->takeRows(settings.tracks);
    std::optional<FitChoice> fit;
    if (options->fit) {
      clock.begin("fit");
      Result<FitChoice> chosen = Fit(rows, settings);
      if (!chosen) return Fail(chosen.error().message);
      fit = std::move(*chosen);
      settings = fit->settings;
    }
    StageProgress progress(clock);
    progress.stage("import");
    // The notes before the timeline are kept only for the previews and the unheard notes.
    const Result<Conversion> conversion =
        ConvertRows(std::move(rows), settings, progress, options->previews() || options->unheard);
    if (!conversion) return Fail(conversion.error().message);
    // What Fit chose, and the options that convert the same channel without it.
    if (fit) std::cerr << FitLine(*conversion, fit->shortened) << '\n' << "Options: " << OptionsOf(settings) << '\n';
    // A run that fails writes nothing: the window shows what was converted
    // before the stop, but a file or a pipe must not take it for a channel.
    if (conversion->stop) {
      Fail(conversion->stop->message);
      PrintFigures(*conversion, *options, names);
      return 1;
    }
    RunFiles files;
    if (options->previews() && !WritePreviews(*conversion, *options, files, clock)) {
      PrintFigures(*conversion, *options, names);
      return 1;
    }
    clock.begin("output");
    const bool written = WriteFiles(*conversion, *options, files);
    const bool printed = !written || options->output || PrintSource(*conversion);
    clock.end();
    PrintFigures(*conversion, *options, names);
    if (options->times) clock.print();
    if (!written) return 1;
    if (!printed) return Fail("could not write the channel source to standard output");
    return 0;
  } catch (const std::bad_alloc&) {
    return Fail(std::string(kNoMemoryMessage));
  }
}

}  // namespace tonkari
