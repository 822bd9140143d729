/*
 * Joins the listed files into one run of bytes, wraps it in a variable image and writes that image
 * to disk. ReadList supplies the paths, AppendFile grows the shared vector file by file, and Pack
 * stops at the first failure it detects, so the writing starts only after the inputs are joined
 * and the total size is checked.
 */
#include "pack.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/text.h"
#include "tivar/file_write.h"

namespace vpack {
namespace fs = std::filesystem;
namespace {

std::string Error(const std::string& text) { return "ERROR: " + text + "\n"; }

// Appends the file's bytes to data; false when it cannot be read.
bool AppendFile(const fs::path& path, std::vector<std::uint8_t>& data) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  data.insert(data.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

std::string ReadList(const std::string& list_file, std::vector<std::string>& names) {
  const fs::path list_path = tonkari::Utf8Path(list_file);
  std::ifstream in(list_path, std::ios::binary);
  if (!in) return Error("cannot open listfile " + list_file);
  // A bare name such as "list.txt" has an empty parent path, so relative entries keep their
  // written form; an absolute entry replaces the folder when joined.
  const fs::path folder = list_path.parent_path();
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) names.push_back((folder / tonkari::Utf8Path(line)).string());
  }
  if (names.empty()) return Error("no files named in listfile " + list_file);
  return {};
}

std::string Pack(const Options& options, std::string& log) {
  std::vector<std::string> names;
  if (std::string error = ReadList(options.list_file, names); !error.empty()) return error;

  std::vector<std::uint8_t> data;
  for (const std::string& name : names) {
    const std::size_t before = data.size();
    if (!AppendFile(tonkari::Utf8Path(name), data)) return Error("cannot open inputfile " + name);
    if (options.verbose) log += name + ": " + std::to_string(data.size() - before) + " bytes\n";
  }
  // The limit applies to the sum of the files, and a total equal to it still passes.
  if (data.size() > tivar::kMaxDataSize) {
    return Error("length (" + std::to_string(data.size()) + ") exceeds max. user data size (" +
                 std::to_string(tivar::kMaxDataSize) + ")");
  }

  // Needs a calculator to be set, which ParseOptions ensures whenever it returns true.
  const tivar::Calculator calculator = *options.calculator;
  const std::vector<std::uint8_t> image = tivar::BuildVariableFile(
      {calculator, options.folder, options.name, options.tag}, data);
  // The list's folder plays no part here: a plain name lands in the current directory.
  const std::string output = options.name + "." + std::string(tivar::FileExtension(calculator));
  if (tivar::WriteFileReplacing(tonkari::Utf8Path(output), image) != tivar::WriteResult::kOk) {
    return Error("cannot write outputfile " + output);
  }
  if (options.verbose) log += std::to_string(image.size()) + " bytes written to " + output + "\n";
  return {};
}

}  // namespace vpack
