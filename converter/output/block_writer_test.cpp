#include "output/block_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tonkari {
namespace {

// What a sink took, block by block.
struct Blocks {
  std::vector<std::string> taken;
  size_t refuseFrom = SIZE_MAX;  // the first block refused
  BlockWriter::Sink sink() {
    return [this](std::string_view block) {
      taken.emplace_back(block);
      return taken.size() <= refuseFrom;
    };
  }
  std::string joined() const {
    std::string text;
    for (const std::string& block : taken) text += block;
    return text;
  }
};

// Small and large texts, lines and in-place fills, in the order written, in
// blocks of a bounded size however large one text is.
TEST(BlockWriter, HandsOnEverythingInOrderInBoundedBlocks) {
  Blocks blocks;
  BlockWriter out(blocks.sink());
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    const std::string text = std::to_string(i) + std::string(static_cast<size_t>(i % 50), 'x');
    out.add(text);
    out.line({"a", text, "b"});
    out.fill(10, [&](char* at) {
      for (int k = 0; k < 10; ++k) at[k] = 'f';  // the last 6 are past the text
      return at + 4;
    });
    expected += text + "a" + text + "b\r\nffff";
  }
  const std::string huge(3 << 20, 'H');
  out.add(huge);
  expected += huge;
  out.add("end");
  expected += "end";
  EXPECT_TRUE(out.finish());
  EXPECT_TRUE(blocks.joined() == expected);
  ASSERT_GT(blocks.taken.size(), size_t(3));
  for (const std::string& block : blocks.taken) {
    if (block != huge) {
      EXPECT_LE(block.size(), size_t(1) << 20);
    }
  }
}

TEST(BlockWriter, NothingIsHandedOnAfterARefusedBlock) {
  Blocks blocks;
  blocks.refuseFrom = 1;
  BlockWriter out(blocks.sink());
  for (int i = 0; i < 200000; ++i) out.line({"refused after the first block"});
  EXPECT_FALSE(out.finish());
  EXPECT_EQ(blocks.taken.size(), size_t(2));

  Blocks none;
  BlockWriter empty(none.sink());
  EXPECT_TRUE(empty.finish());
  EXPECT_TRUE(none.taken.empty()) << "an empty text hands on no block";
}

}  // namespace
}  // namespace tonkari
