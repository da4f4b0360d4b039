/*
 * Implements how the UI controls take input, hold their values and report changes. Presses from
 * the window or a script first pass AcceptsInput, which walks the canvas groups from the control's
 * object upwards; value setters skip that check, so code can still change a locked control. A
 * control's look is worked out on demand from its pointer and selection flags. Setters store the
 * new value before they invoke the event, so a listener already reads the new state. The Describe
 * methods register the names that persistent listeners call.
 */
#include "platform/engine/Ui.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Rendering.h"

namespace engine {

namespace detail {
void WarnMissingListenerMethod(const Component& target, std::string_view method) {
  Log::Warning("UI event: " + target.GetClass().name() + " on " + target.gameObject().name() + " has no method " +
               std::string(method));
}
}  // namespace detail

// The string is what a persistent listener stores as its method name; if no method is found under
// it, Invoke logs a warning and skips that listener.
void Canvas::Describe(ClassBuilder<Canvas>& c) { c.Method("SetEnabled", &Canvas::SetEnabled); }

float Canvas::ScaleFor(int width, int height) {
  const float scale =
      std::min(static_cast<float>(width) / kReferenceWidth, static_cast<float>(height) / kReferenceHeight);
  // A screen with no area gives 1, which keeps ScreenToCanvas from dividing by zero. A 1920x720
  // screen gives min(1.5, 1) = 1.
  return scale > 0 ? scale : 1;
}

Vector2 Canvas::ScreenToCanvas(const Vector2& pixels) { return pixels / ScaleFor(Screen::width(), Screen::height()); }

Vector2 RectTransform::SizeIn(const Vector2& parentSize) const {
  // With anchors 0 and 1 across an 800-wide parent, a sizeDelta of -20 gives 780; with equal
  // anchors the parent's size drops out.
  return sizeDelta + Vector2::Scale(anchorMax - anchorMin, parentSize);
}

void Graphic::Describe(ClassBuilder<Graphic>& c) {
  c.Method("SetEnabled", &Graphic::SetEnabled);
  c.Method("SetAlpha", &Graphic::SetAlpha);
}

void Image::Describe(ClassBuilder<Image>& c) {
  c.Method("SetFillAmount", &Image::SetFillAmount);
  c.Method("SetSprite", &Image::SetSprite);
}

void Image::SetFillAmount(float amount) {
  if (std::isnan(amount)) return;
  fillAmount_ = mathf::Clamp01(amount);
}

void Text::Describe(ClassBuilder<Text>& c) { c.Method("SetText", &Text::SetText); }

// ---- Controls -------------------------------------------------------------------------------

void Selectable::Describe(ClassBuilder<Selectable>& c) {
  c.Method("SetEnabled", &Selectable::SetEnabled);
  c.Method("SetInteractable", &Selectable::SetInteractable);
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(gameObject()); }

// The order of the tests is the priority: disabled hides all else, and hover outranks selection.
// Leaving the control clears held_, so coming back with the pointer still down shows Highlighted,
// not Pressed.
SelectionState Selectable::currentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (held_ && hovered_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  if (selected_) return SelectionState::Selected;
  return SelectionState::Normal;
}

Graphic* Selectable::target() const {
  if (Graphic* chosen = targetGraphic.get()) return chosen;
  return gameObject().GetComponent<Graphic>();
}

Color Selectable::stateColor() const {
  if (transition != Transition::ColorTint) return Color::white();
  Color tint = colors.normalColor;
  switch (currentState()) {
    case SelectionState::Normal:
      break;
    case SelectionState::Highlighted:
      tint = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      tint = colors.pressedColor;
      break;
    case SelectionState::Selected:
      tint = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      tint = colors.disabledColor;
      break;
  }
  // A multiplier that is not finite counts as 1 and a negative one as 0. Clamping comes after
  // scaling, so the default disabled alpha of 0.5 times 2 is fully opaque.
  const float scale = std::isfinite(colors.colorMultiplier) ? std::max(colors.colorMultiplier, 0.f) : 1.f;
  return {mathf::Clamp01(tint.r * scale), mathf::Clamp01(tint.g * scale), mathf::Clamp01(tint.b * scale),
          mathf::Clamp01(tint.a * scale)};
}

std::string Selectable::stateSprite(const std::string& ownSprite) const {
  if (transition != Transition::SpriteSwap) return ownSprite;
  const std::string* swapped = nullptr;
  switch (currentState()) {
    case SelectionState::Normal:
      break;
    case SelectionState::Highlighted:
      swapped = &spriteState.highlightedSprite;
      break;
    case SelectionState::Pressed:
      swapped = &spriteState.pressedSprite;
      break;
    case SelectionState::Selected:
      swapped = &spriteState.selectedSprite;
      break;
    case SelectionState::Disabled:
      swapped = &spriteState.disabledSprite;
      break;
  }
  return swapped && !swapped->empty() ? *swapped : ownSprite;
}

namespace {
// By index and fetched again each time: a handler may add or remove components.
template <class Call>
void ForEachHoverHandler(GameObject& object, Call&& call) {
  // All handlers are gathered as handles before the first call: one added meanwhile waits for the
  // next event, one destroyed is skipped, and the loop ends if the object itself goes.
  const Handle<GameObject> alive(&object);
  std::vector<Handle<Component>> handlers;
  for (const auto& [component, handler] : object.ComponentsWith<PointerHoverHandler>()) {
    handlers.emplace_back(component);
  }
  for (const Handle<Component>& component : handlers) {
    if (!alive) return;
    if (Component* target = component.get()) {
      // Component and PointerHoverHandler are unrelated bases, so only a dynamic cast gets from
      // one to the other.
      if (auto* handler = dynamic_cast<PointerHoverHandler*>(target)) call(*handler);
    }
  }
}
}  // namespace

void SendPointerEnter(GameObject& object) {
  ForEachHoverHandler(object, [](PointerHoverHandler& handler) { handler.OnPointerEnter(); });
}

void SendPointerExit(GameObject& object) {
  ForEachHoverHandler(object, [](PointerHoverHandler& handler) { handler.OnPointerExit(); });
}

void Button::Describe(ClassBuilder<Button>& c) { c.Method("Press", &Button::Press); }

void Button::Press() {
  if (!AcceptsInput()) return;
  onClick.Invoke();
}

void Slider::Describe(ClassBuilder<Slider>& c) {
  c.Method("SetValue", &Slider::SetValue);
  c.Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
  c.Method("SetNormalizedValue", &Slider::SetNormalizedValue);
}

float Slider::normalizedValue() const { return mathf::InverseLerp(min_, max_, value_); }

float Slider::Fit(float value) const {
  float fitted = mathf::Clamp(value, min_, max_);
  if (wholeNumbers_) fitted = std::round(fitted);
  return fitted;
}

// Comparing after the fit means that with whole numbers a move from 3 to 3.4 stays 3 and notifies
// nobody. It also ends the recursion when a listener sets the same value again. NaN is dropped, as
// it would differ from every value.
void Slider::Apply(float value, bool notify) {
  if (std::isnan(value)) return;
  const float fitted = Fit(value);
  if (fitted == value_) return;
  value_ = fitted;
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetRange(float min, float max) {
  if (std::isnan(min) || std::isnan(max)) return;
  min_ = min;
  max_ = max < min ? min : max;
  // The stored value may now lie outside: 0.8 in a range cut to 0..0.5 becomes 0.5 and is
  // reported.
  Apply(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Apply(value_, true);
}

void Slider::SetValue(float value) { Apply(value, true); }
void Slider::SetValueWithoutNotify(float value) { Apply(value, false); }
void Slider::SetNormalizedValue(float fraction) {
  if (std::isnan(fraction)) return;
  // On a 0..10 range, 0.25 gives 2.5, which SetValue then rounds to 3 if whole numbers are on.
  SetValue(mathf::LerpUnclamped(min_, max_, mathf::Clamp01(fraction)));
}

void Toggle::Describe(ClassBuilder<Toggle>& c) {
  c.Method("SetIsOn", &Toggle::SetIsOn);
  c.Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
  c.Method("Press", &Toggle::Press);
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  onValueChanged.Invoke(isOn_);
}

void Toggle::Press() {
  if (!AcceptsInput()) return;
  SetIsOn(!isOn_);
}

void InputField::Describe(ClassBuilder<InputField>& c) {
  c.Method("SetText", &InputField::SetText);
  c.Method("SetTextWithoutNotify", &InputField::SetTextWithoutNotify);
  c.Method("EndEdit", &InputField::EndEdit);
}

std::string InputField::Limit(std::string text) const {
  if (characterLimit_ <= 0) return text;
  int characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // UTF-8 continuation bytes have 10 as their top bits and are not counted. With limit 2, "aéb"
    // is cut at index 3, where the third character starts, so both bytes of "é" stay.
    const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (startsCharacter && ++characters > characterLimit_) {
      text.resize(i);
      break;
    }
  }
  return text;
}

void InputField::SetText(std::string text) {
  std::string limited = Limit(std::move(text));
  // Text typed past the limit is cut back to what is already there, so it raises no event.
  if (limited == text_) return;
  text_ = std::move(limited);
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) { text_ = Limit(std::move(text)); }

void InputField::EndEdit() {
  if (!AcceptsInput()) return;
  // Reports the text even if it did not change during the edit.
  onEndEdit.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
  // A negative limit becomes 0, which Limit treats as none.
  characterLimit_ = limit < 0 ? 0 : limit;
  text_ = Limit(std::move(text_));
}

// ---- Groups ---------------------------------------------------------------------------------

void CanvasGroup::Describe(ClassBuilder<CanvasGroup>& c) {
  c.Method("SetEnabled", &CanvasGroup::SetEnabled);
  c.Method("SetAlpha", &CanvasGroup::SetAlpha);
  c.Method("SetInteractable", &CanvasGroup::SetInteractable);
  c.Method("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}

namespace {
// Visits the enabled groups from the object upwards; the visitor returns false to stop.
template <class Visit>
void ForEachGroupUpwards(const GameObject& object, Visit&& visit) {
  for (const Transform* at = &object.transform(); at; at = at->parent()) {
    bool stop = false;
    for (const CanvasGroup* group : at->gameObject().GetComponents<CanvasGroup>()) {
      // A disabled group neither takes part nor stops the climb, even if it ignores its parents.
      if (!group->enabled()) continue;
      if (!visit(*group)) return;
      // Only noted here, so the other groups on the same object still count whatever their order;
      // the climb ends after them.
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  float alpha = 1;
  ForEachGroupUpwards(object, [&](const CanvasGroup& group) {
    // Nested groups at 0.5 and 0.5 give 0.25; with no group the result is 1.
    alpha *= group.alpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  bool allowed = true;
  ForEachGroupUpwards(object, [&](const CanvasGroup& group) {
    // The first locked group settles the answer and ends the walk. Locked groups above one that
    // ignores its parents are not reached.
    allowed = group.interactable;
    return allowed;
  });
  return allowed;
}

}  // namespace engine
