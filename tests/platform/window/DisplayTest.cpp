/*
 * Checks that window::DisplayAvailable says no when SDL is forced onto a driver without a visible
 * screen, and that asking again changes nothing.
 */
#include "platform/window/Display.h"

#include <gtest/gtest.h>

#include "tests/support/ScopedEnvironment.h"

namespace {

TEST(DisplayTest, SdlsDriversThatDrawNowhereVisibleDoNotCountAsADisplay) {
  for (const char* driver : {"offscreen", "dummy"}) {
    const testsupport::ScopedEnvironment forced("SDL_VIDEODRIVER", driver);
    EXPECT_FALSE(window::DisplayAvailable()) << driver;
  }
}

TEST(DisplayTest, AskingTwiceGivesTheSameAnswer) { EXPECT_EQ(window::DisplayAvailable(), window::DisplayAvailable()); }

}  // namespace
