// Keeps what the programs run by RunAndWait write on their standard error,
// so that a caller can show the reason a tool gave for failing.
#pragma once

#include <string>
#include <string_view>

namespace tonkari {

class ErrorCapture {
 public:
  // While the object lives, the programs that the host runs for RunAndWait
  // from this thread get as standard error a file without a name, made in
  // `folder`, that goes when the object does. Without such a file (the
  // folder cannot be written) nothing is captured.
  explicit ErrorCapture(const std::string& folder);
  ~ErrorCapture();
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;

  // The last line captured so far that starts with `prefix`, without its
  // line end; empty when there is none. Only the end of a long text is read.
  std::string lastLineStartingWith(std::string_view prefix) const;

  // The descriptor that programs started now get as standard error: that of
  // the innermost capture of this thread, or -1.
  static int ActiveDescriptor();

 private:
  int fd_ = -1;
  ErrorCapture* outer_ = nullptr;
};

}  // namespace tonkari
