#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Value.h"

// The state of the user interface: canvases, rectangles, labels, images and controls. The game
// writes it, the window draws it and feeds presses back through the controls' methods.
namespace engine {

using ListenerId = std::uint64_t;

namespace detail {
// The event's own argument as a call-by-name argument; nothing when it has no such form.
inline Value EventArgumentValue(bool value) { return Value{std::in_place_type<bool>, value}; }
inline Value EventArgumentValue(int value) { return Value{std::in_place_type<int>, value}; }
inline Value EventArgumentValue(float value) { return Value{std::in_place_type<float>, value}; }
inline Value EventArgumentValue(const std::string& value) { return Value{std::in_place_type<std::string>, value}; }
template <class... Args>
Value EventArgumentValue(const Args&...) {
  return Value{};
}
void WarnMissingListenerMethod(const Component& target, std::string_view method);
}  // namespace detail

// A control's event. Two kinds of listener:
//  - persistent ones, wired by the scene content: a target component, a method name and an
//    optional fixed argument, called by name. Without a fixed argument a one-argument event passes
//    its own argument. They outlive RemoveAllListeners; a destroyed target is skipped.
//  - runtime ones, added by code, each removable by the id AddListener gave.
// Invoke calls persistent listeners first, then runtime ones, over a snapshot of both lists taken
// when it starts: listeners may add or remove listeners (themselves included) while it runs, and
// the change takes effect from the next Invoke.
template <class... Args>
class UiEvent {
 public:
  using Callback = std::function<void(Args...)>;

  struct PersistentListener {
    Handle<Component> target;
    std::string method;
    std::optional<Value> argument;  // empty: pass the event's own argument
  };

  void AddPersistentListener(Handle<Component> target, std::string method) {
    Edit([&](Lists& lists) { lists.persistent.push_back({std::move(target), std::move(method), std::nullopt}); });
  }
  void AddPersistentListener(Handle<Component> target, std::string method, Value argument) {
    Edit([&](Lists& lists) {
      lists.persistent.push_back({std::move(target), std::move(method), std::move(argument)});
    });
  }
  // Content editing only; out-of-range indices are ignored.
  void RemovePersistentListener(int index) {
    if (index < 0 || index >= persistentListenerCount()) return;
    Edit([&](Lists& lists) { lists.persistent.erase(lists.persistent.begin() + index); });
  }
  int persistentListenerCount() const { return lists_ ? static_cast<int>(lists_->persistent.size()) : 0; }
  std::vector<PersistentListener> persistentListeners() const {
    return lists_ ? lists_->persistent : std::vector<PersistentListener>{};
  }

  // An empty function is not added and gets id 0, which removes nothing.
  ListenerId AddListener(Callback callback) {
    if (!callback) return 0;
    const ListenerId id = ++lastId_;
    Edit([&](Lists& lists) { lists.runtime.push_back({id, std::move(callback)}); });
    return id;
  }
  // False when no runtime listener has that id (already removed, or never added).
  bool RemoveListener(ListenerId id) {
    if (!lists_) return false;
    bool found = false;
    for (const RuntimeListener& listener : lists_->runtime) found = found || listener.id == id;
    if (!found) return false;
    Edit([&](Lists& lists) {
      std::erase_if(lists.runtime, [id](const RuntimeListener& listener) { return listener.id == id; });
    });
    return true;
  }
  // Only the runtime listeners: what the scene content wired stays.
  void RemoveAllListeners() {
    if (!lists_ || lists_->runtime.empty()) return;
    Edit([](Lists& lists) { lists.runtime.clear(); });
  }
  int runtimeListenerCount() const { return lists_ ? static_cast<int>(lists_->runtime.size()) : 0; }

  void Invoke(Args... args) const {
    const std::shared_ptr<const Lists> snapshot = lists_;  // keeps this list alive whatever listeners change
    if (!snapshot) return;
    for (const PersistentListener& listener : snapshot->persistent) {
      Component* target = listener.target.get();
      if (!target) continue;
      if (!target->GetClass().FindMethod(listener.method)) {
        detail::WarnMissingListenerMethod(*target, listener.method);
        continue;
      }
      target->CallMethod(listener.method,
                         listener.argument ? *listener.argument : detail::EventArgumentValue(args...));
    }
    for (const RuntimeListener& listener : snapshot->runtime) listener.callback(args...);
  }

