#include "output/source_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/temporary_folder.h"
#include "platform/text.h"

namespace tonkari {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// WholeFileWriter and WriteWholeFile, in a folder of their own.
class SourceFileTest : public ::testing::Test {
 protected:
  SourceFileTest() { fs::create_directories(dir()); }
  fs::path root() const { return Utf8Path(root_.path()); }
  fs::path dir() const { return root() / "music"; }
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir())) names.insert(entry.path().filename().string());
    return names;
  }
#ifndef _WIN32
  static unsigned mode(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }
#endif
  static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

 private:
  TemporaryFolder root_{"tonkari-source-file-"};
};

// A file is written whole under any name, an existing one replaced; a
// writer that is not committed keeps what the file held and leaves nothing
// beside it, and a file under a side file's old name stays as it was.
TEST_F(SourceFileTest, WritesTheWholeFileOrNothing) {
  const fs::path song = dir() / Utf8Path("Chanson \xC3\xA9t\xC3\xA9 \xE6\x9B\xB2.asm");
  write(dir() / "song.asm.part", "someone's file");
  EXPECT_TRUE(WriteWholeFile(song.string(), "first\r\n"));
  EXPECT_EQ(ReadFile(song), "first\r\n");
  {
    WholeFileWriter uncommitted(song.string());
    EXPECT_TRUE(uncommitted.write("never committed"));
  }
  EXPECT_EQ(ReadFile(song), "first\r\n");
  EXPECT_TRUE(WriteWholeFile(song.string(), "second"));
  EXPECT_EQ(ReadFile(song), "second");
  EXPECT_EQ(entries(), (std::set<std::string>{song.filename().string(), "song.asm.part"}));
  EXPECT_EQ(ReadFile(dir() / "song.asm.part"), "someone's file");
  EXPECT_FALSE(WriteWholeFile((dir() / "missing" / "song.asm").string(), "nowhere"));
}

#ifndef _WIN32
// Devices, FIFOs, links and permission bits are POSIX matters.

// A character device: a null device of the test's own where one may be made,
// so that a faulty writer can only harm that one.
fs::path NullDevice(const fs::path& folder) {
  const fs::path own = folder / "null";
  return ::mknod(own.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? own : fs::path("/dev/null");
}

TEST_F(SourceFileTest, DevicesAndFifosAreWrittenInPlace) {
  const fs::path device = NullDevice(dir());
  const fs::path deviceLink = dir() / "to-device.asm";
  fs::create_symlink(device, deviceLink);
  EXPECT_TRUE(WriteWholeFile(deviceLink.string(), "into the device"));
  EXPECT_TRUE(fs::is_character_file(device));
  EXPECT_TRUE(fs::is_symlink(deviceLink));

  const fs::path fifo = dir() / "pipe.asm";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // An open read end lets the writer open the FIFO without waiting.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(WriteWholeFile(fifo.string(), "through the pipe"));
  char got[64] = {};
  const ssize_t size = ::read(reader, got, sizeof got);
  ::close(reader);
  EXPECT_EQ(std::string(got, size > 0 ? static_cast<std::size_t>(size) : 0), "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(SourceFileTest, LinksAreFollowedAndStayLinks) {
  const fs::path real = dir() / "real.asm";
  write(real, "old");
  fs::create_symlink("real.asm", dir() / "link.asm");
  fs::create_symlink("created.asm", dir() / "dangling.asm");
  for (const char* link : {"link.asm", "dangling.asm"}) {
    EXPECT_TRUE(WriteWholeFile((dir() / link).string(), link)) << link;
    EXPECT_TRUE(fs::is_symlink(dir() / link)) << link;
    EXPECT_EQ(ReadFile(dir() / link), link);
  }
  EXPECT_EQ(ReadFile(real), "link.asm");
  EXPECT_EQ(entries(), (std::set<std::string>{"created.asm", "dangling.asm", "link.asm", "real.asm"}));
}

// A file or a link planted where a side file could go (the name "PATH.part"
// of old) is neither followed nor replaced nor removed, whether the writer
// commits or not.
TEST_F(SourceFileTest, SideFilesNeverTakeAnExistingName) {
  const fs::path victim = root() / "victim.txt";
  write(victim, "victim");
  write(dir() / "file.asm.part", "someone's file");
  fs::create_symlink(victim, dir() / "link.asm.part");
  std::set<std::string> expected = entries();
  for (const char* name : {"file.asm", "link.asm"}) {
    const fs::path target = dir() / name;
    {
      WholeFileWriter uncommitted(target.string());
      EXPECT_TRUE(uncommitted.write("never committed"));
    }
    EXPECT_EQ(entries(), expected) << name;
    EXPECT_TRUE(WriteWholeFile(target.string(), name));
    EXPECT_EQ(ReadFile(target), name);
    EXPECT_FALSE(fs::is_symlink(target)) << name;
    expected.insert(name);
    EXPECT_EQ(entries(), expected) << name;
  }
  EXPECT_EQ(ReadFile(dir() / "file.asm.part"), "someone's file");
  EXPECT_TRUE(fs::is_symlink(dir() / "link.asm.part"));
  EXPECT_EQ(ReadFile(victim), "victim");
}

TEST_F(SourceFileTest, ReplacedFilesKeepTheirPermissionsNewOnesFollowTheUmask) {
  for (const unsigned kept : {0600u, 0751u}) {
    const fs::path path = dir() / ("kept" + std::to_string(kept));
    write(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), kept), 0);
    EXPECT_TRUE(WriteWholeFile(path.string(), "new"));
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(mode(path), kept);
  }
  const mode_t previous = ::umask(027);
  const bool written = WriteWholeFile((dir() / "new.asm").string(), "new");
  ::umask(previous);
  EXPECT_TRUE(written);
  EXPECT_EQ(mode(dir() / "new.asm"), 0640u);
}
#endif

}  // namespace
}  // namespace tonkari
