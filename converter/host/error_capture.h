// Keeps what the programs run by RunAndWait write on their standard error
// (and, if asked, on their standard output), so that a caller can show the
// reason a tool gave for failing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tonkari {

class ErrorCapture {
 public:
  // Which standard streams of the programs are kept.
  enum class Streams { kErrors, kErrorsAndOutput };

  // While the object lives, the programs that the host runs for RunAndWait
  // from this thread get as standard error (and standard output, with
  // kErrorsAndOutput) files without a name, made in `folder`, that go when
  // the object does. Without such a file (the folder cannot be written)
  // that stream is not captured.
  explicit ErrorCapture(const std::string& folder, Streams streams = Streams::kErrors);
  ~ErrorCapture();
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;

  // The last line captured so far on standard error that starts with
  // `prefix`, without its line end; empty when there is none. Only the end
  // of a long text is read.
  std::string lastLineStartingWith(std::string_view prefix) const;

  // Every line captured so far on standard error that starts with
  // `prefix`, in order, without its line end. Only the start of a long text
  // is read.
  std::vector<std::string> linesStartingWith(std::string_view prefix) const;

  // The first line that is not blank captured on standard error, or on
  // standard output; without its line end and its leading and trailing
  // blanks; empty when there is none. Only the start of a long text is read.
  std::string firstErrorLine() const;
  std::string firstOutputLine() const;

  // The open files (descriptors, or HANDLEs on Windows) that programs
  // started now get as standard error and as standard output: those of the
  // innermost capture of this thread, or -1.
  static std::intptr_t ActiveDescriptor();
  static std::intptr_t ActiveOutputDescriptor();

 private:
  std::intptr_t fd_ = -1;
  std::intptr_t outputFd_ = -1;
  ErrorCapture* outer_ = nullptr;
};

}  // namespace tonkari
