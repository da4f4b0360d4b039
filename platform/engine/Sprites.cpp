/*
 * Keeps pictures by name and stamps every addition or removal with a number from one process-wide
 * counter.
 */
#include "platform/engine/Sprites.h"

#include <atomic>

namespace engine {

namespace {

std::uint64_t NextRevision() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

}  // namespace

bool Picture::IsWellFormed() const {
  if (width <= 0 || height <= 0) return false;
  // Dividing the real byte count first proves the product below cannot overflow; the product then
  // rejects leftover bytes, as 17 bytes for 2x2 divide to 2 but are not 16.
  return rgba.size() / 4 / static_cast<std::size_t>(width) == static_cast<std::size_t>(height) &&
         rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

bool SpriteLibrary::Add(std::string name, Picture picture) {
  if (picture.width > kMaxSide || picture.height > kMaxSide || !picture.IsWellFormed()) return false;
  // The entry and the library share one number, taken only after the picture is accepted.
  changes_ = NextRevision();
  entries_[std::move(name)] = Entry{std::move(picture), changes_};
  return true;
}

const Picture* SpriteLibrary::Find(std::string_view name) const {
  const Entry* entry = FindEntry(name);
  return entry ? &entry->picture : nullptr;
}

const SpriteLibrary::Entry* SpriteLibrary::FindEntry(std::string_view name) const {
  auto found = entries_.find(name);
  return found == entries_.end() ? nullptr : &found->second;
}

void SpriteLibrary::Remove(std::string_view name) {
  auto found = entries_.find(name);
  // An unknown name leaves the change number alone.
  if (found == entries_.end()) return;
  entries_.erase(found);
  changes_ = NextRevision();
}

}  // namespace engine
