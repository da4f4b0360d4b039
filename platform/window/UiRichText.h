#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace window {

// A stretch of label text in one style. Line breaks stay in the text.
struct TextRun {
  std::string text;
  std::optional<engine::Color> color;  // from a colour tag; the label's own colour otherwise
  float size = 14;
  bool bold = false;

  bool operator==(const TextRun&) const = default;
};

// Splits a label's text at its rich-text tags: <color=#rrggbb>, <color=#rrggbbaa>, <color=name>,
// <size=n>, <b> and <i> with their closing tags. Tags are never part of the runs; anything that
// is not a well-formed tag of these kinds is text, as a label shows it. Italics are dropped.
std::vector<TextRun> ParseRichText(std::string_view text, float baseSize);

// The value of a colour tag: "#rrggbb", "#rrggbbaa" or a colour name ("red", "orange", ...).
std::optional<engine::Color> ParseTagColor(std::string_view value);

}  // namespace window
