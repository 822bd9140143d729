/*
 * Builds the complete image of a calculator variable file in memory. BuildVariableFile checks the
 * sizes, then appends everything in file order through a ByteWriter: the header, the size word,
 * the data, the tag and last the checksum. The order of the calls is the file layout, so adding or
 * moving a field shifts what follows and must agree with kHeaderSize, kDataOffset and
 * kFileOverhead.
 */
#include "tivar/tivar.h"

#include <algorithm>
#include <stdexcept>

namespace tivar {
namespace {

constexpr std::size_t kHeaderSize = 82;        // up to the variable's data
constexpr std::uint8_t kTypeCustom = 0x0C;     // type byte of the entry
constexpr std::uint8_t kCustomTagMark = 0xF8;  // closes the tag on the calculator

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void Bytes(std::span<const std::uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
  void Text(std::string_view text) { out_.insert(out_.end(), text.begin(), text.end()); }
  void Zeros(std::size_t count) { out_.insert(out_.end(), count, 0); }
  void U8(std::uint8_t value) { out_.push_back(value); }
  void U16Le(std::uint16_t value) { U8(value & 0xFF); U8(value >> 8); }
  void U16Be(std::uint16_t value) { U8(value >> 8); U8(value & 0xFF); }
  void U32Le(std::uint32_t value) { U16Le(value & 0xFFFF); U16Le(value >> 16); }

  // Text cut to `size` bytes, zero-filled up to `size`.
  void Field(std::string_view text, std::size_t size) {
    // "main" in an 8-byte field becomes four letters and four zeros; a text of 8 bytes or more
    // fills the field and leaves no zero at its end.
    const std::string_view cut = text.substr(0, std::min(size, text.size()));
    Text(cut);
    Zeros(size - cut.size());
  }

 private:
  std::vector<std::uint8_t>& out_;
};

std::string_view Signature(Calculator calculator) {
  return calculator == Calculator::Ti89 ? "**TI89**" : "**TI92P*";
}

void WriteHeader(ByteWriter& out, const VariableInfo& info, std::size_t data_size) {
  out.Text(Signature(info.calculator));
  out.U16Le(1);
  out.Field(info.folder, kNameFieldSize);
  out.Zeros(40);
  out.U16Le(1);  // number of variables
  // Offset 82 is where the four closing zeros of the header begin; with them and the two-byte size
  // word the data starts at 88, kDataOffset.
  out.U32Le(kHeaderSize);
  out.Field(info.name, kNameFieldSize);
  out.U8(kTypeCustom);
  out.U8(0);  // attribute
  out.U16Le(3);
  // The size of the whole file: 10 data bytes give 106.
  out.U32Le(static_cast<std::uint32_t>(data_size + kFileOverhead));
  out.U8(0xA5);
  out.U8(0x5A);
  out.Zeros(4);
}

}  // namespace

bool IsCalculatorName(std::string_view name) {
  // An empty name also finds no character other than a dot, so it is refused here along with "..",
  // while "a.b" passes.
  const bool dots_alone = name.find_first_not_of('.') == std::string_view::npos;
  const bool leaves_folder = name.find_first_of("/\\:") != std::string_view::npos;
  const bool has_control = std::any_of(name.begin(), name.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters
    // without the cast.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  return !dots_alone && !leaves_folder && !has_control;
}

std::string_view FileExtension(Calculator calculator) {
  return calculator == Calculator::Ti89 ? "89y" : "9xy";
}

std::uint16_t Checksum(std::span<const std::uint8_t> bytes) {
  std::uint32_t sum = 0;
  for (const std::uint8_t byte : bytes) sum += byte;
  return static_cast<std::uint16_t>(sum & 0xFFFF);
}

std::vector<std::uint8_t> BuildVariableFile(const VariableInfo& info,
                                            std::span<const std::uint8_t> data) {
  // The limit keeps the 16-bit size word from overflowing: 65512 + 6 is 65518.
  if (data.size() > kMaxDataSize) throw std::length_error("variable data too long");
  if (info.tag.size() != kTagSize) throw std::invalid_argument("variable tag must have 3 characters");

  std::vector<std::uint8_t> image;
  image.reserve(data.size() + kFileOverhead);
  ByteWriter out(image);
  WriteHeader(out, info, data.size());

  // The variable as the calculator stores it: its size, the data, the tag.
  const std::size_t variable_start = image.size();
  // The 6 counts what follows the data: a zero, three tag characters, a zero and the mark. This
  // word is big-endian, unlike the header's numbers and the checksum.
  out.U16Be(static_cast<std::uint16_t>(data.size() + 6));
  out.Bytes(data);
  out.U8(0);
  out.Text(info.tag);
  out.U8(0);
  out.U8(kCustomTagMark);
  // The sum runs from the size word through the mark and leaves out the header.
  out.U16Le(Checksum(std::span(image).subspan(variable_start)));
  return image;
}

}  // namespace tivar
