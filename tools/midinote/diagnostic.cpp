#include "diagnostic.h"

namespace midinote {

std::string Diagnostic::Message() const {
  std::string place;
  if (!chunk.empty()) place += chunk + " chunk, ";
  if (track > 0) place += "track " + std::to_string(track) + ", ";
  place += "byte offset " + std::to_string(offset);
  return what + " (" + place + ")";
}

}  // namespace midinote
