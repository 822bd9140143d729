#include "output/source_file.h"

#include <cstdio>
#include <filesystem>
#include <utility>

namespace tonkari {

WholeFileWriter::WholeFileWriter(std::string path)
    : path_(std::move(path)), partial_(path_ + ".part"), out_(partial_, std::ios::binary | std::ios::trunc) {}

WholeFileWriter::~WholeFileWriter() {
  if (committed_) return;
  out_.close();
  std::remove(partial_.c_str());
}

bool WholeFileWriter::write(std::string_view text) {
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out_);
}

bool WholeFileWriter::commit() {
  if (!out_.is_open()) return false;
  out_.close();
  if (!out_) return false;
  std::error_code error;
  std::filesystem::rename(partial_, path_, error);
  committed_ = !error;
  return committed_;
}

bool WriteWholeFile(const std::string& path, std::string_view text) {
  WholeFileWriter file(path);
  return file.write(text) && file.commit();
}

std::string WriteFailureMessage(const std::string& path) {
  return "The file '" + path + "' could not be written; nothing was saved in it.";
}

}  // namespace tonkari
