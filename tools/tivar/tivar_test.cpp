/*
 * Checks the tivar library in two ways: functions that return bytes or text are compared with
 * expected values, and the file writers run against real files, links and devices. Layout tests
 * read fields of a finished image through small decoders at fixed offsets; offsets behind the data
 * shift by its length. The writing tests share a fixture with five sample bytes and a folder,
 * whose entries they count to catch a side file left behind. Some cases depend on the platform or
 * are skipped when the system lacks what they need.
 */
#include "tivar/tivar.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/text.h"
#include "tivar/banner.h"
#include "tivar/file_write.h"
#include "tivar/run_tool.h"

namespace tivar {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Lowest byte first, so 63 00 00 00 gives 99. operator[] checks no range, so offset + 3 must lie
// inside the image.
std::uint32_t U32Le(const Bytes& image, std::size_t offset) {
  return image[offset] | image[offset + 1] << 8 | image[offset + 2] << 16 | image[offset + 3] << 24;
}
std::uint16_t U16Le(const Bytes& image, std::size_t offset) { return image[offset] | image[offset + 1] << 8; }
// The variable size at offset 86 is stored high byte first: 00 09 is 9 here, while U16Le would
// read 0x0900.
std::uint16_t U16Be(const Bytes& image, std::size_t offset) { return image[offset] << 8 | image[offset + 1]; }
std::string Text(const Bytes& image, std::size_t offset, std::size_t size) {
  return std::string(image.begin() + offset, image.begin() + offset + size);
}

TEST(BuildVariableFile, WritesEveryByteOfASmallTi89File) {
  // The variable size is 3 data bytes + 6 tag bytes = 9, and the file size is 88 + 9 + 2 checksum
  // bytes = 99. The checksum adds the bytes from offset 86 up to itself: 9 + 1 + 2 + 3 + 97 + 98 +
  // 99 + 248 = 557 = 0x022D.
  const Bytes expected = {
      '*', '*', 'T', 'I', '8', '9', '*', '*',  // 0: signature
      0x01, 0x00,                              // 8
      'm', 'a', 'i', 'n', 0, 0, 0, 0,          // 10: folder
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 18: 40 zeros
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0x01, 0x00,                              // 58: one variable
      0x52, 0x00, 0x00, 0x00,                  // 60: data offset 82
      's', 'o', 'n', 'g', 0, 0, 0, 0,          // 64: name
      0x0C, 0x00, 0x03, 0x00,                  // 72: type, attribute, 03 00
      0x63, 0x00, 0x00, 0x00,                  // 76: file size 99
      0xA5, 0x5A, 0x00, 0x00, 0x00, 0x00,      // 80
      0x00, 0x09,                              // 86: variable size 9, big-endian
      0x01, 0x02, 0x03,                        // 88: data
      0x00, 'a', 'b', 'c', 0x00, 0xF8,         // 91: tag
      0x2D, 0x02,                              // 97: checksum 0x022D
  };
  const Bytes data = {1, 2, 3};
  EXPECT_EQ(BuildVariableFile({Calculator::Ti89, "main", "song", "abc"}, data), expected);
}

TEST(BuildVariableFile, Ti92PlusDiffersOnlyInSignature) {
  const Bytes data = {9, 8};
  Bytes ti89 = BuildVariableFile({Calculator::Ti89, "f", "n", "xyz"}, data);
  const Bytes ti92 = BuildVariableFile({Calculator::Ti92Plus, "f", "n", "xyz"}, data);
  EXPECT_EQ(Text(ti92, 0, 8), "**TI92P*");
  // With the eight signature bytes made equal, the comparison shows that no later byte, checksum
  // included, differs between the calculators.
  std::copy_n(ti92.begin(), 8, ti89.begin());
  EXPECT_EQ(ti89, ti92);
  EXPECT_EQ(FileExtension(Calculator::Ti89), "89y");
  EXPECT_EQ(FileExtension(Calculator::Ti92Plus), "9xy");
}

TEST(BuildVariableFile, CutsNameAndFolderToEightBytes) {
  struct Case { std::string_view folder, name, folder_field, name_field; };
  // The padded fields carry an explicit length of 8, because a string_view made from a plain
  // literal stops at its first NUL. A name of exactly eight bytes fills its field and has no
  // terminator.
  const Case cases[] = {
      {"", "", std::string_view("\0\0\0\0\0\0\0\0", 8), std::string_view("\0\0\0\0\0\0\0\0", 8)},
      {"abcdefgh", "12345678", "abcdefgh", "12345678"},
      {"abcdefghij", "123456789", "abcdefgh", "12345678"},
      {"main", "x", std::string_view("main\0\0\0\0", 8), std::string_view("x\0\0\0\0\0\0\0", 8)},
  };
  for (const Case& c : cases) {
    const Bytes image = BuildVariableFile({Calculator::Ti89, c.folder, c.name, "abc"}, {});
    EXPECT_EQ(Text(image, 10, 8), c.folder_field) << c.folder;
    EXPECT_EQ(Text(image, 64, 8), c.name_field) << c.name;
  }
}

TEST(BuildVariableFile, SizesAndChecksumAtTheLimits) {
  const Bytes empty = BuildVariableFile({Calculator::Ti89, "main", "e", "abc"}, {});
  // The 88 header bytes, 6 tag bytes and 2 checksum bytes remain without data. ASSERT ends the
  // test on another size, since the reads below would run past a shorter image.
  ASSERT_EQ(empty.size(), 96u);
  EXPECT_EQ(U32Le(empty, 76), 96u);
  EXPECT_EQ(U16Be(empty, 86), 6u);
  EXPECT_EQ(U16Le(empty, 94), 6 + 'a' + 'b' + 'c' + 0xF8);

  const Bytes full_data(kMaxDataSize, 0xFF);
  const Bytes full = BuildVariableFile({Calculator::Ti89, "main", "f", "abc"}, full_data);
  ASSERT_EQ(full.size(), kMaxDataSize + 96);
  EXPECT_EQ(U32Le(full, 76), kMaxDataSize + 96);
  EXPECT_EQ(U16Be(full, 86), kMaxDataSize + 6);
  // At the limit the size field holds 65512 + 6 = 0xFFEE, whose two bytes are the first summands.
  // The sum is 16706595, and the checksum keeps its low 16 bits, 60451, so this case covers the
  // wrap-around.
  const std::uint32_t sum = 0xFF + 0xEE + 65512u * 0xFF + 'a' + 'b' + 'c' + 0xF8;
  EXPECT_EQ(U16Le(full, kMaxDataSize + 94), sum & 0xFFFF);
  EXPECT_EQ(Text(full, kMaxDataSize + 89, 3), "abc");
}

TEST(BuildVariableFile, RefusesTooMuchDataAndBadTags) {
  const Bytes too_long(kMaxDataSize + 1, 0);
  EXPECT_THROW(BuildVariableFile({Calculator::Ti89, "main", "n", "abc"}, too_long), std::length_error);
  for (const std::string_view tag : {"", "ab", "abcd"}) {
    EXPECT_THROW(BuildVariableFile({Calculator::Ti89, "main", "n", tag}, {}), std::invalid_argument) << tag;
  }
}

// Length is no ground for refusal, since BuildVariableFile cuts names to eight bytes, and UTF-8
// bytes above 0x7F pass. Separators, the colon and control characters such as tab and DEL are
// refused, as are names made of dots alone.
TEST(IsCalculatorName, RefusesWhatWouldLeaveTheFolderOrCannotBeAName) {
  const struct {
    std::string_view name;
    bool holds;
  } cases[] = {
      {"song", true}, {"a.b", true}, {"longer_than_8", true}, {"s\xC3\xB4ng", true}, {"x..", true},
      {"", false}, {".", false}, {"..", false}, {"...", false},
      {"../x", false}, {"a/b", false}, {"a\\b", false}, {"c:x", false}, {"a\tb", false}, {"a\x7F", false},
  };
  for (const auto& c : cases) EXPECT_EQ(tivar::IsCalculatorName(c.name), c.holds) << c.name;
}

TEST(RevisionVersion, ReadsMajorAndMinor) {
  struct Case { std::string_view keyword, version; };
  // The minor number is padded to two digits, so 1.5 gives v1.05. A missing minor part counts as
  // 00, and a keyword without a number gives v0.00 instead of an error.
  const Case cases[] = {
      {"$Revision: 1.5 $", "v1.05"},  {"$Revision: 1.6 $", "v1.06"},
      {"$Revision: 2.15 $", "v2.15"}, {"$Revision: 12 $", "v12.00"},
      {"$Revision: $", "v0.00"},      {"$Revision:", "v0.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(RevisionVersion(c.keyword), c.version) << c.keyword;
}

TEST(Banner, FramesToolLineAndBuildLine) {
  EXPECT_EQ(Banner("VarWrap", "$Revision: 1.5 $", "Vorak Tools Suite v0.99.10", "built X"),
            "\nVarWrap v1.05 - Vorak Tools Suite v0.99.10\nbuilt X\n\n");
}

class WriteFileReplacingTest : public ::testing::Test {
 protected:
  // Hidden entries count too, so a side file, whose name begins with a dot, raises the result.
  std::size_t EntryCount() const {
    return std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator());
  }

  // The NUL and 0xFF expose a writer that stops at a terminator or treats the bytes as text.
  // Expected strings therefore give their length, 5, explicitly.
  const Bytes bytes_ = {'n', 'e', 'w', 0, 0xFF};
  const testing::TempFolder folder_;
};

TEST_F(WriteFileReplacingTest, CreatesAndReplacesWithoutLeftovers) {
  const fs::path out = folder_ / "a.89y";
  ASSERT_EQ(WriteFileReplacing(out, bytes_), WriteResult::kOk);
  EXPECT_EQ(testing::ReadFile(out), std::string("new\0\xFF", 5));

  // The old content has 25 bytes and the new 5, so a writer that merely overwrote the beginning
  // would leave a visible tail.
  testing::WriteFile(out, "a much longer old content");
  ASSERT_EQ(WriteFileReplacing(out, bytes_), WriteResult::kOk);
  EXPECT_EQ(testing::ReadFile(out), std::string("new\0\xFF", 5));
  EXPECT_EQ(EntryCount(), 1u);
}

// A file name outside ASCII, as UTF-8 text: written, replaced and read back
// under that very name, with its side file beside it.
TEST_F(WriteFileReplacingTest, KeepsANameOutsideAscii) {
  const std::string name = "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5.89y";  // "été € 🎵.89y"
  const fs::path out = folder_.path() / tonkari::Utf8Path(name);
  testing::WriteFile(out, "old");
  ASSERT_EQ(WriteFileReplacing(out, bytes_), WriteResult::kOk);
  EXPECT_EQ(testing::ReadFile(out), std::string("new\0\xFF", 5));
  ASSERT_EQ(EntryCount(), 1u);
  EXPECT_EQ(fs::directory_iterator(folder_.path())->path().filename().string(), name);

  // The side file has to lie in the target's own folder, because a rename works only within one
  // file system.
  const fs::path side = CreateSideFile(out);
  ASSERT_FALSE(side.empty());
  EXPECT_EQ(side.parent_path(), folder_.path());
  EXPECT_TRUE(side.filename().string().starts_with("." + name + ".")) << side.filename().string();
}

#ifndef _WIN32
TEST_F(WriteFileReplacingTest, KeepsThePermissionBits) {
  const fs::path out = folder_ / "a.89y";
  testing::WriteFile(out, "a much longer old content");
  // These bits, 0640, differ from the 0644 a new file usually gets under umask 022, so losing them
  // would show.
  fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(WriteFileReplacing(out, bytes_), WriteResult::kOk);
  EXPECT_EQ(testing::ReadFile(out), std::string("new\0\xFF", 5));
  EXPECT_EQ(fs::status(out).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(EntryCount(), 1u);
}
#endif

TEST_F(WriteFileReplacingTest, FollowsSymbolicLinks) {
#ifdef _WIN32
  GTEST_SKIP() << "making a symbolic link needs privileges on Windows";
#endif
  const fs::path real = folder_ / "real.89y";
  const fs::path link = folder_ / "link.89y";
  testing::WriteFile(real, "old");
  fs::create_symlink(real, link);
  ASSERT_EQ(WriteFileReplacing(link, bytes_), WriteResult::kOk);
  // A rename over the link's own name would turn it into a regular file and leave real.89y with
  // its old content.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(testing::ReadFile(real), std::string("new\0\xFF", 5));
}

#ifndef _WIN32
// What holds the name before a write: a link of this user, a link another
// user planted in this user's folder, a FIFO. A user's own output follows
// only its own link; a work file replaces whatever is there, and the file a
// link names is never touched.
TEST_F(WriteFileReplacingTest, WorkFilesReplaceAndOutputsFollowOnlyTheirOwnLinks) {
  if (::geteuid() != 0) GTEST_SKIP() << "planting another user's link needs root";
  enum class Holder { kOwnLink, kOthersLink, kFifo };
  struct Case {
    const char* what;
    Holder holder;
    Links links;
    WriteResult result;
    bool victimWritten;
  };
  const Case cases[] = {
      {"own link, output", Holder::kOwnLink, Links::kFollow, WriteResult::kOk, true},
      {"another user's link, output", Holder::kOthersLink, Links::kFollow, WriteResult::kCannotCreate, false},
      {"own link, work file", Holder::kOwnLink, Links::kReplace, WriteResult::kOk, false},
      {"another user's link, work file", Holder::kOthersLink, Links::kReplace, WriteResult::kOk, false},
      {"FIFO, work file", Holder::kFifo, Links::kReplace, WriteResult::kOk, false},
  };
  const fs::path victim = folder_ / "victim.txt";
  const fs::path out = folder_ / "temp.mid";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier case may have written through the link, so the victim gets its content back.
    // fs::remove then deletes the link itself, not the file it names.
    testing::WriteFile(victim, "precious");
    fs::remove(out);
    if (c.holder == Holder::kFifo) {
      ASSERT_EQ(::mkfifo(out.c_str(), 0666), 0);
    } else {
      fs::create_symlink(victim, out);
      if (c.holder == Holder::kOthersLink) {
        // lchown changes the owner of the link; chown would follow it and change victim.txt
        // instead. The test runs as user 0, so this id is another user's.
        ASSERT_EQ(::lchown(out.c_str(), 65533, 65533), 0);
      }
    }
    EXPECT_EQ(WriteFileReplacing(out, bytes_, c.links), c.result);
    EXPECT_EQ(testing::ReadFile(victim), c.victimWritten ? std::string("new\0\xFF", 5) : "precious");
    if (c.links == Links::kReplace) {
      // symlink_status looks at the entry itself. Following a link left in place would find the
      // victim, a regular file, and hide the failure.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out)));
      EXPECT_EQ(testing::ReadFile(out), std::string("new\0\xFF", 5));
    }
    EXPECT_EQ(EntryCount(), 2u);
  }
}
#endif

TEST_F(WriteFileReplacingTest, FailuresLeaveNothingBehind) {
  EXPECT_EQ(WriteFileReplacing(folder_ / "missing" / "a.89y", bytes_), WriteResult::kCannotCreate);
  const fs::path dir = folder_ / "dir.89y";
  fs::create_directory(dir);
  EXPECT_EQ(WriteFileReplacing(dir, bytes_), WriteResult::kCannotCreate);
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(WriteFileReplacingTest, InPlaceKeepsTheFileItself) {
  const fs::path out = folder_ / "a.89y";
  testing::WriteFile(out, "a much longer old content");
  // Both names share one file, so writing in place shows through the alias, whereas a rename over
  // a.89y would leave the alias old.
  fs::create_hard_link(out, folder_ / "alias.89y");
  ASSERT_EQ(WriteFileInPlace(out, bytes_), WriteResult::kOk);
  EXPECT_EQ(testing::ReadFile(folder_ / "alias.89y"), std::string("new\0\xFF", 5));
  EXPECT_EQ(EntryCount(), 2u);
}

#ifndef _WIN32
// A write cut short by the file size limit leaves no file behind.
TEST_F(WriteFileReplacingTest, InPlaceRemovesAPartlyWrittenFile) {
  const fs::path out = folder_ / "a.89y";
  // The size limit holds for a whole process, so a child sets it and the test program keeps its
  // own.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Passing the limit raises SIGXFSZ, which would kill the child; once ignored, the write fails
    // with an error that can be reported. The limit of 4096 bytes is far below the 100000 to be
    // written. _exit skips the exit handlers and destructors inherited from the test program, and
    // the exit code carries the verdict.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::_exit(WriteFileInPlace(out, Bytes(100000, 1)) == WriteResult::kCannotWrite ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(fs::exists(out));
}

#endif

TEST(WriteFileInPlace, ReportsAFailedWriteToADeviceAndKeepsIt) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Opening /dev/full succeeds, but writes to it fail for lack of space. Cleaning up after a
  // failed write must spare a device.
  EXPECT_EQ(WriteFileInPlace("/dev/full", Bytes(100000, 1)), WriteResult::kCannotWrite);
  EXPECT_TRUE(fs::exists("/dev/full"));
}

TEST(WriteFileReplacing, ReportsAFailedWriteToADevice) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // kCannotWrite instead of kCannotCreate shows that the device was opened and the write itself
  // failed.
  EXPECT_EQ(WriteFileReplacing("/dev/full", Bytes(100000, 1)), WriteResult::kCannotWrite);
}

#ifdef _WIN32
// NUL is the device wherever it is named: written in place, no file made.
TEST_F(WriteFileReplacingTest, WritesTheNulDeviceInPlace) {
  for (const fs::path& nul : {fs::path("NUL"), folder_ / "NUL", folder_ / "nul"}) {
    EXPECT_EQ(WriteFileReplacing(nul, bytes_), WriteResult::kOk) << nul;
    EXPECT_EQ(WriteFileInPlace(nul, bytes_), WriteResult::kOk) << nul;
  }
  EXPECT_EQ(EntryCount(), 0u);
}

// A file that may not be replaced stays as it was, and no side file is left.
TEST_F(WriteFileReplacingTest, FailuresKeepTheOldFileAndRemoveTheSideFile) {
  const fs::path out = folder_ / "a.89y";
  testing::WriteFile(out, "old");
  fs::permissions(out, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);  // the read-only attribute
  EXPECT_EQ(WriteFileReplacing(out, bytes_), WriteResult::kCannotCreate);
  // The file has to be writable again, or the attribute would cause the second failure too and the
  // rename would not be tested.
  fs::permissions(out, fs::perms::owner_write, fs::perm_options::add);
  {
    // Open without leave to delete it, so the rename over it fails late.
    std::ifstream reader(out, std::ios::binary);
    ASSERT_TRUE(reader);
    EXPECT_EQ(WriteFileReplacing(out, bytes_), WriteResult::kCannotCreate);
  }
  EXPECT_EQ(testing::ReadFile(out), "old");
  EXPECT_EQ(EntryCount(), 1u);
}
#endif

}  // namespace
}  // namespace tivar
