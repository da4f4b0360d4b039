#pragma once

#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

// Composite controls built from the plain ones: a drop-down list and a layout group.
namespace engine {

// A control that shows its chosen option and, when pressed, a list of every option under it.
// The list is made of plain buttons under a child named "Dropdown List", so the window draws and
// presses it like any other UI; choosing one sets the value and closes the list.
class Dropdown : public Selectable {
  KORVIN_COMPONENT(Dropdown, Selectable)
  static void Describe(ClassBuilder<Dropdown>& c);

  struct OptionData {
    std::string text;
    std::string image;
  };

  Handle<Text> captionText;  // shows the chosen option's text
  float itemHeight = 40;      // of each row of the open list
  UiEvent<int> onValueChanged;

  const std::vector<OptionData>& options() const { return options_; }
  int value() const { return value_; }

  void ClearOptions();
  void AddOptions(const std::vector<std::string>& texts);
  // Replaces the options; the value is kept where it still names one, else 0.
  void SetOptions(std::vector<OptionData> options);
  // Clamped into the options; notifies only on an actual change. Without options it stays 0.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  void RefreshShownValue();

  // A click: opens the list, or closes it when open.
  void Press();
  void Show();
  void Hide();
  bool expanded() const { return static_cast<bool>(list_); }
  // The open list's row of an option; none when closed or out of range.
  Button* ItemButton(int index) const;

  void OnDisable() override { Hide(); }

 private:
  void Apply(int index, bool notify);
  std::vector<OptionData> options_;
  int value_ = 0;
  Handle<GameObject> list_;
  std::vector<Handle<Button>> items_;
};

// Places the active children of its object in a row or a column, each at its own size, with a
// spacing between them and padding inside the edges: a child that is hidden gives up its place
// and the ones after it close up. Placement runs every late update and on demand.
class LayoutGroup : public Component {
  KORVIN_COMPONENT(LayoutGroup, Component)
  static void Describe(ClassBuilder<LayoutGroup>& c);

  enum class Axis { Horizontal, Vertical };

  Axis axis = Axis::Horizontal;
  float spacing = 0;
  float paddingLeft = 0;
  float paddingTop = 0;

  void LateUpdate() override { SetLayout(); }
  // Anchors every active child at the top left of this rectangle and moves it to its place.
  void SetLayout();
};

// Shows only what fits inside its rectangle: a child rectangle that reaches outside it is not
// drawn and takes no presses, with everything under it. A row that pages by hiding its first
// items thus shows the ones that fit.
class RectMask : public Component {
  KORVIN_COMPONENT(RectMask, Component)
};

// A dialog over the screen beneath it: while it is shown, a press anywhere that nothing drawn over
// it takes goes to the panel, so nothing drawn before it (the HUD under a dialog) answers one. A
// press outside its rectangle lands on the panel itself and presses nothing.
class ModalPanel : public Component {
  KORVIN_COMPONENT(ModalPanel, Component)
};

}  // namespace engine
