#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace carphysics {

// The tyre marks of a scene: strips of quads on the ground, kept in a ring of `maxMarks` so
// the oldest marks give way to new ones. A later renderer draws what is here.
class Skidmarks : public engine::Component {
  KORVIN_COMPONENT(Skidmarks, engine::Component)

  struct Mark {
    engine::Vector3 position;
    engine::Vector3 normal;
    float intensity = 0;  // 0..1, how dark
    int lastIndex = -1;   // the mark before it in its strip, or -1 at the start of a strip
    engine::Vector3 left;  // the quad's edge at this mark
    engine::Vector3 right;
  };

  int maxMarks = 1024;
  float markWidth = 0.3f;
  // A mark closer than this to the last of its strip is not worth its own quad.
  float minDistance = 0.1f;
  // Lifted off the ground along the normal so the mark shows over it.
  float groundOffset = 0.02f;

  // Adds a mark after lastIndex (-1, or an index that no longer holds a mark, starts a new
  // strip) and returns its index, for the next call. A mark too close to the last one returns
  // lastIndex; one without intensity draws nothing and returns -1.
  int AddSkidMark(const engine::Vector3& position, const engine::Vector3& normal, float intensity, int lastIndex);

  const std::vector<Mark>& marks() const { return marks_; }
  // Every mark ever added, the ones the ring has dropped included.
  std::int64_t addedCount() const { return added_; }
  // The mark at an index, or nullptr when it holds none.
  const Mark* MarkAt(int index) const;

 private:
  std::vector<Mark> marks_;
  int next_ = 0;  // the slot the next mark takes
  std::int64_t added_ = 0;
};

}  // namespace carphysics
