#include "scenes/IconPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Sprites.h"
#include "scenes/Scenes.h"
#include "tests/support/TempFolder.h"

namespace {

using scenes::kIconPictureSide;

const char* const kIcons[] = {"Star",           "StarEmpty",      "StarFilled",       "IndicatorArrow",
                              "LocationPin",    "MusicOn",        "MusicOff",         "PlayerMarker",
                              "TargetMarker",   "GeneralIndicator", "EnemyIndicator", "CarIndicator",
                              "ParkingIndicator", "GoodCopMeter", "NormalCopMeter",   "BadCopMeter",
                              "CrossHair"};

int AlphaAt(const engine::Picture& picture, int x, int y) {
  return picture.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                       static_cast<std::size_t>(x)) * 4 + 3];
}

// The game's run has a picture for each icon it shows, and none for its panels and buttons, which
// stay flat rectangles.
TEST(IconPicturesTest, TheGamesRunHasAPictureForEveryIconAndNoneForItsPanels) {
  testsupport::TempFolder folder;
  engine::Engine engine(engine::EngineOptions{folder.path()});
  scenes::RegisterAll(engine);
  const auto& library = engine.Service<engine::SpriteLibrary>();
  for (const char* icon : kIcons) {
    const engine::Picture* picture = library.Find(icon);
    ASSERT_NE(picture, nullptr) << icon;
    EXPECT_EQ(picture->width, kIconPictureSide) << icon;
    EXPECT_EQ(picture->height, kIconPictureSide) << icon;
    EXPECT_TRUE(picture->IsWellFormed()) << icon;
    EXPECT_EQ(picture, library.Find(icon));
  }
  for (const char* panel : {"Button", "DialogBack", "HealthBarFill", "MinimapFrame", ""}) {
    EXPECT_EQ(library.Find(panel), nullptr) << panel;
    EXPECT_FALSE(scenes::HasIconPicture(panel)) << panel;
  }
  EXPECT_EQ(scenes::IconPicture("Button").width, 0);
}

// White on clear, so the image's colour is the icon's colour, with soft edges: some pixels are
// neither clear nor solid.
TEST(IconPicturesTest, EveryIconIsWhiteWithSoftEdges) {
  for (const char* icon : kIcons) {
    const engine::Picture& picture = scenes::IconPicture(icon);
    ASSERT_TRUE(picture.IsWellFormed()) << icon;
    int soft = 0;
    int solid = 0;
    for (std::size_t at = 0; at < picture.rgba.size(); at += 4) {
      EXPECT_EQ(picture.rgba[at] + picture.rgba[at + 1] + picture.rgba[at + 2], 3 * 255) << icon;
      const int alpha = picture.rgba[at + 3];
      if (alpha == 255) ++solid;
      if (alpha > 0 && alpha < 255) ++soft;
    }
    EXPECT_GT(soft, 20) << icon;
    EXPECT_GT(solid, 200) << icon;
    EXPECT_EQ(AlphaAt(picture, 0, 0), 0) << icon;  // a clear corner
  }
}

// Points of each shape in pixels from the top left: where it is solid and where it is clear.
TEST(IconPicturesTest, EachIconHasItsShape) {
  struct Case {
    const char* icon;
    std::vector<std::vector<int>> solid;
    std::vector<std::vector<int>> clear;
  };
  const Case cases[] = {
      // The top point straight up, the notch between it and the left point clear.
      {"Star", {{32, 8}, {32, 34}, {6, 25}, {41, 47}}, {{12, 12}, {52, 12}, {32, 58}}},
      // Pointing up: the head broad near the top, the shaft narrow below it.
      {"IndicatorArrow", {{32, 4}, {14, 24}, {50, 24}, {32, 50}}, {{14, 50}, {50, 50}, {8, 4}}},
      // A hole in the round head, the point at the bottom.
      {"LocationPin", {{32, 9}, {14, 22}, {32, 58}}, {{32, 22}, {20, 58}}},
      {"MusicOff", {{32, 32}}, {{4, 60}}},
      // A badge: solid round its middle, where the good cop's star and the bad cop's cross are cut.
      {"NormalCopMeter", {{32, 4}, {32, 31}, {8, 16}}, {{12, 56}, {2, 40}}},
      {"GoodCopMeter", {{8, 16}}, {{32, 31}}},
      {"BadCopMeter", {{8, 16}, {32, 14}}, {{32, 31}}},
      {"PlayerMarker", {{32, 32}, {32, 3}}, {{32, 12}}},
      {"TargetMarker", {{32, 32}, {32, 4}, {32, 11}}, {{20, 20}, {24, 16}}},
      // Arms along the axes, clear between them and round the dot.
      {"CrossHair", {{32, 32}, {32, 4}, {4, 32}, {60, 32}}, {{32, 23}, {12, 12}, {52, 52}}},
  };
  for (const Case& shape : cases) {
    const engine::Picture& picture = scenes::IconPicture(shape.icon);
    for (const auto& at : shape.solid) {
      EXPECT_EQ(AlphaAt(picture, at[0], at[1]), 255) << shape.icon << " " << at[0] << "," << at[1];
    }
    for (const auto& at : shape.clear) {
      EXPECT_EQ(AlphaAt(picture, at[0], at[1]), 0) << shape.icon << " " << at[0] << "," << at[1];
    }
  }
}

}  // namespace
