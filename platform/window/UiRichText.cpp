/*
 * Turns a label's marked-up string into runs of uniformly styled text in a single pass from left
 * to right. Characters collect in a pending buffer, which is flushed into a run whenever a
 * possible tag is met and once more at the end. An accepted tag changes a set of style stacks and
 * counters, whose top values style the text after it. A refused tag leaves them alone and its
 * characters are kept as ordinary text.
 */
#include "platform/window/UiRichText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

namespace window {

namespace {

struct NamedColor {
  std::string_view name;
  unsigned rgb;
};

constexpr std::array kNamedColors{
    NamedColor{"aqua", 0x00ffff},    NamedColor{"black", 0x000000},     NamedColor{"blue", 0x0000ff},
    NamedColor{"brown", 0xa52a2a},   NamedColor{"cyan", 0x00ffff},      NamedColor{"darkblue", 0x0000a0},
    NamedColor{"fuchsia", 0xff00ff}, NamedColor{"green", 0x008000},     NamedColor{"grey", 0x808080},
    NamedColor{"gray", 0x808080},    NamedColor{"lightblue", 0xadd8e6}, NamedColor{"lime", 0x00ff00},
    NamedColor{"magenta", 0xff00ff}, NamedColor{"maroon", 0x800000},    NamedColor{"navy", 0x000080},
    NamedColor{"olive", 0x808000},   NamedColor{"orange", 0xffa500},    NamedColor{"purple", 0x800080},
    NamedColor{"red", 0xff0000},     NamedColor{"silver", 0xc0c0c0},    NamedColor{"teal", 0x008080},
    NamedColor{"white", 0xffffff},   NamedColor{"yellow", 0xffff00},
};

// The size check comes first, so indexing b by a's length stays in range. The casts matter because
// std::tolower is undefined for negative char values, which non-ASCII bytes can be.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// Only a matching pair is stripped, so "red' keeps both marks. The length check keeps a lone quote
// from counting as its own partner.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The number must fill the whole value, so 12px is refused. from_chars also reads inf and nan,
// hence the finite check.
std::optional<float> ParseSize(std::string_view value) {
  float size = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
  if (error != std::errc{} || end != value.data() + value.size() || !std::isfinite(size) || size <= 0) {
    return std::nullopt;
  }
  return size;
}

// Colours and sizes are stacks so that a closing tag brings back the enclosing value; bold is a
// depth, so nested bold ends only at the outermost closing tag.
struct Style {
  std::vector<engine::Color> colors;
  std::vector<float> sizes;
  int bold = 0;
  int italic = 0;
};

// Applies the tag between '<' and '>'; false, with the style unchanged, when it is not one of
// ours, so it reads as text.
bool ApplyTag(std::string_view tag, Style& style) {
  const bool closing = !tag.empty() && tag.front() == '/';
  if (closing) {
    const std::string_view name = tag.substr(1);
    if (EqualsIgnoringCase(name, "color")) {
      // A closing tag with nothing open is still accepted, so it vanishes from the text without
      // effect.
      if (!style.colors.empty()) style.colors.pop_back();
    } else if (EqualsIgnoringCase(name, "size")) {
      if (!style.sizes.empty()) style.sizes.pop_back();
    } else if (EqualsIgnoringCase(name, "b")) {
      if (style.bold > 0) --style.bold;
    } else if (EqualsIgnoringCase(name, "i")) {
      if (style.italic > 0) --style.italic;
    } else {
      return false;
    }
    return true;
  }
  const std::size_t equals = tag.find('=');
  const std::string_view name = tag.substr(0, equals);
  // Only b and i may stand without a value; a bare <color> is refused, and so is <b=1> further
  // down.
  if (equals == std::string_view::npos) {
    if (EqualsIgnoringCase(name, "b")) {
      ++style.bold;
    } else if (EqualsIgnoringCase(name, "i")) {
      ++style.italic;
    } else {
      return false;
    }
    return true;
  }
  const std::string_view value = Unquoted(tag.substr(equals + 1));
  if (EqualsIgnoringCase(name, "color")) {
    const std::optional<engine::Color> color = ParseTagColor(value);
    if (!color) return false;
    style.colors.push_back(*color);
    return true;
  }
  if (EqualsIgnoringCase(name, "size")) {
    const std::optional<float> size = ParseSize(value);
    if (!size) return false;
    style.sizes.push_back(*size);
    return true;
  }
  return false;
}

}  // namespace

std::optional<engine::Color> ParseTagColor(std::string_view value) {
  if (!value.empty() && value.front() == '#') {
    const std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 1 for the six-digit form; #ff8000 gives 1, 128/255 (about 0.5), 0 and 1.
    std::array<float, 4> channels{0, 0, 0, 1};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      const std::optional<int> high = HexDigit(hex[i]);
      const std::optional<int> low = HexDigit(hex[i + 1]);
      if (!high || !low) return std::nullopt;
      channels[i / 2] = static_cast<float>(*high * 16 + *low) / 255.f;
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
  }
  for (const NamedColor& named : kNamedColors) {
    if (!EqualsIgnoringCase(named.name, value)) continue;
    return engine::Color{static_cast<float>((named.rgb >> 16) & 0xff) / 255.f,
                         static_cast<float>((named.rgb >> 8) & 0xff) / 255.f,
                         static_cast<float>(named.rgb & 0xff) / 255.f, 1};
  }
  return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, float baseSize) {
  std::vector<TextRun> runs;
  Style style;
  std::string pending;
  auto current = [&] {
    TextRun run;
    if (!style.colors.empty()) run.color = style.colors.back();
    run.size = style.sizes.empty() ? baseSize : style.sizes.back();
    run.bold = style.bold > 0;
    return run;
  };
  // The style the pending text was written in. It is refreshed only after a flush, so earlier text
  // never takes on a later tag's style.
  TextRun open = current();
  auto flush = [&] {
    if (pending.empty()) return;
    open.text = std::move(pending);
    pending.clear();
    // Neighbours of equal style merge, so a<i>b</i>c comes out as the single run abc.
    const bool sameStyle = !runs.empty() && runs.back().color == open.color && runs.back().size == open.size &&
                           runs.back().bold == open.bold;
    if (sameStyle) {
      runs.back().text += open.text;
    } else {
      runs.push_back(open);
    }
  };

  // Linear in the text whatever it holds: the next '>' is looked up once for every '<' before it,
  // a tag longer than any of ours is text without being read, and a tag changes the style in
  // place (ApplyTag changes nothing when it refuses one) instead of copying its stacks.
  constexpr std::size_t kLongestTag = 64;
  std::size_t nextClose = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '<') {
      // Once no '>' is left, npos sticks and every later '<' is plain text. Otherwise nextClose
      // ends up beyond at, so the subtraction below cannot wrap.
      if (nextClose != std::string_view::npos && nextClose <= at) nextClose = text.find('>', at + 1);
      if (nextClose != std::string_view::npos && nextClose - at - 1 <= kLongestTag) {
        const std::string_view tag = text.substr(at + 1, nextClose - at - 1);
        // The text so far keeps the style it was written in; a refused tag joins it again below.
        flush();
        if (ApplyTag(tag, style)) {
          open = current();
          at = nextClose + 1;
          continue;
        }
      }
    }
    // A refused '<' advances by one character only, so a tag can still begin inside it: <<b> gives
    // a literal '<' and then turns bold on.
    pending += text[at];
    ++at;
  }
  // Writes out the tail; tags left open simply last to the end, and empty text yields no runs.
  flush();
  return runs;
}

}  // namespace window
