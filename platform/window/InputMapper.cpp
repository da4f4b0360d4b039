#include "platform/window/InputMapper.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Input.h"

namespace window {

namespace {

using Device = InputBinding::Device;

}  // namespace

bool IsInputAxisName(std::string_view name) {
  if (name == "Mouse X" || name == "Mouse Y") return true;
  return std::any_of(kInputBindings.begin(), kInputBindings.end(),
                     [&](const InputBinding& binding) { return binding.value != 0 && binding.name == name; });
}

bool IsInputKeyName(std::string_view name) {
  if (std::any_of(kInputBindings.begin(), kInputBindings.end(),
                  [&](const InputBinding& binding) { return binding.value == 0 && binding.name == name; })) {
    return true;
  }
  // SDL looks names up ignoring case; the game reads them exactly as SDL writes them.
  const std::string text(name);
  const SDL_Scancode code = SDL_GetScancodeFromName(text.c_str());
  return code != SDL_SCANCODE_UNKNOWN && name == SDL_GetScancodeName(code);
}

void InputMapper::SetSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  windowWidth_ = std::max(windowWidth, 1);
  windowHeight_ = std::max(windowHeight, 1);
  pixelWidth_ = std::max(pixelWidth, 1);
  pixelHeight_ = std::max(pixelHeight, 1);
}

void InputMapper::BeginFrame() {
  lookX_ = 0;
  lookY_ = 0;
}

void InputMapper::HandleEvent(const SDL_Event& event, bool takenByUi, engine::Input& input) {
  switch (event.type) {
    case SDL_KEYDOWN:
      if (!takenByUi && event.key.repeat == 0) Set(Device::Key, event.key.keysym.scancode, true, input);
      break;
    case SDL_KEYUP:
      Set(Device::Key, event.key.keysym.scancode, false, input);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      MoveMouse(event.button.x, event.button.y, input);
      // SDL's mouse copy of a finger: the finger's own events count.
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      const int button = event.button.button;
      if (event.type == SDL_MOUSEBUTTONUP) {
        lookButtons_.erase(button);
        Set(Device::Mouse, button, false, input);
      } else if (!takenByUi) {
        lookButtons_.insert(button);
        Set(Device::Mouse, button, true, input);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      MoveMouse(event.motion.x, event.motion.y, input);
      if (event.motion.which == SDL_TOUCH_MOUSEID || takenByUi || lookButtons_.empty()) break;
      // Mouse coordinates are the window's; the look counts the screen's pixels.
      lookX_ += static_cast<float>(event.motion.xrel) * static_cast<float>(pixelWidth_) /
                static_cast<float>(windowWidth_);
      lookY_ -= static_cast<float>(event.motion.yrel) * static_cast<float>(pixelHeight_) /
                static_cast<float>(windowHeight_);
      break;
    case SDL_FINGERDOWN:
      // A finger that came down on the UI is the UI's, and the game does not see it.
      if (!takenByUi) input.TouchDown(FingerOf(event.tfinger), FingerPixel(event.tfinger));
      break;
    case SDL_FINGERMOTION:
      input.TouchMove(FingerOf(event.tfinger), FingerPixel(event.tfinger));
      // A drag that began on the UI is the UI's; any other is the look pad.
      if (takenByUi) break;
      lookX_ += event.tfinger.dx * static_cast<float>(pixelWidth_);
      lookY_ -= event.tfinger.dy * static_cast<float>(pixelHeight_);
      break;
    case SDL_FINGERUP:
      input.TouchUp(FingerOf(event.tfinger));
      break;
    default:
      break;
  }
}

int InputMapper::FingerOf(const SDL_TouchFingerEvent& finger) { return static_cast<int>(finger.fingerId); }

// SDL gives fingers as fractions of the window from the top left; the game counts pixels from
// the bottom left.
engine::Vector2 InputMapper::FingerPixel(const SDL_TouchFingerEvent& finger) const {
  return {finger.x * static_cast<float>(pixelWidth_), (1 - finger.y) * static_cast<float>(pixelHeight_)};
}

void InputMapper::EndFrame(engine::Input& input) {
  const bool looking = lookX_ != 0 || lookY_ != 0;
  if (!looking && !looked_) return;
  input.SetAxis("Mouse X", lookX_ * kLookPerPixel + KeyAxis("Mouse X"));
  input.SetAxis("Mouse Y", lookY_ * kLookPerPixel + KeyAxis("Mouse Y"));
  looked_ = looking;
}

void InputMapper::ReleaseAll(engine::Input& input) {
  const std::vector<int> held(held_.begin(), held_.end());
  for (int source : held) {
    if (source >= kMouseSource) {
      Set(Device::Mouse, source - kMouseSource, false, input);
    } else {
      Set(Device::Key, source, false, input);
    }
  }
  lookButtons_.clear();
  std::vector<int> fingers;
  for (int i = 0; i < input.touchCount(); ++i) fingers.push_back(input.GetTouch(i).fingerId);
  for (int finger : fingers) input.TouchUp(finger);
}

bool InputMapper::wantsRelativeMouse() const { return lookButtons_.contains(SDL_BUTTON_RIGHT); }

int InputMapper::SourceOf(Device device, int code) { return device == Device::Mouse ? kMouseSource + code : code; }

void InputMapper::Set(Device device, int code, bool down, engine::Input& input) {
  const int source = SourceOf(device, code);
  if (down ? !held_.insert(source).second : held_.erase(source) == 0) return;
  for (const InputBinding& binding : kInputBindings) {
    if (binding.device != device || binding.code != code) continue;
    if (binding.value != 0) {
      WriteAxis(binding.name, input);
    } else {
      input.SetKey(binding.name, Holds(binding.name));
    }
  }
  if (device == Device::Key) {
    const std::string_view name = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    if (!name.empty()) input.SetKey(name, Holds(name));
  }
}

// A name stays held while any of its keys or buttons is (Fire1 on the mouse and on Ctrl).
bool InputMapper::Holds(std::string_view name) const {
  for (const InputBinding& binding : kInputBindings) {
    if (binding.value != 0 || binding.name != name) continue;
    if (held_.contains(SourceOf(binding.device, binding.code))) return true;
  }
  for (const int source : held_) {
    if (source < kMouseSource && SDL_GetScancodeName(static_cast<SDL_Scancode>(source)) == name) return true;
  }
  return false;
}

void InputMapper::WriteAxis(std::string_view axis, engine::Input& input) { input.SetAxis(axis, KeyAxis(axis)); }

// Two keys of one way push no further than one; opposite ways held together cancel out.
float InputMapper::KeyAxis(std::string_view axis) const {
  float up = 0;
  float down = 0;
  for (const InputBinding& binding : kInputBindings) {
    if (binding.name != axis || binding.value == 0) continue;
    if (!held_.contains(SourceOf(binding.device, binding.code))) continue;
    if (binding.value > 0) {
      up = std::max(up, binding.value);
    } else {
      down = std::min(down, binding.value);
    }
  }
  return up + down;
}

// The engine's screen points are pixels from the bottom left.
void InputMapper::MoveMouse(int x, int y, engine::Input& input) {
  const float px = static_cast<float>(x) * static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
  const float py = static_cast<float>(y) * static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
  input.SetMousePosition({px, static_cast<float>(pixelHeight_) - py});
}

}  // namespace window
