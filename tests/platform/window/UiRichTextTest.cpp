/*
 * Checks how marked-up text is split into styled runs and how colour values in tags are read. Each
 * parsing test hands a string and a base size to ParseRichText and compares the whole returned
 * list with runs built by Styled, so text, colour, size, boldness, order and run count must all
 * match. Colour values are also checked directly through ParseTagColor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/UiRichText.h"

namespace {

using engine::Color;
using window::ParseRichText;
using window::TextRun;

// The default size equals the base size of 20 that the tests pass to ParseRichText, so an expected
// run names only what its tags change. No colour means that no colour tag applies.
TextRun Styled(std::string text, std::optional<Color> color = std::nullopt, float size = 20, bool bold = false) {
  return TextRun{std::move(text), color, size, bold};
}

struct Case {
  const char* name;
  const char* text;
  std::vector<TextRun> runs;
};

TEST(UiRichTextTest, TagsStyleTheirRunsAndAreNeverText) {
  const Color red{1, 0, 0, 1};
  const Color blue{0, 0, 1, 1};
  // Neighbouring text of the same style must come back as one run: "x</color>y</b>" gives a single
  // "xy". Alpha is the hex byte over 255, so 80 gives 128/255.
  const Case cases[] = {
      {"plain", "Coins: 500", {Styled("Coins: 500")}},
      {"hex colour", "<color=#ff0000>Busted</color> now", {Styled("Busted", red), Styled(" now")}},
      {"hex colour with alpha", "<color=#0000ff80>x</color>", {Styled("x", Color{0, 0, 1, 128.f / 255.f})}},
      {"named, quoted", "<color=\"orange\">o</color>", {Styled("o", Color{1, 165.f / 255.f, 0, 1})}},
      {"nested colours",
       "<color=red>a<color=blue>b</color>c</color>",
       {Styled("a", red), Styled("b", blue), Styled("c", red)}},
      {"size and bold", "<size=40><b>BIG</b></size> small", {Styled("BIG", std::nullopt, 40, true), Styled(" small")}},
      {"italics dropped", "a <i>b</i> c", {Styled("a b c")}},
      {"unclosed tag styles the rest", "<b>all bold", {Styled("all bold", std::nullopt, 20, true)}},
      {"stray closing tag", "x</color>y</b>", {Styled("xy")}},
      {"not tags", "1 < 2 and 3 > 2 <br> <color=nope>", {Styled("1 < 2 and 3 > 2 <br> <color=nope>")}},
      {"bad sizes are text", "<size=0>a<size=big>", {Styled("<size=0>a<size=big>")}},
      {"line breaks stay", "<color=red>one\ntwo</color>", {Styled("one\ntwo", red)}},
      {"only tags", "<b></b>", {}},
      {"a tag longer than any of ours is text",
       "<size=14.0000000000000000000000000000000000000000000000000000000000000000001>x",
       {Styled("<size=14.0000000000000000000000000000000000000000000000000000000000000000001>x")}},
      {"opening brackets without a close", "<<a <b", {Styled("<<a <b")}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseRichText(c.text, 20), c.runs) << c.name;
  }
}

// Outside text (a promotion's title) can hold any number of tags; each one costs the same however
// deep the nesting or however many brackets stand open before it.
TEST(UiRichTextTest, DeepNestingAndOpenBracketsKeepTheirMeaning) {
  constexpr int kDepth = 30000;
  std::string nested;
  for (int i = 0; i < kDepth; ++i) nested += i % 2 ? "<b>" : "<color=red>";
  nested += "deep";
  // kDepth must stay even: the last tag opened, at i = 29999, is then <b>, and closing starts with
  // </b> at i = 0, so the pairs nest properly.
  for (int i = 0; i < kDepth; ++i) nested += i % 2 ? "</color>" : "</b>";
  nested += "out";
  EXPECT_EQ(ParseRichText(nested, 20),
            (std::vector<TextRun>{Styled("deep", Color{1, 0, 0, 1}, 20, true), Styled("out")}));

  // Of the 30001 brackets in a row only the last begins a tag; the 30000 before it stay as plain
  // text.
  const std::string open = std::string(kDepth, '<') + "<b>x";
  EXPECT_EQ(ParseRichText(open, 20),
            (std::vector<TextRun>{Styled(std::string(kDepth, '<')), Styled("x", std::nullopt, 20, true)}));
}

TEST(UiRichTextTest, ColourValues) {
  EXPECT_EQ(window::ParseTagColor("#FFffFF"), Color::white());
  EXPECT_EQ(window::ParseTagColor("YELLOW"), (Color{1, 1, 0, 1}));
  // Three-digit hex is refused, not widened to six.
  EXPECT_FALSE(window::ParseTagColor("#fff"));
  EXPECT_FALSE(window::ParseTagColor("#gg0000"));
  EXPECT_FALSE(window::ParseTagColor(""));
}

}  // namespace
