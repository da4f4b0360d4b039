/*
 * Builds a drop-down's open list out of ordinary scene objects, and places children in a row or
 * column. Changing the options closes the list first, because its rows are made from the options
 * as they stood when it opened. Both value setters go through Apply, and a click on a row comes
 * back through SetValue, so one clamping step covers them. The list_ handle alone decides whether
 * the drop-down counts as open. The layout remembers nothing between runs and works each position
 * out again from the children's sizes.
 */
#include "platform/engine/UiWidgets.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace engine {

void Dropdown::Describe(ClassBuilder<Dropdown>& c) {
  c.Method("Press", &Dropdown::Press);
  c.Method("Show", &Dropdown::Show);
  c.Method("Hide", &Dropdown::Hide);
  c.Method("SetValue", &Dropdown::SetValue);
  c.Method("RefreshShownValue", &Dropdown::RefreshShownValue);
}

void Dropdown::ClearOptions() {
  Hide();
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  Hide();
  for (const std::string& text : texts) options_.push_back({text, {}});
  RefreshShownValue();
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
  Hide();
  options_ = std::move(options);
  // Value 4 with three new options falls back to 0, while value 2 stays although it may now name
  // another option. onValueChanged is not invoked here.
  if (value_ >= static_cast<int>(options_.size())) value_ = 0;
  RefreshShownValue();
}

void Dropdown::Apply(int index, bool notify) {
  const int last = static_cast<int>(options_.size()) - 1;
  // An empty list gives last = -1, and std::clamp is undefined when its bounds are reversed, hence
  // the separate case. With three options, 7 becomes 2 and -1 becomes 0.
  const int fitted = last < 0 ? 0 : std::clamp(index, 0, last);
  if (fitted == value_) {
    RefreshShownValue();
    return;
  }
  // Value and caption are up to date before listeners run, so a listener that reads value() sees
  // the new one.
  value_ = fitted;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int index) { Apply(index, true); }
void Dropdown::SetValueWithoutNotify(int index) { Apply(index, false); }

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.get()) {
    // Without options value_ is 0, which fails the test, so the caption is emptied instead of
    // indexing an empty vector.
    caption->SetText(value_ < static_cast<int>(options_.size()) ? options_[static_cast<std::size_t>(value_)].text
                                                                : std::string());
  }
}

void Dropdown::Press() {
  if (!AcceptsInput()) return;
  if (expanded()) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::Show() {
  // Opening twice would overwrite list_ and leave the first list with nothing to close it.
  if (expanded() || options_.empty() || !isActiveAndEnabled()) return;
  Scene& scene = gameObject().scene();
  const auto* own = gameObject().GetComponent<RectTransform>();
  const Vector2 size = own ? own->sizeDelta : Vector2{160, itemHeight};
  GameObject& list = scene.CreateObject("Dropdown List", &transform());
  auto& frame = list.AddComponent<RectTransform>();
  frame.anchorMin = frame.anchorMax = {0.5f, 0};
  frame.pivot = {0.5f, 1};
  frame.sizeDelta = {size.x, itemHeight * static_cast<float>(options_.size())};
  list.AddComponent<Image>().color = {0.1f, 0.11f, 0.14f, 0.96f};
  list_ = list;
  items_.clear();
  for (std::size_t i = 0; i < options_.size(); ++i) {
    GameObject& row = scene.CreateObject("Item " + std::to_string(i) + ": " + options_[i].text, &list.transform());
    auto& rect = row.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    rect.sizeDelta = {size.x, itemHeight};
    // Rows hang from the top edge: at the default height of 40, row 2 sits at -80.
    rect.anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
    auto& back = row.AddComponent<Image>();
    back.color = static_cast<int>(i) == value_ ? Color{0.3f, 0.34f, 0.42f, 1} : Color{0.18f, 0.2f, 0.25f, 1};
    auto& button = row.AddComponent<Button>();
    // The listener can outlast this call, so it holds a handle it can test, and a copy of the
    // index.
    const Handle<Dropdown> self(this);
    const int index = static_cast<int>(i);
    button.onClick.AddListener([self, index] {
      if (Dropdown* dropdown = self.get()) {
        dropdown->SetValue(index);
        dropdown->Hide();
      }
    });
    GameObject& label = scene.CreateObject("Item Label", &row.transform());
    auto& labelRect = label.AddComponent<RectTransform>();
    labelRect.anchorMin = {0, 0};
    labelRect.anchorMax = {1, 1};
    labelRect.sizeDelta = {-16, 0};
    auto& text = label.AddComponent<Text>();
    text.text = options_[i].text;
    text.fontSize = static_cast<int>(itemHeight * 0.55f);
    text.alignment = TextAnchor::MiddleLeft;
    // Lets a press on the text reach the button behind it.
    text.raycastTarget = false;
    items_.emplace_back(button);
  }
}

void Dropdown::Hide() {
  if (GameObject* list = list_.get()) engine().Destroy(*list);
  // Reset at once, so expanded() is false as soon as Hide returns.
  list_.Reset();
  items_.clear();
}

Button* Dropdown::ItemButton(int index) const {
  if (!expanded() || index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

void LayoutGroup::Describe(ClassBuilder<LayoutGroup>& c) { c.Method("SetLayout", &LayoutGroup::SetLayout); }

void LayoutGroup::SetLayout() {
  // Running offset of the next child. With left padding 10, spacing 5 and widths 50 and 30, the
  // children land at 10 and 65, and a third would start at 100. Skipped children add neither size
  // nor spacing.
  float along = axis == Axis::Horizontal ? paddingLeft : paddingTop;
  for (Transform* child : transform().children()) {
    GameObject& object = child->gameObject();
    if (!object.activeSelf()) continue;
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect) continue;
    rect->anchorMin = rect->anchorMax = {0, 1};
    rect->pivot = {0, 1};
    if (axis == Axis::Horizontal) {
      rect->anchoredPosition = {along, -paddingTop};
      along += rect->sizeDelta.x + spacing;
    } else {
      rect->anchoredPosition = {paddingLeft, -along};
      along += rect->sizeDelta.y + spacing;
    }
  }
}

}  // namespace engine
