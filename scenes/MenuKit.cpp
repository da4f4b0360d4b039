/*
 * Builds UI objects in code and gives them their behaviour: a builder creates an object under a
 * parent, adds its components and returns what the caller goes on configuring. Buttons and sliders
 * reach their targets through persistent listeners that hold a method name, which is why
 * ObjectSwitch describes its methods by name. AnimatorClips turns an animator's triggers into
 * timed clips and fires each finished clip's event back through the animator. A toast takes two
 * calls, ToastBox first and then ToastMessage with the dialog it returned.
 */
#include "scenes/MenuKit.h"

#include <utility>

#include "core/hud/MessageDialog.h"
#include "platform/engine/Engine.h"
#include "scenes/SceneKit.h"

namespace scenes {

// Advances the running clip first and looks for triggers second, so a clip started here first
// moves on the next update. With a 0.5 second clip and 0.25 second frames, the end event comes on
// the second update after the start.
void AnimatorClips::Update() {
  engine::Animator* anim = animator.get();
  if (!anim || !anim->isActiveAndEnabled()) return;
  if (current_ >= 0 && static_cast<std::size_t>(current_) < clips.size()) {
    // A copy, so the event name stays valid even if a handler changes the clip list while
    // FireEvent runs.
    const Clip clip = clips[static_cast<std::size_t>(current_)];
    elapsed_ += engine().time().deltaTime;
    // A clip without length counts as finished at once, which also avoids a division by zero. The
    // clamp keeps a long frame from fading past the target.
    const float progress = clip.seconds > 0 ? engine::mathf::Clamp01(elapsed_ / clip.seconds) : 1.f;
    if (engine::Graphic* graphic = fade.get(); graphic && clip.fadeTo) {
      graphic->SetAlpha(engine::mathf::Lerp(fadeFrom_, *clip.fadeTo, progress));
    }
    if (progress >= 1) {
      // Cleared before the event fires, so a handler that asks playing() finds no clip running.
      current_ = -1;
      if (!clip.endEvent.empty()) anim->FireEvent(clip.endEvent);
      // A handler may have switched the animator off; its triggers are then not consumed in this
      // update.
      if (!anim->isActiveAndEnabled()) return;
    }
  }
  // Triggers set by the event's handlers start their clip in the same frame.
  for (std::size_t i = 0; i < clips.size(); ++i) {
    // The loop goes on after a match: if several triggers are set in one frame, each is consumed
    // and the last one in the list stays current.
    if (!anim->ConsumeTrigger(clips[i].trigger)) continue;
    anim->Play(clips[i].trigger);
    current_ = static_cast<int>(i);
    elapsed_ = 0;
    const engine::Graphic* graphic = fade.get();
    // The fade starts from the alpha the graphic has now, so cutting a clip short causes no jump:
    // from 0.2 towards 1, half way gives 0.6.
    fadeFrom_ = graphic ? graphic->alpha() : 0;
  }
}

// The range check covers both the -1 of no clip and a list that became shorter while a clip ran.
std::string AnimatorClips::playing() const {
  if (current_ < 0 || static_cast<std::size_t>(current_) >= clips.size()) return {};
  return clips[static_cast<std::size_t>(current_)].trigger;
}

void ObjectSwitch::Describe(engine::ClassBuilder<ObjectSwitch>& c) {
  c.Method("Show", &ObjectSwitch::Show);
  c.Method("Hide", &ObjectSwitch::Hide);
}

void ObjectSwitch::Show() {
  if (engine::GameObject* shown = target.get()) shown->SetActive(true);
}

void ObjectSwitch::Hide() {
  if (engine::GameObject* shown = target.get()) shown->SetActive(false);
}

namespace menukit {

// The player's fade is left unset here, so a caller whose clips use fadeTo must set the graphic on
// the AnimatorClips component.
engine::Animator& AnimatedWith(engine::GameObject& object, std::vector<AnimatorClips::Clip> clips) {
  auto& animator = object.AddComponent<engine::Animator>();
  auto& player = object.AddComponent<AnimatorClips>();
  player.animator = animator;
  player.clips = std::move(clips);
  return animator;
}

engine::GameObject& Panel(engine::Scene& scene, std::string name, engine::Transform& parent,
                          const engine::Vector2& anchor, const engine::Vector2& offset, const engine::Vector2& size) {
  return kit::AnchoredRect(scene, std::move(name), &parent, anchor, offset, size);
}

// Anchors in opposite corners tie the rectangle to its parent's size, and a zero sizeDelta then
// leaves no margin.
engine::GameObject& FullScreen(engine::Scene& scene, std::string name, engine::Transform& parent) {
  engine::GameObject& object = scene.CreateObject(std::move(name), &parent);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  return object;
}

engine::Image& Picture(engine::GameObject& object, std::string sprite, const engine::Color& color) {
  auto& image = object.AddComponent<engine::Image>();
  image.SetSprite(std::move(sprite));
  image.color = color;
  return image;
}

engine::GameObject& DialogBox(engine::Scene& scene, std::string name, engine::Transform& parent,
                              const engine::Vector2& size, const engine::Color& back) {
  engine::GameObject& box = Panel(scene, std::move(name), parent, {0.5f, 0.5f}, {0, 0}, size);
  Picture(box, "DialogBack", back);
  return box;
}

// top is a distance downwards, so it is negated for the offset: the default 90 becomes -90 from
// the parent's top edge.
MessageDialog& ToastBox(engine::Scene& scene, engine::Transform& parent, float top) {
  engine::GameObject& object = Panel(scene, "MessageDialog", parent, {0.5f, 1}, {0, -top}, kToastSize);
  auto& toast = object.AddComponent<MessageDialog>();
  auto& animator = object.AddComponent<engine::Animator>();
  animator.SetEnabled(false);  // the first message wakes it
  toast.anim = animator;
  toast.openClip = "MessageOpen";
  toast.closeClip = "MessageClose";
  return toast;
}

// Meant to run once per toast: another call would add a second Bg child and point the toast's
// message and bg at it.
void ToastMessage(engine::Scene& scene, MessageDialog& toast) {
  engine::GameObject& bg = Panel(scene, "Bg", toast.transform(), {0.5f, 0.5f}, {0, 0}, kToastSize);
  Picture(bg, "MessageBack", {0, 0, 0, 0.7f});
  engine::Text& line = kit::Label(scene, "Message", bg.transform(), "", {0.5f, 0.5f}, {0, 0}, 28);
  // As wide as the box, so a message breaks only where the box is full.
  if (auto* rect = line.gameObject().GetComponent<engine::RectTransform>()) {
    // Keeps the text off the box's edges: 780 by 96 becomes 740 by 88.
    rect->sizeDelta = kToastSize - engine::Vector2{40, 8};
  }
  toast.message = line;
  bg.SetActive(false);
  toast.bg = bg;
}

// The two listener forms keep "no argument" apart from an argument that happens to hold an empty
// value.
void Wire(engine::Button& button, engine::Component& target, std::string method, std::optional<engine::Value> argument) {
  engine::Handle<engine::Component> receiver(&target);
  if (argument) {
    button.onClick.AddPersistentListener(receiver, std::move(method), std::move(*argument));
  } else {
    button.onClick.AddPersistentListener(receiver, std::move(method));
  }
}

// Without a target the button comes back unwired and method and argument are ignored; listeners
// can be added later with Wire.
engine::Button& TextButton(engine::Scene& scene, std::string name, engine::Transform& parent, const std::string& caption,
                           const engine::Vector2& anchor, const engine::Vector2& offset, engine::Component* target,
                           std::string method, std::optional<engine::Value> argument) {
  engine::GameObject& object = Panel(scene, std::move(name), parent, anchor, offset, {220, 64});
  Picture(object, "Button", {0.95f, 0.75f, 0.1f, 1});
  kit::Label(scene, "Caption", object.transform(), caption, {0.5f, 0.5f}, {0, 0}, 26);
  auto& button = object.AddComponent<engine::Button>();
  if (target) Wire(button, *target, std::move(method), std::move(argument));
  return button;
}

touchinput::VirtualButton& HoldButton(engine::Scene& scene, std::string name, engine::Transform& parent,
                                      const std::string& caption, const engine::Vector2& anchor,
                                      const engine::Vector2& offset) {
  engine::GameObject& object = Panel(scene, std::move(name), parent, anchor, offset, {200, 64});
  Picture(object, "Button", {0.3f, 0.35f, 0.45f, 0.85f});
  kit::Label(scene, "Caption", object.transform(), caption, {0.5f, 0.5f}, {0, 0}, 24);
  return object.AddComponent<touchinput::VirtualButton>();
}

engine::Slider& LabelledSlider(engine::Scene& scene, std::string name, engine::Transform& parent,
                               const std::string& caption, const engine::Vector2& offset, float min, float max,
                               engine::Component& target, std::string method) {
  engine::GameObject& object = Panel(scene, std::move(name), parent, {0.5f, 0.5f}, offset, {420, 40});
  kit::Label(scene, "Caption", object.transform(), caption, {0, 0.5f}, {-200, 0}, 24);
  auto& slider = object.AddComponent<engine::Slider>();
  // Set before the listener is added, so a value change caused by the new range does not call the
  // target.
  slider.SetRange(min, max);
  slider.onValueChanged.AddPersistentListener(engine::Handle<engine::Component>(&target), std::move(method));
  return slider;
}

// The switch sits on holder, so it can stay reachable while target is hidden. One holder can carry
// several switches, since each call adds a new one.
ObjectSwitch& SwitchFor(engine::GameObject& holder, engine::GameObject& target) {
  auto& toggle = holder.AddComponent<ObjectSwitch>();
  toggle.target = target;
  return toggle;
}

}  // namespace menukit

}  // namespace scenes
