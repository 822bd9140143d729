// Installs the stand-in tool (stand_in_tool.cpp) in place of an outside tool,
// with the script it runs, so that a test's tool behaves the same on every
// system.
#pragma once

#include <filesystem>
#include <string>

namespace tonkari::testing {

// Puts into `folder` what the host starts for the command name `program`
// ("midinote.exe", "build.bat", "tool.exe"), running `script`. A batch
// file on Windows is made to call the stand-in, which sits beside it. The
// folder's path must be ASCII there: a batch file is read in the console's
// code page.
void InstallStandIn(const std::filesystem::path& folder, const std::string& program, const std::string& script);

}  // namespace tonkari::testing
