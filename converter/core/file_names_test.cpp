/*
 * Checks the cut at the last dot with dotted, dotless and hidden names, and nullopt for the empty
 * name.
 */
#include "core/file_names.h"

#include <gtest/gtest.h>

namespace tonkari {
namespace {

TEST(MidiBaseName, DropsTheExtensionOnly) {
  EXPECT_EQ(MidiBaseName("Song.midi"), "Song");
  EXPECT_EQ(MidiBaseName("v1.2 song.mid"), "v1.2 song");
  EXPECT_EQ(MidiBaseName("README"), "README");
  EXPECT_EQ(MidiBaseName(".hidden"), ".hidden");
  EXPECT_EQ(MidiBaseName(""), std::nullopt);
}

}  // namespace
}  // namespace tonkari
