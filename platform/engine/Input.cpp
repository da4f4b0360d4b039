/*
 * Turns writes from input sources into state that can be polled. Writers change axes, held keys
 * and the finger list at once, while the edge sets and the touch phases remember what changed.
 * EndFrame then drops the edges and advances the phases, so it has to run after the frame's
 * readers and before the next frame's writes, or edges are missed.
 */
#include "platform/engine/Input.h"

#include <cstddef>

namespace engine {

float Input::GetAxis(std::string_view axis) const {
  auto found = axes_.find(axis);
  return found == axes_.end() ? 0.f : found->second;
}

void Input::SetAxis(std::string_view axis, float value) { axes_.insert_or_assign(std::string(axis), value); }

bool Input::GetKey(std::string_view key) const { return held_.contains(key); }
bool Input::GetKeyDown(std::string_view key) const { return pressedThisFrame_.contains(key); }
bool Input::GetKeyUp(std::string_view key) const { return releasedThisFrame_.contains(key); }

void Input::SetKey(std::string_view key, bool held) {
  std::string name(key);
  // A repeated press of a held key changes nothing, so it makes no second down edge. A press and
  // release in one frame leave the name in both edge sets.
  if (held && !held_.contains(name)) {
    held_.insert(name);
    pressedThisFrame_.insert(std::move(name));
  } else if (!held && held_.contains(name)) {
    held_.erase(name);
    releasedThisFrame_.insert(std::move(name));
  }
}

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) return Touch{};
  return touches_[static_cast<std::size_t>(index)].touch;
}

Input::Finger* Input::FindFinger(int fingerId) {
  for (Finger& finger : touches_) {
    if (finger.touch.fingerId == fingerId) return &finger;
  }
  return nullptr;
}

void Input::TouchDown(int fingerId, Vector2 position) {
  if (FindFinger(fingerId)) {
    TouchMove(fingerId, position);
    return;
  }
  touches_.push_back(Finger{Touch{fingerId, position, Vector2{}, TouchPhase::Began}});
}

void Input::TouchMove(int fingerId, Vector2 position) {
  Finger* finger = FindFinger(fingerId);
  if (!finger || finger->touch.phase == TouchPhase::Ended || finger->liftPending) return;
  Touch& touch = finger->touch;
  // Moves add up within a frame: x going from 10 to 13 and then to 18 gives a delta of 8.
  touch.deltaPosition = touch.deltaPosition + (position - touch.position);
  touch.position = position;
  if (touch.phase == TouchPhase::Stationary) touch.phase = TouchPhase::Moved;
}

void Input::TouchUp(int fingerId) {
  Finger* finger = FindFinger(fingerId);
  if (!finger) return;
  if (finger->touch.phase == TouchPhase::Began) {
    // Setting Ended here would hide Began from this frame's readers, so EndFrame applies the lift.
    finger->liftPending = true;
  } else {
    finger->touch.phase = TouchPhase::Ended;
  }
}

void Input::EndFrame() {
  pressedThisFrame_.clear();
  releasedThisFrame_.clear();
  // Erase first: fingers that the loop below turns to Ended must stay for one more frame.
  std::erase_if(touches_, [](const Finger& finger) { return finger.touch.phase == TouchPhase::Ended; });
  for (Finger& finger : touches_) {
    finger.touch.phase = finger.liftPending ? TouchPhase::Ended : TouchPhase::Stationary;
    finger.touch.deltaPosition = Vector2{};
    finger.liftPending = false;
  }
}

}  // namespace engine