 private:
  struct RuntimeListener {
    ListenerId id;
    Callback callback;
  };
  struct Lists {
    std::vector<PersistentListener> persistent;
    std::vector<RuntimeListener> runtime;
  };

  // Copy on write, so a running Invoke keeps iterating its own snapshot.
  template <class F>
  void Edit(F&& change) {
    auto next = lists_ ? std::make_shared<Lists>(*lists_) : std::make_shared<Lists>();
    change(*next);
    lists_ = std::move(next);
  }

  std::shared_ptr<const Lists> lists_;
  ListenerId lastId_ = 0;
};

// A root of drawn UI. Higher sort orders draw on top. Canvases are laid out in canvas units for
// a screen of the reference size and scaled as a whole to fit the real one.
class Canvas : public Component {
  KORVIN_COMPONENT(Canvas, Component)
  static void Describe(ClassBuilder<Canvas>& c);

  static constexpr float kReferenceWidth = 1280;
  static constexpr float kReferenceHeight = 720;

  int sortOrder = 0;

  // Pixels per canvas unit on a screen of that size: the smaller of the two axis ratios, so the
  // reference rectangle always fits whole.
  static float ScaleFor(int width, int height);
  // A screen point in pixels from the bottom left as canvas units from the same corner, on the
  // running engine's screen.
  static Vector2 ScreenToCanvas(const Vector2& pixels);
};

// The 2D layout of a UI object, kept beside its Transform. Anchors and pivot are fractions of
// the parent rectangle and of this one.
class RectTransform : public Component {
  KORVIN_COMPONENT(RectTransform, Component)

  Vector2 anchoredPosition = Vector2::zero();
  Vector2 sizeDelta = {100, 100};
  Vector2 anchorMin = {0.5f, 0.5f};
  Vector2 anchorMax = {0.5f, 0.5f};
  Vector2 pivot = {0.5f, 0.5f};

  // The size this rectangle takes inside a parent of the given size.
  Vector2 SizeIn(const Vector2& parentSize) const;
};

// Shared by everything drawn: a tint and whether it catches pointer presses.
class Graphic : public Component {
  KORVIN_COMPONENT(Graphic, Component)
  static void Describe(ClassBuilder<Graphic>& c);

  Color color = Color::white();
  bool raycastTarget = true;

  float alpha() const { return color.a; }
  void SetAlpha(float alpha) { color.a = alpha; }
};

class Image : public Graphic {
  KORVIN_COMPONENT(Image, Graphic)
  static void Describe(ClassBuilder<Image>& c);

  std::string sprite;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  void SetSprite(std::string name) { sprite = std::move(name); }

 private:
  float fillAmount_ = 1;
};

struct RenderTexture;

// Shows what a camera drew into its target texture, stretched over its rectangle and tinted by
// its colour; nothing while it has no texture.
class RawImage : public Graphic {
  KORVIN_COMPONENT(RawImage, Graphic)

  std::shared_ptr<RenderTexture> texture;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// A label. The text is kept exactly as set, rich-text tags included; the window interprets them.
class Text : public Graphic {
  KORVIN_COMPONENT(Text, Graphic)
  static void Describe(ClassBuilder<Text>& c);

  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;

  void SetText(std::string value) { text = std::move(value); }
};

// The colours a control's target graphic is tinted with in each of its states.
struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;  // scales the state's colour, alpha included, clamped to 0..1 when drawn
  float fadeDuration = 0.1f;

  bool operator==(const ColorBlock&) const = default;
};

// The sprites a control's target image shows in its states; an empty name keeps the image's own.
struct SpriteState {
  std::string highlightedSprite;
  std::string pressedSprite;
  std::string selectedSprite;
  std::string disabledSprite;

  bool operator==(const SpriteState&) const = default;
};

// How a control shows its state on its target graphic.
enum class Transition { None, ColorTint, SpriteSwap };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// A component told when the pointer comes over its object and when it leaves it.
class PointerHoverHandler {
 public:
  virtual ~PointerHoverHandler() = default;
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}
};

// Tells every hover handler of the object (controls included) that the pointer entered or left
// it. The window calls these as the pointer moves; tests and scripts may too.
void SendPointerEnter(GameObject& object);
void SendPointerExit(GameObject& object);

