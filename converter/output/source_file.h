// Writing a whole source file so that no reader ever sees it half written.
#pragma once

#include <string>
#include <string_view>

namespace tonkari {

// Writes text to path through a temporary file beside it that is renamed
// over path when complete. On failure returns false, leaves no temporary
// file behind and keeps whatever path held before.
bool WriteWholeFile(const std::string& path, std::string_view text);

}  // namespace tonkari

namespace tonkari {

// The stop message of a source file that could not be written.
std::string WriteFailureMessage(const std::string& path);

}  // namespace tonkari
