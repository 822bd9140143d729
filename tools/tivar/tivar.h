// Calculator variable files (.89y / .9xy): one custom-typed variable holding
// arbitrary bytes, shown on the TI-89 / TI-92 Plus by a three-letter tag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tivar {

enum class Calculator { Ti89, Ti92Plus };

// Largest data block a variable file can carry.
inline constexpr std::size_t kMaxDataSize = 65512;
// Bytes a variable file adds around its data block.
inline constexpr std::size_t kFileOverhead = 96;
// File offset of the first data byte.
inline constexpr std::size_t kDataOffset = 88;
// Length of the name and folder fields; longer texts are cut.
inline constexpr std::size_t kNameFieldSize = 8;
// Length of the custom type tag.
inline constexpr std::size_t kTagSize = 3;
// Folder used when the caller names none.
inline constexpr std::string_view kDefaultFolder = "main";

// What the header says about the variable.
struct VariableInfo {
  Calculator calculator = Calculator::Ti89;
  std::string_view folder = kDefaultFolder;  // cut to 8 bytes
  std::string_view name;                     // cut to 8 bytes
  std::string_view tag;                      // exactly 3 characters
};

// Whether a variable or folder name is one a calculator can hold and a file
// name can carry without leaving its folder: not empty, not dots alone, and
// without a folder separator ("/", "\\", ":") or a control character.
// Names longer than kNameFieldSize are cut in the file, not refused.
bool IsCalculatorName(std::string_view name);

// File name extension without the dot: "89y" or "9xy".
std::string_view FileExtension(Calculator calculator);

// Low 16 bits of the sum of the bytes.
std::uint16_t Checksum(std::span<const std::uint8_t> bytes);

// The complete file image, data.size() + 96 bytes long. Throws
// std::length_error when data holds more than kMaxDataSize bytes and
// std::invalid_argument when the tag is not kTagSize characters long;
// callers check both first.
std::vector<std::uint8_t> BuildVariableFile(const VariableInfo& info,
                                            std::span<const std::uint8_t> data);

}  // namespace tivar
