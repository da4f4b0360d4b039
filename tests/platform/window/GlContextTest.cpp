/*
 * Checks through real OpenGL and real files that a frame reads back as RGBA bytes starting at its
 * top row, and that the PNG writer either leaves a whole file or fails without leaving one.
 */
#include "platform/window/GlContext.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/window/Screenshot.h"
#include "tests/platform/window/GlFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using GlContextTest = windowtest::GlFixture;

TEST_F(GlContextTest, ReadsBackWhatWasDrawnTopRowFirst) {
  ASSERT_EQ(gl_->width(), kWidth);
  ASSERT_EQ(gl_->height(), kHeight);
  glViewport(0, 0, kWidth, kHeight);
  glClearColor(0.f, 0.f, 1.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT);
  // Only the top quarter red: the first rows read must be red, the last blue.
  glEnable(GL_SCISSOR_TEST);
  // The scissor box counts y from the bottom, so 240 * 3 / 4 = 180 with a height of 60 covers the
  // top rows 180 to 239.
  glScissor(0, kHeight * 3 / 4, kWidth, kHeight / 4);
  glClearColor(1.f, 0.f, 0.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  const auto pixels = gl_->ReadPixels();
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
  EXPECT_EQ(pixels[0], 255);
  EXPECT_EQ(pixels[2], 0);
  const std::size_t last = pixels.size() - 4;
  EXPECT_EQ(pixels[last], 0);
  EXPECT_EQ(pixels[last + 2], 255);
}

TEST(ScreenshotTest, WritesAWholePngAndRefusesMismatchedData) {
  testsupport::TempFolder folder;
  // 4 x 3 pixels of four bytes make 48 bytes; the 5 x 3 call below would need 60 and must be
  // refused.
  const std::vector<std::uint8_t> rgba(4 * 3 * 4, 200);
  const auto file = folder.path() / "shot.png";
  std::string error;
  ASSERT_TRUE(window::WritePng(file, 4, 3, rgba, &error)) << error;
  std::ifstream in(file, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  // A PNG's signature has one byte before its letters, hence the offset of 1.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "shot.png.part"));

  EXPECT_FALSE(window::WritePng(folder.path() / "bad.png", 5, 3, rgba, &error));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "bad.png"));
  EXPECT_FALSE(window::WritePng(folder.path() / "missing" / "x.png", 4, 3, rgba, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
