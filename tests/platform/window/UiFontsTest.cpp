#include "platform/window/UiFonts.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>

#include "platform/engine/Log.h"

namespace {

TEST(UiFontsTest, ASizeIsBakedExactlyAfterItsFirstFrameAndTheSizesStayBounded) {
  ImFontAtlas atlas;
  window::UiFonts fonts(atlas);
  ASSERT_TRUE(fonts.trueType()) << "fonts-dejavu-core is installed by scripts/setup";
  EXPECT_TRUE(atlas.Build());
  // Not baked yet: the nearest size stands in for a frame, then the size has its own glyphs.
  ImFont* first = fonts.For(72.4f);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->FontSize, 72);
  EXPECT_TRUE(fonts.Bake());
  EXPECT_FLOAT_EQ(fonts.For(72.4f)->FontSize, 72);
  EXPECT_FALSE(fonts.Bake());  // nothing new
  // Smaller sizes are drawn from the nearest larger one meanwhile, so they are scaled down.
  EXPECT_GE(fonts.For(40)->FontSize, 40);
  EXPECT_NE(fonts.For(NAN), nullptr);
  for (int size = 8; size < 200; ++size) fonts.For(static_cast<float>(size));
  fonts.Bake();
  EXPECT_EQ(fonts.bakedSizes().size(), window::UiFonts::kMaxSizes);
}

TEST(UiFontsTest, WithoutTheFaceTheBuiltInFontStandsIn) {
  engine::LogCapture log;
  ImFontAtlas atlas;
  window::UiFonts fonts(atlas, "/nonexistent/face.ttf");
  EXPECT_FALSE(fonts.trueType());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no TrueType face at /nonexistent/face.ttf"));
  EXPECT_NE(fonts.For(50), nullptr);
  EXPECT_FALSE(fonts.Bake());
}

}  // namespace
