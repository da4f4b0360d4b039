#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Ui.h"
#include "platform/engine/Value.h"
#include "platform/touchinput/VirtualButton.h"

// Scene content shared by the menu, the station and the city's menus: animation clips as an
// editor would make them, a show-and-hide switch for buttons, and builders for panels and
// controls.
class MessageDialog;

namespace scenes {

// Plays an animator's clips: a trigger starts its clip, which may fade a graphic over its length
// and ends with an animation event. A new trigger cuts the running clip short, so its event
// never comes. Runs on scaled time, like the animator.
class AnimatorClips : public engine::Component {
  KORVIN_COMPONENT(AnimatorClips, engine::Component)

  struct Clip {
    std::string trigger;
    float seconds = 0.5f;
    std::string endEvent;         // none when empty
    std::optional<float> fadeTo;  // the graphic's alpha at the end
  };

  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::Graphic> fade;
  std::vector<Clip> clips;

  void Update() override;

  // The clip playing now, empty between clips.
  std::string playing() const;

 private:
  int current_ = -1;
  float elapsed_ = 0;
  float fadeFrom_ = 0;
};

// Shows or hides an object from a button.
class ObjectSwitch : public engine::Component {
  KORVIN_COMPONENT(ObjectSwitch, engine::Component)
  static void Describe(engine::ClassBuilder<ObjectSwitch>& c);

  engine::Handle<engine::GameObject> target;

  void Show();
  void Hide();
};

namespace menukit {

// An animator on object with the clips that play it; returns the animator its triggers go to.
engine::Animator& AnimatedWith(engine::GameObject& object, std::vector<AnimatorClips::Clip> clips);

// The backing colour of most dialogs.
inline constexpr engine::Color kDialogBack{0.08f, 0.1f, 0.16f, 0.95f};

// A rectangle under a UI parent.
engine::GameObject& Panel(engine::Scene& scene, std::string name, engine::Transform& parent,
                          const engine::Vector2& anchor, const engine::Vector2& offset, const engine::Vector2& size);
// A rectangle stretched over the whole of its UI parent.
engine::GameObject& FullScreen(engine::Scene& scene, std::string name, engine::Transform& parent);
engine::Image& Picture(engine::GameObject& object, std::string sprite, const engine::Color& color);
// A dialog's box: a rectangle in the middle of its parent, on the dialogs' backing picture.
engine::GameObject& DialogBox(engine::Scene& scene, std::string name, engine::Transform& parent,
                              const engine::Vector2& size, const engine::Color& back = kDialogBack);
// The message toast near the top of its parent, its top edge `top` units below the parent's: the
// toast and its animator, which the first message wakes. The scene adds what plays the animator's
// clips and the toast's sound, then ToastMessage adds the hidden line the messages are written on.
inline constexpr engine::Vector2 kToastSize{780, 96};
MessageDialog& ToastBox(engine::Scene& scene, engine::Transform& parent, float top = 90);
void ToastMessage(engine::Scene& scene, MessageDialog& toast);
// A captioned button; with a target, a press calls its method by name (with the argument, if any).
engine::Button& TextButton(engine::Scene& scene, std::string name, engine::Transform& parent, const std::string& caption,
                           const engine::Vector2& anchor, const engine::Vector2& offset,
                           engine::Component* target = nullptr, std::string method = {},
                           std::optional<engine::Value> argument = std::nullopt);
// A captioned touch control that holds a key, or pushes an axis to a value, while it is pressed.
touchinput::VirtualButton& HoldButton(engine::Scene& scene, std::string name, engine::Transform& parent,
                                      const std::string& caption, const engine::Vector2& anchor,
                                      const engine::Vector2& offset);
// Adds another by-name listener to a button.
void Wire(engine::Button& button, engine::Component& target, std::string method,
          std::optional<engine::Value> argument = std::nullopt);
// A slider over a range; its changes call the target's method by name.
engine::Slider& LabelledSlider(engine::Scene& scene, std::string name, engine::Transform& parent,
                               const std::string& caption, const engine::Vector2& offset, float min, float max,
                               engine::Component& target, std::string method);
// A switch that shows or hides the target from a button press.
ObjectSwitch& SwitchFor(engine::GameObject& holder, engine::GameObject& target);

}  // namespace menukit

}  // namespace scenes
