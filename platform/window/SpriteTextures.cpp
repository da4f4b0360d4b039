/*
 * Keeps one GL texture per sprite name and brings it up to date when asked for. For looks the name
 * up in the library, makes a texture on first use and uploads again when the entry's revision
 * differs from the one last uploaded. Prune drops the names the library no longer has. Names are
 * the only key, so one object should serve one library.
 */
#include "platform/window/SpriteTextures.h"

#include <epoxy/gl.h>

#include "platform/engine/Sprites.h"

namespace window {

namespace {

// Mipmapped, so that a large picture drawn small stays smooth; clamped, so that its edges do not
// bleed into each other.
void Upload(unsigned texture, const engine::Picture& picture) {
  // The caller's binding and unpack alignment are saved here and put back at the end, so an upload
  // in the middle of drawing does not disturb it.
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               picture.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

void Delete(unsigned texture) {
  const GLuint name = texture;
  glDeleteTextures(1, &name);
}

}  // namespace

SpriteTextures::~SpriteTextures() {
  for (const auto& [name, uploaded] : textures_) Delete(uploaded.texture);
}

unsigned SpriteTextures::For(const engine::SpriteLibrary& library, std::string_view sprite) {
  if (sprite.empty()) return 0;
  const engine::SpriteLibrary::Entry* entry = library.FindEntry(sprite);
  if (!entry || !entry->picture.IsWellFormed()) return 0;
  auto found = textures_.find(sprite);
  if (found == textures_.end()) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture == 0) return 0;
    found = textures_.emplace(std::string(sprite), Uploaded{texture, 0}).first;
  }
  // A new entry carries revision 0, so its first upload relies on the library's revision being
  // something else.
  Uploaded& uploaded = found->second;
  if (uploaded.revision != entry->revision) {
    Upload(uploaded.texture, entry->picture);
    uploaded.revision = entry->revision;
  }
  return uploaded.texture;
}

void SpriteTextures::Prune(const engine::SpriteLibrary& library) {
  if (library.changes() == prunedAt_) return;
  prunedAt_ = library.changes();
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (library.FindEntry(it->first)) {
      ++it;
      continue;
    }
    Delete(it->second.texture);
    // erase returns the following element, which keeps the walk valid after a removal.
    it = textures_.erase(it);
  }
}

}  // namespace window