// A UI control. Interactable when its own flag and every canvas group above it allow it. Its
// state (normal, highlighted under the pointer, pressed, selected, disabled) shows on its target
// graphic through its colour block or its sprite states.
class Selectable : public Component, public PointerHoverHandler {
  KORVIN_COMPONENT(Selectable, Component)
  static void Describe(ClassBuilder<Selectable>& c);

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  Handle<Graphic> targetGraphic;  // none: the first graphic on the control's own object

  void SetInteractable(bool value) { interactable = value; }
  bool IsInteractable() const;
  // Active, enabled and interactable: what a press needs to go through.
  bool AcceptsInput() const { return isActiveAndEnabled() && IsInteractable(); }

  void OnPointerEnter() override { hovered_ = true; }
  void OnPointerExit() override {
    hovered_ = false;
    held_ = false;
  }
  // The pointer went down on the control and came up again (anywhere). Controls that act while
  // they are held (touch controls standing for keys) add to these.
  virtual void OnPointerDown() { held_ = true; }
  virtual void OnPointerUp() { held_ = false; }
  void Select() { selected_ = true; }
  void Deselect() { selected_ = false; }

  SelectionState currentState() const;
  bool isHovered() const { return hovered_; }
  // The graphic the state shows on.
  Graphic* target() const;
  // The tint of the current state times the multiplier, under ColorTint; white otherwise.
  Color stateColor() const;
  // The sprite of the current state under SpriteSwap, else the given one.
  std::string stateSprite(const std::string& ownSprite) const;

 private:
  bool hovered_ = false;
  bool held_ = false;
  bool selected_ = false;
};

class Button : public Selectable {
  KORVIN_COMPONENT(Button, Selectable)
  static void Describe(ClassBuilder<Button>& c);

  UiEvent<> onClick;

  // A click from the window or a script; ignored unless the button accepts input.
  void Press();
};

class Slider : public Selectable {
  KORVIN_COMPONENT(Slider, Selectable)
  static void Describe(ClassBuilder<Slider>& c);

  UiEvent<float> onValueChanged;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  float value() const { return value_; }
  // The value as a fraction of the range; 0 for an empty range.
  float normalizedValue() const;

  // The range and rounding re-fit the value, notifying if that changes it. A max below the min is
  // raised to it.
  void SetRange(float min, float max);
  void SetWholeNumbers(bool whole);
  // Clamped to the range (and rounded for whole numbers); notifies only on an actual change.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  void SetNormalizedValue(float fraction);

 private:
  float Fit(float value) const;
  void Apply(float value, bool notify);
  float min_ = 0;
  float max_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
};

class Toggle : public Selectable {
  KORVIN_COMPONENT(Toggle, Selectable)
  static void Describe(ClassBuilder<Toggle>& c);

  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Notifies only on an actual change.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  // A click: flips the state when the toggle accepts input.
  void Press();

 private:
  bool isOn_ = false;
};

class InputField : public Selectable {
  KORVIN_COMPONENT(InputField, Selectable)
  static void Describe(ClassBuilder<InputField>& c);

  UiEvent<std::string> onValueChanged;
  UiEvent<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  // Cut to the character limit (whole UTF-8 characters); notifies only on an actual change.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  // The player finished typing (enter, or focus lost): reports the text when accepting input.
  void EndEdit();

  // Characters, not bytes; 0 means no limit. Lowering it cuts the current text without notifying.
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);

 private:
  std::string Limit(std::string text) const;
  std::string text_;
  int characterLimit_ = 0;
};

// Fades and locks a whole UI subtree.
class CanvasGroup : public Component {
  KORVIN_COMPONENT(CanvasGroup, Component)
  static void Describe(ClassBuilder<CanvasGroup>& c);

  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  float alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = mathf::Clamp01(alpha); }
  void SetInteractable(bool value) { interactable = value; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

  // The product of the alphas of the enabled groups on the object and its ancestors, up to and
  // including the first that ignores its parents.
  static float EffectiveAlpha(const GameObject& object);
  // False when an enabled group on the object or above it is not interactable.
  static bool AllowsInteraction(const GameObject& object);

 private:
  float alpha_ = 1;
};

}  // namespace engine
