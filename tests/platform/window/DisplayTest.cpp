#include "platform/window/Display.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayTest, AskingTwiceGivesTheSameAnswer) { EXPECT_EQ(window::DisplayAvailable(), window::DisplayAvailable()); }

}  // namespace
