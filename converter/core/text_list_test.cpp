#include "core/text_list.h"

#include <gtest/gtest.h>

namespace tonkari {
namespace {

TEST(TextList, TheSelectionFollowsItsEntries) {
  TextList list(true);
  for (const char* text : {"b", "d", "f"}) list.add(text);
  list.selectAll({2, 0});
  EXPECT_EQ(list.selection(), (std::vector<int>{0, 2}));
  list.add("a");  // before both
  EXPECT_EQ(list.selection(), (std::vector<int>{1, 3}));
  list.add("e");  // between them
  EXPECT_EQ(list.selection(), (std::vector<int>{1, 4}));
  list.remove(1);  // a selected entry goes, the other moves up
  EXPECT_EQ(list.selection(), (std::vector<int>{3}));
  EXPECT_EQ(list.selected(), 3);
  EXPECT_TRUE(list.isSelected(3));
  list.select(-1);
  EXPECT_EQ(list.selected(), -1);
  EXPECT_THROW(list.selectAll({9}), std::out_of_range);
}

}  // namespace
}  // namespace tonkari
