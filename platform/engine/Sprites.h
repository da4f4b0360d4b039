#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The pictures behind sprite names, for one run: what an image naming a sprite shows once its
// picture is here. Game code and packages add them (decoded files, pictures made in code); the
// window reads them to draw.
namespace engine {

// 8-bit RGBA, rows from the top, not premultiplied.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // Both sides positive and exactly width * height * 4 bytes.
  bool IsWellFormed() const;
};

class SpriteLibrary {
 public:
  // The largest side a picture may have.
  static constexpr int kMaxSide = 4096;

  struct Entry {
    Picture picture;
    // New each time a picture is added, unique over the whole process, so that whoever keeps a
    // copy of it (a texture) tells a replaced picture from the one it copied, even across runs.
    std::uint64_t revision = 0;
  };

  // Adds or replaces the name's picture; a picture that is not well formed or is larger than
  // kMaxSide a side is refused (false), and the name keeps what it had.
  bool Add(std::string name, Picture picture);
  const Picture* Find(std::string_view name) const;
  const Entry* FindEntry(std::string_view name) const;
  void Remove(std::string_view name);
  std::size_t size() const { return entries_.size(); }
  // Changes with every addition and removal (unique over the process, like the revisions).
  std::uint64_t changes() const { return changes_; }

 private:
  std::map<std::string, Entry, std::less<>> entries_;
  std::uint64_t changes_ = 0;
};

}  // namespace engine
