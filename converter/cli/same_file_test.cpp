#include "cli/same_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/temporary_folder.h"
#include "platform/text.h"

namespace tonkari {
namespace {

namespace fs = std::filesystem;

// Names are tried from inside a folder that holds a.wav, a folder sub/ and
// (off Windows, where links need no privilege) links to a.wav and to a file
// that does not exist yet, so that relative, absolute and linked spellings
// meet.
class SameFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::canonical(Utf8Path(folder_.path()));
    fs::create_directory(dir_ / "sub");
    std::ofstream(dir_ / "a.wav") << "audio";
#ifndef _WIN32
    fs::create_symlink("a.wav", dir_ / "link.wav");
    fs::create_symlink(dir_ / "new.svg", dir_ / "dangling.svg");
    fs::create_hard_link(dir_ / "a.wav", dir_ / "hard.wav");
#endif
    previous_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override { fs::current_path(previous_); }

  TemporaryFolder folder_{"same-file-test-"};
  fs::path dir_;
  fs::path previous_;
};

TEST_F(SameFileTest, EverySpellingOfOneFileIsTheSameFile) {
  const std::string absolute = (dir_ / "x.svg").string();
  const std::pair<std::string, std::string> same[] = {
      {"x.svg", "x.svg"},
      {"x.svg", "./x.svg"},
      {"out.asm", (dir_ / "out.asm").string()},
      {"w.wav", "sub/../w.wav"},
      {"w.wav", "sub//..//w.wav"},
      {absolute, (dir_ / "sub" / ".." / "." / "x.svg").string()},
      {"a.wav", "./a.wav"},
#ifndef _WIN32
      {"a.wav", "link.wav"},
      {"a.wav", "hard.wav"},
      {"new.svg", "dangling.svg"},
      {"sub/../link.wav", (dir_ / "a.wav").string()},
#else
      {"X.SVG", "x.svg"},
#endif
  };
  for (const auto& [a, b] : same) {
    EXPECT_TRUE(NameTheSameFile(a, b)) << a << " and " << b;
    EXPECT_TRUE(NameTheSameFile(b, a)) << b << " and " << a;
  }
  const std::pair<std::string, std::string> different[] = {
      {"x.svg", "y.svg"},
      {"x.svg", "sub/x.svg"},
      {"a.wav", "sub/a.wav"},
#ifndef _WIN32
      {"link.wav", "dangling.svg"},
      {"X.SVG", "x.svg"},
#endif
  };
  for (const auto& [a, b] : different) EXPECT_FALSE(NameTheSameFile(a, b)) << a << " and " << b;
}

}  // namespace
}  // namespace tonkari
