#include "platform/carphysics/Skidmarks.h"

#include <algorithm>

namespace carphysics {

const Skidmarks::Mark* Skidmarks::MarkAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= marks_.size()) return nullptr;
  return &marks_[static_cast<std::size_t>(index)];
}

int Skidmarks::AddSkidMark(const engine::Vector3& position, const engine::Vector3& normal, float intensity,
                           int lastIndex) {
  intensity = engine::mathf::Clamp01(intensity);
  if (intensity <= 0 || maxMarks <= 0) return -1;
  const std::size_t capacity = static_cast<std::size_t>(maxMarks);
  // The ring may have been made smaller since; start again from its first slot.
  if (marks_.size() > capacity) {
    marks_.resize(capacity);
    next_ = 0;
  }

  // Until the ring is full a mark goes on its end, also when the ring was made larger after it
  // had come round; then it takes the oldest slot.
  const bool full = marks_.size() == capacity;
  const int index = full ? next_ : static_cast<int>(marks_.size());

  const engine::Vector3 up = normal.normalized();
  const engine::Vector3 at = position + up * groundOffset;
  // The slot the new mark takes cannot also be the mark it follows.
  const Mark* previous = lastIndex == index && full ? nullptr : MarkAt(lastIndex);
  if (previous && engine::Vector3::Distance(previous->position, at) < minDistance) return lastIndex;

  Mark mark;
  mark.position = at;
  mark.normal = up;
  mark.intensity = intensity;
  if (previous) {
    mark.lastIndex = lastIndex;
    const engine::Vector3 across = engine::Vector3::Cross(at - previous->position, up).normalized() * (markWidth / 2);
    mark.left = at + across;
    mark.right = at - across;
    // A strip's first mark gets its edge once the strip's direction is known.
    Mark& before = marks_[static_cast<std::size_t>(lastIndex)];
    if (before.lastIndex < 0) {
      before.left = before.position + across;
      before.right = before.position - across;
    }
  } else {
    mark.left = at;
    mark.right = at;
  }

  if (!full) {
    marks_.push_back(mark);
  } else {
    // A mark that followed the one overwritten now starts its strip.
    for (Mark& other : marks_) {
      if (other.lastIndex == index) other.lastIndex = -1;
    }
    marks_[static_cast<std::size_t>(index)] = mark;
  }
  next_ = (index + 1) % maxMarks;
  ++added_;
  return index;
}

}  // namespace carphysics
