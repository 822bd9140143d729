/*
 * Turns assembler source into a flat run of bytes in one reading and one patching step.
 * AssembleFile builds an Assembler; Source sends the file through Lines to Line, which defines
 * symbols, appends bytes, notes exports, or goes by way of Include back into Lines one level
 * deeper. The source and its includes share one symbol table, one byte buffer and one error list,
 * so a label in an include counts from the start of the whole output. Finish must come last: it
 * patches the values that had to wait, checks exports and moves the results out.
 */
#include "assembler.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "include_file.h"
#include "platform/text.h"
#include "statement.h"

namespace tasm {
namespace {

// The source is depth 0 and an include is refused once its own depth would reach this number, so
// at most 15 includes are open inside one another.
constexpr int kMaxIncludeDepth = 16;
// All includes of one run together: a few files read many times over must
// not make the run's memory grow without end.
constexpr std::uintmax_t kMaxIncludedBytes = 4 * kMaxIncludeBytes;

// Where a fault is reported. Fixups and exports keep a copy, because their faults come to light in
// Finish, long after the line was read.
struct Place {
  std::string file;
  int line = 0;
  bool included = false;  // a line of an included file: its text is not quoted
};

// A symbol value to patch in once every label is known.
struct Fixup {
  // Index in bytes_ of the zero bytes that Data left for the value.
  std::size_t offset;
  int size;
  std::string symbol;
  Place place;
};

class Assembler {
 public:
  explicit Assembler(std::filesystem::path include_folder) : include_folder_(std::move(include_folder)) {}
  void Source(const std::filesystem::path& path);
  AssemblyResult Finish();

 private:
  void Include(const std::string& name, int depth, const Place& from);
  void Lines(const std::string& text, Place place, int depth);
  void Line(std::string_view text, const Place& place, int depth);
  void Define(const std::string& name, std::int64_t value, const Place& place);
  void Data(const Statement& st, int size, const Place& place);
  void Emit(std::int64_t value, int size);
  void Store(std::size_t at, std::int64_t value, int size);
  void Error(const Place& place, const Fault& fault);
  bool BeingRead(const std::filesystem::path& path) const;

