// vpack: packs the files named in a list into one TI-89 / TI-92 Plus
// variable file of a custom type. Errors go to standard error, exit code 1.
#include <cstdio>
#include <string>
#include <vector>

#include "options.h"
#include "pack.h"
#include "platform/files.h"
#include "platform/text.h"

int main(int argc, char** argv) {
  tonkari::UseBinaryStandardStreams();
  const std::vector<std::string> args = tonkari::Utf8Arguments(argc, argv);
  vpack::Options options;
  std::string error;
  if (!vpack::ParseOptions(std::vector<std::string>(args.begin() + 1, args.end()), options, error)) {
    if (error.empty()) std::fputs(vpack::kUsage, stdout);
    else std::fputs(error.c_str(), stderr);
    return 1;
  }
  std::string log;
  error = vpack::Pack(options, log);
  std::fputs(log.c_str(), stdout);
  if (!error.empty()) {
    std::fputs(error.c_str(), stderr);
    return 1;
  }
  return 0;
}
