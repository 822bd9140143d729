#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>
#endif

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "tivar/run_tool.h"

namespace tonkari {
namespace {

namespace fs = std::filesystem;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A name outside ASCII and an offset beyond what a 32-bit long holds: the file
// is found under its UTF-8 name, and the offsets come back whole.
TEST(OpenFile, NamesOutsideAsciiAndOffsetsBeyondTwoGibibytes) {
  const tivar::testing::TempFolder folder;
  const std::string name = "d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC \xF0\x9F\x8E\xB5.bin";  // "déjà € 🎵.bin"
  const fs::path path = folder.path() / Utf8Path(name);
  const std::int64_t beyond = (std::int64_t{1} << 31) + 5;
  {
    const File file(OpenFile(path, "wb"));
    ASSERT_TRUE(file);
    ASSERT_EQ(Seek(file.get(), beyond, SEEK_SET), 0);
    EXPECT_EQ(Tell(file.get()), beyond);
    ASSERT_NE(std::fputs("end", file.get()), EOF);
  }
  EXPECT_EQ(fs::directory_iterator(folder.path())->path().filename().string(), name);
  const File file(OpenFile(path, "rb"));
  ASSERT_TRUE(file);
  ASSERT_EQ(Seek(file.get(), 0, SEEK_END), 0);
  EXPECT_EQ(Tell(file.get()), beyond + 3);
  ASSERT_EQ(Seek(file.get(), beyond, SEEK_SET), 0);
  EXPECT_EQ(std::fgetc(file.get()), 'e');
}

TEST(ProgramFile, NamesThisProgram) { EXPECT_EQ(ProgramFile().stem(), "platform_test"); }

#ifdef _WIN32
TEST(Utf16, RoundTripsEveryPlane) {
  struct Case { std::string utf8; std::wstring utf16; };
  const Case cases[] = {
      {"", L""},
      {"plain", L"plain"},
      {"\xC3\xA9t\xC3\xA9", L"\u00E9t\u00E9"},
      {"\xE2\x82\xAC", L"\u20AC"},
      {"\xF0\x9F\x8E\xB5", L"\U0001F3B5"},  // a surrogate pair in UTF-16
      {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf8(c.utf16), c.utf8) << c.utf8;
  }
  EXPECT_EQ(Utf16("a\xFF" "b"), L"a\uFFFDb");
}

// What CommandLineToArgvW (the parser of Utf8Arguments and of the C runtime)
// reads back from the command line built for the arguments.
std::vector<std::string> ParsedBack(const std::vector<std::string>& args) {
  int count = 0;
  const std::wstring line = CommandLine(L"C:\\Program Files\\tool.exe", args);
  wchar_t** parsed = ::CommandLineToArgvW(line.c_str(), &count);
  std::vector<std::string> back;
  for (int i = 1; i < count; ++i) back.push_back(Utf8(parsed[i]));
  if (count > 0) {
    EXPECT_EQ(Utf8(parsed[0]), "C:\\Program Files\\tool.exe");
  }
  ::LocalFree(parsed);
  return back;
}

TEST(CommandLine, EveryArgumentComesBackAsItWas) {
  const std::vector<std::string> cases[] = {
      {},
      {""},
      {"a", "", "b"},
      {"with space", "tab\there", "new\nline"},
      {"\"quoted\"", "in\"side", "\""},
      {"C:\\folder\\", "trailing\\\\", "back\\\"slash", "\\\\server\\share"},
      {"\\", "\\\\\"", "a b\\"},
      {"d\xC3\xA9j\xC3\xA0 vu", "\xF0\x9F\x8E\xB5", "-89"},
  };
  for (const std::vector<std::string>& args : cases) EXPECT_EQ(ParsedBack(args), args);
}

// Long absolute paths become extended-length paths, normalised since the
// system takes those literally; every other path stays as it is.
TEST(SystemPath, MakesLongAbsolutePathsExtendedLength) {
  const std::wstring deep(250, L'd');  // one folder name that makes any path long
  struct Case {
    const char* what;
    std::wstring path;
    std::wstring system;
  };
  const Case cases[] = {
      {"short absolute", L"C:\\music\\song.mid", L"C:\\music\\song.mid"},
      {"long absolute", L"C:\\" + deep + L"\\song.mid", L"\\\\?\\C:\\" + deep + L"\\song.mid"},
      {"long, with forward slashes and dots", L"C:/" + deep + L"/./x/../song.mid",
       L"\\\\?\\C:\\" + deep + L"\\song.mid"},
      {"long on a share", L"\\\\server\\share\\" + deep, L"\\\\?\\UNC\\server\\share\\" + deep},
      {"long, already extended", L"\\\\?\\C:\\" + deep, L"\\\\?\\C:\\" + deep},
      {"long device path", L"\\\\.\\" + deep, L"\\\\.\\" + deep},
      {"long relative", deep + L"\\song.mid", deep + L"\\song.mid"},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemPath(c.path).native(), c.system) << c.what;
}

// A file in a folder whose path is over MAX_PATH characters: made, written
// and read back through the system's own calls.
TEST(SystemPath, ReachesFilesBeyondMaxPath) {
  tivar::testing::TempFolder folder;
  fs::path deep = folder.path();
  while (deep.native().size() <= MAX_PATH) deep /= std::wstring(60, L'f');
  // One folder at a time: std::filesystem takes "\\\\?\\C:" for no folder.
  fs::path made = folder.path();
  for (const fs::path& part : deep.lexically_relative(made)) {
    made /= part;
    ASSERT_TRUE(::CreateDirectoryW(SystemPath(made).c_str(), nullptr)) << made.string();
  }
  const fs::path file = deep / "song.mid";
  File out(OpenFile(file, "wb"));
  ASSERT_TRUE(out);
  ASSERT_EQ(std::fputs("MThd", out.get()), 0);
  out.reset();
  EXPECT_NE(::GetFileAttributesW(SystemPath(file).c_str()), INVALID_FILE_ATTRIBUTES);
  ::DeleteFileW(SystemPath(file).c_str());
  for (fs::path gone = deep; gone != folder.path(); gone = gone.parent_path()) ::RemoveDirectoryW(SystemPath(gone).c_str());
}
#endif

}  // namespace
}  // namespace tonkari
