/*
 * Checks how a sprite library takes in, replaces and drops pictures stored under a name. A refused
 * picture must leave the earlier one in place, while each accepted one gets a revision that
 * differs even between two libraries. The change stamp moves when a removal takes something out
 * and stays put when the name was unknown.
 */
#include "platform/engine/Sprites.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using engine::Picture;
using engine::SpriteLibrary;

// Four bytes per pixel, all of one value, so the first byte is enough to tell which picture is
// held.
Picture Filled(int width, int height, std::uint8_t value) {
  return Picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), value)};
}

TEST(SpritesTest, APictureThatIsNotWhatItsSidesSayIsRefusedAndTheNameKeepsWhatItHad) {
  SpriteLibrary library;
  ASSERT_TRUE(library.Add("Icon", Filled(2, 2, 7)));
  struct Case {
    const char* what;
    Picture picture;
  };
  // A 2 by 2 picture needs 16 bytes, so 15 and 17 miss on either side. With sides of -2 the
  // product is still 16, so the byte count alone would let it through.
  const Case cases[] = {
      {"too few bytes", Picture{2, 2, std::vector<std::uint8_t>(15)}},
      {"too many bytes", Picture{2, 2, std::vector<std::uint8_t>(17)}},
      {"no width", Picture{0, 2, {}}},
      {"negative sides", Picture{-2, -2, std::vector<std::uint8_t>(16)}},
      {"too wide", Filled(SpriteLibrary::kMaxSide + 1, 1, 0)},
  };
  for (const Case& bad : cases) {
    EXPECT_FALSE(library.Add("Icon", bad.picture)) << bad.what;
    ASSERT_NE(library.Find("Icon"), nullptr);
    EXPECT_EQ(library.Find("Icon")->rgba.front(), 7) << bad.what;
  }
  EXPECT_FALSE(library.Add("Other", Picture{1, 1, {}}));
  EXPECT_EQ(library.Find("Other"), nullptr);
  EXPECT_EQ(library.size(), 1u);
}

// Whoever copied a picture tells a replaced one from it by its revision, even when another run's
// library gave the same name a picture.
TEST(SpritesTest, EveryAdditionHasANewRevisionAndEveryChangeANewStamp) {
  SpriteLibrary first;
  SpriteLibrary second;
  ASSERT_TRUE(first.Add("Icon", Filled(1, 1, 1)));
  ASSERT_TRUE(second.Add("Icon", Filled(1, 1, 1)));
  const std::uint64_t before = first.FindEntry("Icon")->revision;
  EXPECT_NE(second.FindEntry("Icon")->revision, before);
  ASSERT_TRUE(first.Add("Icon", Filled(1, 1, 2)));
  EXPECT_NE(first.FindEntry("Icon")->revision, before);
  EXPECT_EQ(first.Find("Icon")->rgba.front(), 2);

  const std::uint64_t stamp = first.changes();
  first.Remove("Missing");
  EXPECT_EQ(first.changes(), stamp);  // nothing changed
  first.Remove("Icon");
  EXPECT_NE(first.changes(), stamp);
  EXPECT_EQ(first.Find("Icon"), nullptr);
  EXPECT_EQ(first.size(), 0u);
}

}  // namespace