  std::filesystem::path include_folder_;
  std::vector<std::filesystem::path> reading_;  // the source, then each include being read
  // Counts a file again each time it is included, so repeated reads of one small file reach the
  // limit too.
  std::uintmax_t included_bytes_ = 0;
  bool stopped_ = false;  // after kMaxErrors
  std::vector<std::uint8_t> bytes_;
  std::map<std::string, std::int64_t> symbols_;
  std::vector<Fixup> fixups_;
  // Names from xdef, kept for the check in Finish; they add nothing to the output.
  std::vector<std::pair<std::string, Place>> exports_;
  std::vector<std::string> errors_;
};

std::string Where(const Place& place) { return place.file + ":" + std::to_string(place.line); }

// Takes both the signed and the unsigned reading of a byte or word: -1 and 255 both fit in a byte
// and both give 0xFF, while 256 and -129 do not. Any size but 1 is treated as a word.
bool FitsIn(std::int64_t value, int size) {
  return size == 1 ? value >= -128 && value <= 255 : value >= -32768 && value <= 65535;
}

// Records one fault, or nothing once the assembly has stopped. The hundredth fault is kept and
// followed by the closing line, so a full report has 101 entries.
void Assembler::Error(const Place& place, const Fault& fault) {
  if (stopped_) return;
  errors_.push_back(Where(place) + ": " + (place.included ? fault.plain : fault.text));
  if (errors_.size() == kMaxErrors) {
    errors_.push_back("stopped after " + std::to_string(kMaxErrors) + " errors");
    stopped_ = true;
  }
}

// Whether `path` is the source or an include still being read, by any name
// (a hard link, or the source named through another folder).
bool Assembler::BeingRead(const std::filesystem::path& path) const {
  return std::any_of(reading_.begin(), reading_.end(), [&path](const std::filesystem::path& open) {
    std::error_code error;
    // With an error code, a path that cannot be examined counts as not equivalent, so a missing
    // file passes here and gets its message from ReadIncluded.
    return std::filesystem::equivalent(open, path, error);
  });
}

// The contents of an included file, read without waiting on a device or FIFO
// and without reading more than kMaxIncludeBytes; nothing after a fault.
std::optional<std::string> ReadIncluded(const std::filesystem::path& path, Fault& fault) {
  std::string text;
  switch (ReadIncludeFile(path, kMaxIncludeBytes, text)) {
    case IncludeRead::kOk:
      return text;
    case IncludeRead::kCannotOpen:
      fault = {"cannot open '" + path.string() + "'", "cannot open an included file"};
      break;
    case IncludeRead::kNotRegular:
      fault = FaultAbout("cannot include, not a regular file:", path.filename().string());
      break;
    case IncludeRead::kTooLarge:
      fault = FaultAbout("cannot include, larger than " + std::to_string(kMaxIncludeBytes >> 20) + " MiB:",
                         path.filename().string());
      break;
    case IncludeRead::kCannotRead:
      fault = {"cannot read '" + path.string() + "'", "cannot read an included file"};
      break;
  }
  return std::nullopt;
}

void Assembler::Source(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // There is no line to name yet, so this message goes straight into the list without a place.
    errors_.push_back("cannot open '" + path.string() + "'");
    return;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // With the source itself on the stack, an include of it is refused like any other open file.
  reading_.push_back(path);
  Lines(text, Place{path.string(), 0, false}, 0);
  reading_.pop_back();
}

// Reads one include and assembles it at the current position. The name is checked before it is
// joined to the folder, and the stack before the file is opened. Faults found here belong to the
// line holding the include, hence `from`.
void Assembler::Include(const std::string& name, int depth, const Place& from) {
  if (name.empty() || NamesAFolder(name)) {
    Error(from, FaultAbout("include takes a file name without a folder:", name));
    return;
  }
  const std::filesystem::path path = include_folder_ / tonkari::Utf8Path(name);
  if (BeingRead(path)) {
    Error(from, FaultAbout("cannot include a file that is being read:", name));
    return;
  }
  Fault fault;
  std::optional<std::string> text = ReadIncluded(path, fault);
  if (!text) {
    Error(from, fault);
    return;
  }
  included_bytes_ += text->size();
  // The file that crosses the total has been read but none of its lines are assembled.
  if (included_bytes_ > kMaxIncludedBytes) {
    Error(from, PlainFault("includes larger than " + std::to_string(kMaxIncludedBytes >> 20) + " MiB in all"));
    // Set after the report, since Error says nothing once stopped_ is true. Every Lines loop still
    // open then ends before its next line.
    stopped_ = true;
    return;
  }
  reading_.push_back(path);
  Lines(*text, Place{path.string(), 0, true}, depth);
  reading_.pop_back();
}

// `place` is a copy, so each file counts its own lines, from 1, while an include in the middle is
// being read.
void Assembler::Lines(const std::string& text, Place place, int depth) {
  std::istringstream lines(text);
  std::string line;
  while (!stopped_ && std::getline(lines, line)) {
    ++place.line;
    // The files are read as binary and getline removes the line feed alone, so a CR LF ending
    // leaves this character behind.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Line(line, place, depth);
  }
}

void Assembler::Line(std::string_view text, const Place& place, int depth) {
  Statement st;
  if (std::optional<Fault> fault = ParseStatement(text, st)) {
    Error(place, *fault);
    return;
  }
  const std::string& dir = st.directive;
  // Comes before the label step below because the name of an equ stands for its number. Defined as
  // a position first, it would be reported as defined twice.
  if (dir == "equ") {
    if (st.label.empty()) {
      Error(place, PlainFault("equ needs a name"));
      return;
    }
    if (st.operands.size() != 1 || st.operands[0].kind != Operand::Kind::Number) {
      Error(place, PlainFault("equ needs one number"));
      return;
    }
    Define(st.label, st.operands[0].number, place);
    return;
  }
  if (!st.label.empty()) Define(st.label, static_cast<std::int64_t>(bytes_.size()), place);
  if (dir.empty()) {
    // A line with neither directive nor operands, such as a blank line or a lone label, is
    // complete at this point.
    if (!st.operands.empty()) Error(place, PlainFault("bad line"));
  } else if (dir == "dc.b") {
    Data(st, 1, place);
  } else if (dir == "dc.w") {
    Data(st, 2, place);
  } else if (dir == "xdef") {
    for (const Operand& op : st.operands) {
      if (op.kind != Operand::Kind::Symbol) Error(place, PlainFault("xdef needs symbol names"));
      else exports_.push_back({op.text, place});
    }
    if (st.operands.empty()) Error(place, PlainFault("xdef needs symbol names"));
  } else if (dir == "include") {
    if (st.operands.size() != 1 || st.operands[0].kind != Operand::Kind::String) {
      Error(place, PlainFault("include needs one quoted file name"));
    } else if (depth + 1 >= kMaxIncludeDepth) {
      Error(place, PlainFault("includes nested too deeply"));
    } else {
      Include(st.operands[0].text, depth + 1, place);
    }
  } else {
    Error(place, FaultAbout("unknown directive", dir));
  }
}

void Assembler::Define(const std::string& name, std::int64_t value, const Place& place) {
  // A duplicate leaves the first value in place, so later references still resolve and cause no
  // further faults.
  if (!symbols_.emplace(name, value).second) {
    Error(place, {"symbol '" + name + "' defined twice", "symbol defined twice"});
  }
}

// Appends the operands in order. A faulty operand adds no bytes and the loop goes on, so one line
// can report several faults; the shortened output does no harm because Finish returns no bytes
// after any fault.
void Assembler::Data(const Statement& st, int size, const Place& place) {
  if (st.operands.empty()) {
    Error(place, PlainFault("missing value"));
    return;
  }
  // Words sit on even addresses on the 68000.
  if (size == 2 && bytes_.size() % 2 != 0) bytes_.push_back(0);
  for (const Operand& op : st.operands) {
    switch (op.kind) {
      case Operand::Kind::String:
        if (size != 1) {
          Error(place, PlainFault("strings are allowed in dc.b only"));
          break;
        }
        bytes_.insert(bytes_.end(), op.text.begin(), op.text.end());
        break;
      case Operand::Kind::Symbol:
        // Every symbol waits for Finish, even one already defined, so forward and backward
        // references share one path. The offset has to be taken before Emit grows the buffer, and
        // the zeros hold the room so that later labels get their right positions.
        fixups_.push_back({bytes_.size(), size, op.text, place});
        Emit(0, size);
        break;
      case Operand::Kind::Number:
        if (!FitsIn(op.number, size)) {
          Error(place, {"value " + std::to_string(op.number) + " does not fit in " + st.directive,
                        "value does not fit in " + st.directive});
          break;
        }
        Emit(op.number, size);
        break;
    }
  }
}

void Assembler::Emit(std::int64_t value, int size) {
  bytes_.resize(bytes_.size() + static_cast<std::size_t>(size));
  Store(bytes_.size() - static_cast<std::size_t>(size), value, size);
}

// Big-endian, as the 68000 reads words.
void Assembler::Store(std::size_t at, std::int64_t value, int size) {
  // Example: 258 is 0x0102 and is stored as 1, 2. The masks make a negative value two's
  // complement, so -1 becomes 0xFF, 0xFF.
  if (size == 2) bytes_[at++] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
  bytes_[at] = static_cast<std::uint8_t>(value & 0xFF);
}

// Resolves fixups first and exports second, which sets the order of their faults. After a stop,
// Error drops everything found here, so symbols that unread lines might have defined are not
// reported as undefined.
AssemblyResult Assembler::Finish() {
  for (const Fixup& fix : fixups_) {
    auto it = symbols_.find(fix.symbol);
    if (it == symbols_.end()) {
      Error(fix.place, FaultAbout("undefined symbol", fix.symbol));
    } else if (!FitsIn(it->second, fix.size)) {
      // The fixup keeps the size and not the directive, so the name for the message is derived
      // from it.
      const std::string directive = fix.size == 1 ? "dc.b" : "dc.w";
      Error(fix.place, {"value of '" + fix.symbol + "' does not fit in " + directive,
                        "value of a symbol does not fit in " + directive});
    } else {
      Store(fix.offset, it->second, fix.size);
    }
  }
  for (const auto& [name, place] : exports_) {
    if (!symbols_.count(name)) Error(place, FaultAbout("undefined symbol", name));
  }
  AssemblyResult result;
  result.errors = std::move(errors_);
  // One fault is enough to withhold all bytes, so a caller never gets output with unpatched zeros
  // in it.
  if (result.errors.empty()) result.bytes = std::move(bytes_);
  return result;
}

}  // namespace

AssemblyResult AssembleFile(const std::filesystem::path& source, const std::filesystem::path& include_folder) {
  Assembler assembler(include_folder);
  assembler.Source(source);
  return assembler.Finish();
}

}  // namespace tasm
