#include "output/source_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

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
  SourceFileTest() {
    char name[] = "/tmp/tonkari-source-file-XXXXXX";
    root_ = ::mkdtemp(name);
    fs::create_directories(dir());
  }
  ~SourceFileTest() override { fs::remove_all(root_); }
  fs::path root() const { return root_; }
  fs::path dir() const { return root_ / "music"; }
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir())) names.insert(entry.path().filename().string());
    return names;
  }
  static unsigned mode(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }
  static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

 private:
  fs::path root_;
};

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

}  // namespace
}  // namespace tonkari
