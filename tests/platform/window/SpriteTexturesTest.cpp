/*
 * Feeds one-texel pictures to the texture cache and checks the result through GL itself. The
 * library holds the pictures and goes into each call: For returns a texture name, or 0 where there
 * is no picture, and Prune then drops textures whose picture was removed. Differing red values
 * show which picture a texture holds.
 */
#include "platform/window/SpriteTextures.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/engine/Sprites.h"
#include "tests/platform/window/GlFixture.h"

namespace {

using SpriteTexturesTest = windowtest::GlFixture;

engine::Picture Plain(std::uint8_t red) { return engine::Picture{1, 1, {red, 0, 0, 255}}; }

// Reads back level 0. The four bytes hold exactly one RGBA texel, so a picture larger than 1x1
// would write past the buffer.
std::vector<std::uint8_t> TexelsOf(unsigned texture) {
  std::vector<std::uint8_t> texels(4);
  glBindTexture(GL_TEXTURE_2D, texture);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return texels;
}

bool IsTexture(unsigned texture) { return glIsTexture(texture) == GL_TRUE; }

// One texture a picture: the same one each frame, refilled when the picture is replaced, deleted
// when the library lets the picture go, and the rest deleted with the textures.
TEST_F(SpriteTexturesTest, EachPictureHasOneTextureForAsLongAsTheLibraryHoldsIt) {
  engine::SpriteLibrary library;
  ASSERT_TRUE(library.Add("Star", Plain(10)));
  ASSERT_TRUE(library.Add("Pin", Plain(20)));
  unsigned star = 0;
  unsigned pin = 0;
  {
    window::SpriteTextures textures;
    EXPECT_EQ(textures.For(library, "Missing"), 0u);
    EXPECT_EQ(textures.For(library, ""), 0u);
    star = textures.For(library, "Star");
    pin = textures.For(library, "Pin");
    ASSERT_NE(star, 0u);
    ASSERT_NE(pin, 0u);
    EXPECT_NE(star, pin);
    EXPECT_EQ(textures.For(library, "Star"), star);
    EXPECT_EQ(TexelsOf(star), (std::vector<std::uint8_t>{10, 0, 0, 255}));
    EXPECT_EQ(textures.size(), 2u);

    ASSERT_TRUE(library.Add("Star", Plain(30)));
    // The name is still in the library, so pruning must keep its texture for the refill.
    textures.Prune(library);
    EXPECT_EQ(textures.For(library, "Star"), star);
    EXPECT_EQ(TexelsOf(star), (std::vector<std::uint8_t>{30, 0, 0, 255}));

    library.Remove("Star");
    textures.Prune(library);
    EXPECT_FALSE(IsTexture(star));
    EXPECT_EQ(textures.For(library, "Star"), 0u);
    EXPECT_EQ(textures.size(), 1u);
    EXPECT_TRUE(IsTexture(pin));
  }
  // The library still holds this picture, so the end of the scope above deleted its texture.
  EXPECT_FALSE(IsTexture(pin));
}

}  // namespace
