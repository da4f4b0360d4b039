/*
 * Draws the game's canvases with Dear ImGui's draw lists and turns SDL mouse, touch and keyboard
 * events into presses, drags and typing on the canvases' controls. Each frame Draw lays out the
 * canvases and paints the nodes back to front into one background list, with the ad panel last.
 * HandleEvent lays the canvases out again when it needs to know what lies under a point, using the
 * drawable size kept by the last Draw. Both sides share the held pointers, the field being edited
 * and the hovered object, kept in handles because objects can vanish between events. A press that
 * the interface took keeps its moves and its release too. The GL context must be current for
 * drawing and for destruction.
 */
#include "platform/window/UiRenderer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ads/MediationSdk.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Sprites.h"
#include "platform/engine/Ui.h"
#include "platform/engine/UiWidgets.h"
#include "platform/minimap/Minimap.h"
#include "platform/window/SpriteTextures.h"
#include "platform/window/UiFonts.h"
#include "platform/window/UiLayout.h"
#include "platform/window/UiRichText.h"

namespace window {

namespace {

using engine::Color;

// How a control that is not interactable tints its graphics.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
// Labels get a soft drop shadow, so that white text stays readable over a bright sky or panel.
constexpr float kShadowAlpha = 0.6f;

// Channels are clamped before scaling, so a tint that pushes a value past 1 saturates instead of
// wrapping into its neighbour. The added 0.5 rounds to nearest: 0.78 gives 198.9, then 199.4,
// stored as 199.
ImU32 ToImColor(const Color& color) {
  auto channel = [](float value) { return static_cast<int>(std::clamp(value, 0.f, 1.f) * 255.f + 0.5f); };
  return IM_COL32(channel(color.r), channel(color.g), channel(color.b), channel(color.a));
}

Color WithAlpha(Color color, float alpha) {
  color.a *= alpha;
  return color;
}

ImVec2 TopLeft(const PixelRect& rect) { return {rect.left, rect.top}; }
ImVec2 BottomRight(const PixelRect& rect) { return {rect.right, rect.bottom}; }

// ---- Text -----------------------------------------------------------------------------------

struct Piece {
  // The text and the run pointer refer to the runs given to WrapText, so those runs must outlive
  // the lines.
  std::string_view text;
  const TextRun* run;
  // Offset from the left edge of the line, in pixels; DrawText adds the line's aligned start.
  float x;
  float pixels;
};

// Two widths are kept because trailing spaces must count when the next word is placed but not when
// the line is centred or right-aligned.
struct Line {
  std::vector<Piece> pieces;
  float width = 0;  // up to the end of the last word
  float end = 0;    // spaces included
  float height = 0;
};

// FLT_MAX and 0 switch off ImGui's own limits, so this measures the text unwrapped; line breaking
// is left to WrapText.
float TextWidth(ImFont& font, float pixels, std::string_view text) {
  return font.CalcTextSizeA(pixels, FLT_MAX, 0.f, text.data(), text.data() + text.size()).x;
}

// Words flow into lines no wider than the rectangle; a word wider than that gets a line of its own.
std::vector<Line> WrapText(const std::vector<TextRun>& runs, UiFonts& fonts, float pixelsPerUnit, float maxWidth,
                           float basePixels) {
  // Starts with one line so that lines.back() is valid from the first token on.
  std::vector<Line> lines(1);
  // Tokens never cross a run, so a word whose style changes halfway is measured in two pieces and
  // may break at the change.
  for (const TextRun& run : runs) {
    const float pixels = run.size * pixelsPerUnit;
    std::string_view rest = run.text;
    while (!rest.empty()) {
      if (rest.front() == '\n') {
        // Every newline opens a line, even directly after another, so blank lines survive and take
        // up height further down.
        lines.emplace_back();
        rest.remove_prefix(1);
        continue;
      }
      // A token is a stretch of spaces or a stretch of other characters, ended by a newline or the
      // end of the run. At least one character is taken each time, so the loop ends.
      const bool space = rest.front() == ' ';
      std::size_t length = 0;
      while (length < rest.size() && rest[length] != '\n' && (rest[length] == ' ') == space) ++length;
      const std::string_view token = rest.substr(0, length);
      rest.remove_prefix(length);
      const float width = TextWidth(*fonts.For(pixels), pixels, token);
      Line* line = &lines.back();
      if (space) {
        // Applies to every line after the first, including one begun by a newline; spaces that
        // open the first line keep their width.
        if (line->pieces.empty() && lines.size() > 1) continue;  // no leading spaces on a wrapped line
      } else if (!line->pieces.empty() && line->end + width > maxWidth) {
        // With a limit of 100 and a line ending at 70, a word 30 wide still fits exactly, while
        // one 40 wide would reach 110 and starts a new line at 0. On an empty line the test is
        // skipped, which keeps an overlong word from wrapping forever.
        lines.emplace_back();
        line = &lines.back();
      }
      line->pieces.push_back(Piece{token, &run, line->end, pixels});
      line->end += width;
      // Spaces move end but leave width at the last word, which is what the alignment measures.
      if (!space) line->width = line->end;
      // The tallest piece sets the height, so a line with mixed sizes makes room for its largest
      // text.
      line->height = std::max(line->height, pixels);
    }
  }
  for (Line& line : lines) {
    // Lines without pieces have no height of their own; the label's base size keeps blank lines
    // from collapsing.
    if (line.height <= 0) line.height = basePixels;
  }
  return lines;
}

void DrawText(ImDrawList& list, UiFonts& fonts, const engine::Text& label, const UiNode& node, const Color& tint) {
  if (label.text.empty() || label.fontSize <= 0) return;
  const std::vector<TextRun> runs = ParseRichText(label.text, static_cast<float>(label.fontSize));
  const PixelRect& rect = node.rect;
  const float basePixels = static_cast<float>(label.fontSize) * node.pixelsPerUnit;
  const std::vector<Line> lines = WrapText(runs, fonts, node.pixelsPerUnit, rect.width(), basePixels);
  // The total height is needed before anything is drawn, since middle and lower alignment place
  // the first line from it.
  float total = 0;
  for (const Line& line : lines) total += line.height;

  // The alignment is read as a number counted row by row: 5 gives column 2 and row 1, so right and
  // middle.
  const int anchor = static_cast<int>(label.alignment);
  const int column = anchor % 3;  // left, centre, right
  const int row = anchor / 3;     // upper, middle, lower
  // For a rectangle from 100 to 300 and 80 pixels of lines, the rows start at 100, 160 and 220.
  // Text taller than the rectangle is not cut; in the middle row it sticks out equally above and
  // below.
  float y = row == 0 ? rect.top : row == 1 ? rect.top + (rect.height() - total) / 2 : rect.bottom - total;
  const Color base = label.color * tint;
  for (const Line& line : lines) {
    const float x = column == 0   ? rect.left
                    : column == 1 ? rect.left + (rect.width() - line.width) / 2
                                  : rect.right - line.width;
    for (const Piece& piece : line.pieces) {
      Color color = base;
      // A colour set in the text replaces the label's colour and the tint's hue. The alpha of both
      // still applies, so a disabled control's coloured words fade with the rest.
      if (piece.run->color) {
        color = *piece.run->color;
        color.a *= base.a;
      }
      color = WithAlpha(color, node.alpha);
      const ImU32 packed = ToImColor(color);
      const ImU32 shadow = ToImColor({0, 0, 0, color.a * kShadowAlpha});
      // Pieces are set against the bottom of the line: in a 40 pixel line, a 24 pixel piece starts
      // 16 pixels lower than a 40 pixel one.
      const ImVec2 at{x + piece.x, y + line.height - piece.pixels};
      const char* begin = piece.text.data();
      const char* end = begin + piece.text.size();
      ImFont* font = fonts.For(piece.pixels);
      // The offset grows with the text and never drops below one pixel. At 32 pixels it is 2, so a
      // bold piece is drawn at 0 and 2, and its shadows at 2 and 4, both 2 lower.
      const float stroke = std::max(1.f, piece.pixels / 16.f);
      const int strokes = piece.run->bold ? 2 : 1;
      // All shadows of a piece go first; otherwise the second stroke's shadow would darken the
      // first stroke's letters.
      for (int i = 0; i < strokes; ++i) {
        list.AddText(font, piece.pixels, {at.x + stroke * (1 + i), at.y + stroke}, shadow, begin, end);
      }
      for (int i = 0; i < strokes; ++i) list.AddText(font, piece.pixels, {at.x + stroke * i, at.y}, packed, begin, end);
    }
    y += line.height;
  }
}

// A single line of the renderer's own text, centred in a rectangle.
void DrawCaption(ImDrawList& list, UiFonts& fonts, const PixelRect& rect, std::string_view text, float pixels,
                 const Color& color) {
  ImFont* font = fonts.For(pixels);
  if (!font) return;
  const float width = TextWidth(*font, pixels, text);
  const ImVec2 at{rect.left + (rect.width() - width) / 2, rect.top + (rect.height() - pixels) / 2};
  list.AddText(font, pixels, at, ToImColor(color), text.data(), text.data() + text.size());
}

// ---- Images and controls --------------------------------------------------------------------

// With a texture (its sprite's picture), the picture is drawn tinted by the colour, cut like the
// rectangle; without one, the rectangle in the colour, outlined when it names a sprite.
void DrawImage(ImDrawList& list, const engine::Image& image, unsigned texture, const UiNode& node,
               const Color& tint) {
  const Color color = WithAlpha(image.color * tint, node.alpha);
  const float fill = image.fillAmount();
  if (color.a <= 0 || fill <= 0) return;
  PixelRect filled = node.rect;
  // The fill cuts from the right. At 0.25 a 200 pixel wide image keeps its left 50 pixels, and the
  // texture's right edge below becomes 0.25 as well, so the picture is cropped and not squeezed.
  filled.right = filled.left + filled.width() * fill;
  if (filled.width() <= 0 || filled.height() <= 0) return;
  if (texture != 0) {
    list.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture)), TopLeft(filled),
                  BottomRight(filled), ImVec2(0, 0), ImVec2(std::min(fill, 1.f), 1), ToImColor(color));
    return;
  }
  list.AddRectFilled(TopLeft(filled), BottomRight(filled), ToImColor(color));
  if (!image.sprite.empty()) {
    const Color edge{color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, color.a};
    list.AddRect(TopLeft(filled), BottomRight(filled), ToImColor(edge));
  }
}

// GL pictures are stored bottom row first, so the image's top takes the texture's top.
void DrawRawImage(ImDrawList& list, const engine::RawImage& image, unsigned texture, const UiNode& node,
                  const Color& tint) {
  const Color color = WithAlpha(image.color * tint, node.alpha);
  // Unlike DrawImage there is no plain rectangle to fall back on: without a texture nothing is
  // drawn.
  if (texture == 0 || color.a <= 0 || node.rect.width() <= 0 || node.rect.height() <= 0) return;
  list.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture)), TopLeft(node.rect),
                BottomRight(node.rect), ImVec2(0, 1), ImVec2(1, 0), ToImColor(color));
}

// The track spans 15% of the height on each side of the middle, so a 40 pixel high slider has a 12
// pixel track and a 20 pixel wide knob. The knob is centred on the value and overhangs the
// rectangle by half its width at either end.
void DrawSlider(ImDrawList& list, const engine::Slider& slider, const UiNode& node, const Color& tint) {
  const PixelRect& rect = node.rect;
  const float middle = (rect.top + rect.bottom) / 2;
  const float track = rect.height() * 0.15f;
  // The mapping here must stay the inverse of the one in DragTo, or the knob would not sit under
  // the pointer.
  const float at = rect.left + rect.width() * slider.normalizedValue();
  list.AddRectFilled({rect.left, middle - track}, {rect.right, middle + track},
                     ToImColor(WithAlpha(Color{0.15f, 0.15f, 0.18f, 0.9f} * tint, node.alpha)));
  list.AddRectFilled({rect.left, middle - track}, {at, middle + track},
                     ToImColor(WithAlpha(Color{0.95f, 0.75f, 0.1f, 1} * tint, node.alpha)));
  const float half = std::max(3.f, rect.height() * 0.25f);
  list.AddRectFilled({at - half, rect.top}, {at + half, rect.bottom},
                     ToImColor(WithAlpha(Color::white() * tint, node.alpha)));
}

void DrawToggle(ImDrawList& list, const engine::Toggle& toggle, const UiNode& node, const Color& tint) {
  const PixelRect& rect = node.rect;
  // The box is the largest square that fits, against the left edge and centred vertically, which
  // leaves the rest of a wide toggle free for a label.
  const float side = std::min(rect.width(), rect.height());
  const float top = rect.top + (rect.height() - side) / 2;
  const PixelRect box{rect.left, top, rect.left + side, top + side};
  list.AddRectFilled(TopLeft(box), BottomRight(box), ToImColor(WithAlpha(Color::white() * tint, node.alpha)));
  list.AddRect(TopLeft(box), BottomRight(box), ToImColor(WithAlpha(Color{0.2f, 0.2f, 0.2f, 1} * tint, node.alpha)));
  if (toggle.isOn()) {
    const float inset = side * 0.22f;
    list.AddRectFilled({box.left + inset, box.top + inset}, {box.right - inset, box.bottom - inset},
                       ToImColor(WithAlpha(Color{0.1f, 0.55f, 0.2f, 1} * tint, node.alpha)));
  }
}

void DrawInputField(ImDrawList& list, UiFonts& fonts, const engine::InputField& field, const UiNode& node,
                    const Color& tint, bool editing) {
  const PixelRect& rect = node.rect;
  list.AddRectFilled(TopLeft(rect), BottomRight(rect),
                     ToImColor(WithAlpha(Color{0.96f, 0.96f, 0.96f, 1} * tint, node.alpha)));
  list.AddRect(
      TopLeft(rect), BottomRight(rect),
      ToImColor(WithAlpha((editing ? Color{0.95f, 0.75f, 0.1f, 1} : Color{0.3f, 0.3f, 0.3f, 1}) * tint, node.alpha)));
  const float pixels = rect.height() * 0.55f;
  ImFont* font = fonts.For(pixels);
  if (!font) return;
  const float pad = rect.height() * 0.2f;
  // The bar marks the caret and is added to a copy, never to the field's text. It stands at the
  // end because typing appends there and backspace removes from there.
  const std::string shown = editing ? field.text() + "|" : field.text();
  // The clip is intersected with the one in force, and it must be popped before returning or it
  // would cut whatever is drawn next.
  list.PushClipRect(TopLeft(rect), BottomRight(rect), true);
  list.AddText(font, pixels, {rect.left + pad, rect.top + (rect.height() - pixels) / 2},
               ToImColor(WithAlpha(Color{0.05f, 0.05f, 0.05f, 1} * tint, node.alpha)), shown.c_str());
  list.PopClipRect();
}

// ---- The ad panel ---------------------------------------------------------------------------

// In canvas units, from the top right corner.
constexpr float kAdCloseWidth = 200;
constexpr float kAdCloseHeight = 72;
constexpr float kAdMargin = 24;

// DrawAdPanel paints this rectangle and AdPartAt tests against it, so the visible button and the
// pressable one cannot drift apart. At scale 0.5 in a window 960 wide it runs from 848 to 948
// across and from 12 to 48 down.
PixelRect AdCloseRect(int width, int height) {
  const float scale = CanvasScale(width, height);
  const float right = static_cast<float>(width) - kAdMargin * scale;
  const float top = kAdMargin * scale;
  return PixelRect{right - kAdCloseWidth * scale, top, right, top + kAdCloseHeight * scale};
}

void DrawAdPanel(ImDrawList& list, UiFonts& fonts, const ads::AdPanel& panel, int width, int height) {
  const float scale = CanvasScale(width, height);
  const PixelRect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
  list.AddRectFilled(TopLeft(screen), BottomRight(screen), ToImColor({0.04f, 0.05f, 0.09f, 0.97f}));
  const float centreX = static_cast<float>(width) / 2;
  const float centreY = static_cast<float>(height) / 2;
  // The box is 640 by 360 canvas units around the centre: 200 for the title, 60 for the format
  // name, and the remaining 100 for the status line.
  const PixelRect ad{centreX - 320 * scale, centreY - 180 * scale, centreX + 320 * scale, centreY + 180 * scale};
  list.AddRectFilled(TopLeft(ad), BottomRight(ad), ToImColor({0.2f, 0.45f, 0.75f, 1}));
  const PixelRect title{ad.left, ad.top, ad.right, ad.top + 200 * scale};
  DrawCaption(list, fonts, title, "AD", 96 * scale, Color::white());
  const PixelRect kind{ad.left, title.bottom, ad.right, title.bottom + 60 * scale};
  DrawCaption(list, fonts, kind, ads::AdFormatName(panel.format), 32 * scale, Color::white());
  std::string status;
  // A running countdown takes precedence over a granted reward; with neither, the status stays
  // empty and its line is left out.
  if (panel.countdown > 0) {
    status = "Reward in " + std::to_string(panel.countdown) + " s";
  } else if (panel.rewardGranted) {
    status = "Reward granted";
  }
  if (!status.empty()) {
    const PixelRect line{ad.left, kind.bottom, ad.right, ad.bottom};
    DrawCaption(list, fonts, line, status, 28 * scale, {1, 0.9f, 0.4f, 1});
  }
  const PixelRect close = AdCloseRect(width, height);
  list.AddRectFilled(TopLeft(close), BottomRight(close), ToImColor({0.9f, 0.9f, 0.9f, 1}));
  DrawCaption(list, fonts, close, panel.countdown > 0 ? "SKIP" : "CLOSE", 28 * scale, {0.05f, 0.05f, 0.05f, 1});
}

// The minimap's panel and the camera that feeds it, when both are there.
struct MapView {
  const engine::GameObject* panel = nullptr;
  engine::Camera* camera = nullptr;
};

// Gives an empty view as soon as one link is missing: no controller, no panel, or no active camera
// that draws to the screen. Draw then matches no object, since a null panel equals none.
MapView FindMapView(engine::Engine& engine) {
  const minimap::MinimapController* controller = engine.Service<minimap::MinimapWorld>().controller();
  if (!controller) return {};
  const engine::RectTransform* panel = controller->mapPanel.get();
  const engine::Transform* eye = controller->mapCamera.get();
  engine::Camera* camera = eye ? eye->gameObject().GetComponent<engine::Camera>() : nullptr;
  // A camera with a target texture draws there, and a raw image shows it.
  if (!panel || !camera || !camera->isActiveAndEnabled() || camera->targetTexture) return {};
  return {&panel->gameObject(), camera};
}

ads::MediationSdk& Ads(engine::Engine& engine) { return engine.Service<ads::MediationSdk>(); }

// Removes one whole UTF-8 character, so the text never ends in half of one. Continuation bytes
// have 10 as their top bits: for C3 A9, A9 is dropped and the loop goes on, then C3 is dropped and
// it stops. Empty text stays empty.
void PopCharacter(std::string& text) {
  while (!text.empty()) {
    const auto last = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((last & 0xC0) != 0x80) break;
  }
}

}  // namespace

// ---- The renderer ---------------------------------------------------------------------------

UiRenderer::UiRenderer(SDL_Window* window, SDL_GLContext context) : window_(window) {
  IMGUI_CHECKVERSION();
  imgui_ = ImGui::CreateContext();
  // CreateContext makes the new context current only when there was none, so it is selected
  // explicitly.
  ImGui::SetCurrentContext(imgui_);
  ImGuiIO& io = ImGui::GetIO();
  // Null file names keep ImGui from writing its settings and log files beside the game.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  // The game decides about the cursor.
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  fonts_ = std::make_unique<UiFonts>(*io.Fonts);
  spriteTextures_ = std::make_unique<SpriteTextures>();
  ImGui_ImplSDL2_InitForOpenGL(window, context);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  // Gives events that arrive before the first Draw a real size to be scaled with.
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
}

UiRenderer::~UiRenderer() {
  if (textInput_) SDL_StopTextInput();
  // The backends find their data through the current context, so it must be selected before they
  // shut down, and destroyed after them.
  ImGui::SetCurrentContext(imgui_);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(imgui_);
  spriteTextures_.reset();  // while the GL context is current
}

void UiRenderer::Draw(engine::Engine& engine, int width, int height) {
  // The size is kept because events between frames are laid out and hit-tested against what was
  // last drawn.
  width_ = width;
  height_ = height;
  ImGui::SetCurrentContext(imgui_);
  ads::MediationSdk& ads = Ads(engine);
  ads.SetInteractive(true);  // the panel below has the close button
  // A field that went away or was locked stops taking text.
  if (textInput_ && (!editing_ || !editing_->AcceptsInput())) StopEditing(false);

  // Sizes first drawn last frame are baked now; the backend makes the atlas's first texture itself.
  if (fontTextureMade_ && fonts_->Bake()) {
    // This has to happen before ImGui::NewFrame, which locks the font atlas until the frame ends.
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
  }
  ImGui_ImplOpenGL3_NewFrame();
  fontTextureMade_ = true;
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // Everything is laid out in drawable pixels.
  io.DisplaySize = ImVec2(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
  // The SDL backend has just filled in the window's own size and scale, so these settings must
  // follow its NewFrame call. With a scale other than 1, coordinates already in drawable pixels
  // would be scaled twice on a dense display.
  io.DisplayFramebufferScale = ImVec2(1, 1);
  // ImGui requires a positive time step; a constant will do, since only draw lists are used and no
  // ImGui widget is animated.
  io.DeltaTime = 1.f / 30.f;
  ImGui::NewFrame();
  // Everything goes into this single list, so the order of the calls is the order of painting.
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  viewCalls_.clear();
  const MapView map = viewDrawer_ ? FindMapView(engine) : MapView{};
  const engine::SpriteLibrary& sprites = engine.Service<engine::SpriteLibrary>();
  spriteTextures_->Prune(sprites);

  for (const UiNode& node : LayOutCanvases(engine, width, height)) {
    const engine::GameObject& object = *node.object;
    const std::vector<engine::Selectable*> controls = object.GetComponents<engine::Selectable>();
    Color tint = Color::white();
    // Only controls on the object itself are asked, and a switched-off control component does not
    // grey out the graphics.
    for (const engine::Selectable* control : controls) {
      if (control->enabled() && !control->IsInteractable()) tint = kDisabledTint;
    }
    for (const engine::Graphic* graphic : object.GetComponents<engine::Graphic>()) {
      if (!graphic->enabled()) continue;
      if (const auto* image = dynamic_cast<const engine::Image*>(graphic)) {
        // The control's colour block tints its target image for its state (hovered, pressed...).
        Color imageTint = tint;
        for (const engine::Selectable* control : controls) {
          // A control that is not interactable is skipped because the disabled tint already covers
          // it; applying the state colour too would tint the image twice.
          if (!control->enabled() || control->target() != image || !control->IsInteractable()) continue;
          const Color state = control->stateColor();
          imageTint = {imageTint.r * state.r, imageTint.g * state.g, imageTint.b * state.b, imageTint.a * state.a};
        }
        DrawImage(list, *image, spriteTextures_->For(sprites, image->sprite), node, imageTint);
      } else if (const auto* label = dynamic_cast<const engine::Text*>(graphic)) {
        DrawText(list, *fonts_, *label, node, tint);
      } else if (const auto* picture = dynamic_cast<const engine::RawImage*>(graphic)) {
        const unsigned texture = picture->texture && textureSource_ ? textureSource_(*picture->texture) : 0;
        DrawRawImage(list, *picture, texture, node, tint);
      }
    }
    if (&object == map.panel) {
      const PixelRect& rect = node.rect;
      // GL viewports count from the bottom, so y is flipped: in a window 720 high, a panel whose
      // bottom is at 300 gets y 420. The 0.5 rounds to whole pixels.
      viewCalls_.push_back(ViewCall{&viewDrawer_, &engine, map.camera, static_cast<int>(rect.left + 0.5f),
                                    height - static_cast<int>(rect.bottom + 0.5f),
                                    static_cast<int>(rect.width() + 0.5f), static_cast<int>(rect.height() + 0.5f)});
      // The list stores just the address, and the callback runs during RenderDrawData, so the
      // entry must stay in place until then. Queued here, the map lands above the panel's graphics
      // and below its children.
      list.AddCallback(&DrawViewCall, &viewCalls_.back());
      // The view drawer changes GL state freely; this makes the backend restore its own before the
      // next shapes.
      list.AddCallback(ImDrawCallback_ResetRenderState, nullptr);
    }
    // Controls' own shapes come after the object's graphics, so a knob or check mark is not hidden
    // behind a background image.
    for (const engine::Selectable* control : controls) {
      if (!control->enabled()) continue;
      if (const auto* slider = dynamic_cast<const engine::Slider*>(control)) {
        DrawSlider(list, *slider, node, tint);
      } else if (const auto* toggle = dynamic_cast<const engine::Toggle*>(control)) {
        DrawToggle(list, *toggle, node, tint);
      } else if (const auto* field = dynamic_cast<const engine::InputField*>(control)) {
        DrawInputField(list, *fonts_, *field, node, tint, editing_.get() == field);
      }
    }
  }
  // Painted last, over every canvas, which matches PointerDown asking the ad panel before the
  // canvases.
  if (ads.panel().shown) DrawAdPanel(list, *fonts_, ads.panel(), width, height);

  ImGui::Render();
  // Queued map views are drawn inside this call.
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// The camera is looked up through its handle at this late moment, so one that is gone, or a panel
// with no area, draws nothing.
void UiRenderer::DrawViewCall(const ImDrawList*, const ImDrawCmd* command) {
  const auto* call = static_cast<const ViewCall*>(command->UserCallbackData);
  const engine::Camera* camera = call->camera.get();
  if (camera && call->width > 0 && call->height > 0)
    (*call->drawer)(*call->engine, *camera, call->x, call->y, call->width, call->height);
}

// ---- Events ---------------------------------------------------------------------------------

// Dear ImGui only draws here: the presses are ours, so it is not fed the events.
bool UiRenderer::HandleEvent(const SDL_Event& event) {
  // The result says whether the interface took the event; false leaves it to the rest of the
  // program.
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const Point at = MousePixel(event.button.x, event.button.y);
      // SDL's mouse copy of a touch: the finger's own events press; this one goes where they went.
      if (event.button.which == SDL_TOUCH_MOUSEID) {
        // The copied press looks at what lies under the point instead of at the held pointers, so
        // it does not matter whether the finger's own event has been handled yet.
        return event.type == SDL_MOUSEBUTTONDOWN ? OverUi(at) : AnyFingerOnUi();
      }
      if (event.button.button != SDL_BUTTON_LEFT) return false;
      return event.type == SDL_MOUSEBUTTONDOWN ? PointerDown(false, 0, at) : PointerUp(false, 0, at);
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return AnyFingerOnUi();
      return PointerMove(false, 0, MousePixel(event.motion.x, event.motion.y));
    case SDL_FINGERDOWN:
      return PointerDown(true, event.tfinger.fingerId, FingerPixel(event.tfinger.x, event.tfinger.y));
    case SDL_FINGERMOTION:
      return PointerMove(true, event.tfinger.fingerId, FingerPixel(event.tfinger.x, event.tfinger.y));
    case SDL_FINGERUP:
      return PointerUp(true, event.tfinger.fingerId, FingerPixel(event.tfinger.x, event.tfinger.y));
    case SDL_TEXTINPUT: {
      engine::InputField* field = editing_.get();
      if (!field) return false;
      // The field takes the event even while it refuses input, so typed characters do not leak
      // through.
      if (field->AcceptsInput()) field->SetText(field->text() + event.text.text);
      return true;
    }
    case SDL_KEYDOWN:
      return HandleKey(event.key);
    case SDL_WINDOWEVENT:
      // The releases of what is held now go to whoever has the focus, so they never come here.
      if (event.window.windowID == SDL_GetWindowID(window_) &&
          (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED)) {
        ReleasePointers();
      }
      return false;
    default:
      return false;
  }
}

void UiRenderer::ReleasePointers() {
  // The list is emptied before any control is told, so a handler that leads back here finds no
  // held pointers. Controls get their release but no Press, and ads no click, since losing the
  // focus is not a click.
  const std::vector<Pointer> released = std::move(pointers_);
  pointers_.clear();
  for (const Pointer& pointer : released) {
    if (engine::Selectable* pressed = pointer.pressed.get()) pressed->OnPointerUp();
  }
}

// While a field is being edited every key press is taken, whatever it does. Enter and Escape both
// finish the typing and report it; neither restores the earlier text.
bool UiRenderer::HandleKey(const SDL_KeyboardEvent& key) {
  engine::InputField* field = editing_.get();
  if (!field) return false;
  switch (key.keysym.sym) {
    case SDLK_BACKSPACE:
      if (field->AcceptsInput()) {
        std::string text = field->text();
        PopCharacter(text);
        field->SetText(std::move(text));
      }
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_ESCAPE:
      StopEditing(true);
      break;
    default:
      break;
  }
  // Key releases are never taken, so a key held before typing began is not left held.
  return true;
}

bool UiRenderer::PointerDown(bool finger, SDL_FingerID id, Point at) {
  // The same pointer down again: its release was lost on the way, so what it held is let go of.
  if (auto stale = FindPointer(finger, id); stale != pointers_.end()) {
    // The handle is copied first because erasing invalidates the iterator, and the control is told
    // once the list is consistent again.
    const engine::Handle<engine::Selectable> held = stale->pressed;
    pointers_.erase(stale);
    if (engine::Selectable* control = held.get()) control->OnPointerUp();
  }
  engine::Engine* engine = engine::Engine::currentOrNull();
  if (!engine) return false;

  Pointer pointer{finger, id, {}, {}, AdPartAt(*engine, at)};
  // A press on the ad panel is remembered by its part alone and acted on at release; the canvases
  // beneath never see it.
  if (pointer.ad != AdPart::None) {
    pointers_.push_back(pointer);
    return true;
  }
  const std::vector<UiNode> nodes = LayOutCanvases(*engine, width_, height_);
  const UiNode* hit = HitTest(nodes, at.x, at.y);
  engine::Selectable* control = hit ? ControlFor(*hit->object) : nullptr;
  // Pressing anywhere but the field being typed into ends the typing.
  if (editing_ && (!control || control != editing_.get())) StopEditing(true);
  // Nothing is recorded for a miss, so the moves and the release of this press are left to the
  // game as well. Typing has already ended by this point.
  if (!hit) return false;

  // May be null: a press on a plain graphic is still recorded, so that its moves and release do
  // not reach the game.
  pointer.pressed = control;
  if (control) control->OnPointerDown();
  if (auto* slider = dynamic_cast<engine::Slider*>(control); slider && slider->AcceptsInput()) {
    pointer.dragging = slider;
    // The slider jumps to the pressed point at once, without waiting for a move.
    DragTo(*engine, *slider, at);
  }
  pointers_.push_back(pointer);
  return true;
}

void UiRenderer::Hover(Point at) {
  engine::Engine* engine = engine::Engine::currentOrNull();
  if (!engine) return;
  const std::vector<UiNode> nodes = LayOutCanvases(*engine, width_, height_);
  const UiNode* hit = HitTest(nodes, at.x, at.y);
  engine::GameObject* over = hit ? hit->object : nullptr;
  // Messages go out only when the top object changes. The old object hears its exit before the new
  // one its enter, and an object that no longer exists gets none.
  if (over == hovered_.get()) return;
  if (engine::GameObject* left = hovered_.get()) engine::SendPointerExit(*left);
  hovered_ = over;
  if (over) engine::SendPointerEnter(*over);
}

bool UiRenderer::PointerMove(bool finger, SDL_FingerID id, Point at) {
  if (!finger) Hover(at);
  const auto pointer = FindPointer(finger, id);
  // Moving without a press taken here only updates the hover and leaves the event to others.
  if (pointer == pointers_.end()) return false;
  engine::Engine* engine = engine::Engine::currentOrNull();
  if (engine::Slider* slider = pointer->dragging.get(); engine && slider) DragTo(*engine, *slider, at);
  return true;
}

bool UiRenderer::PointerUp(bool finger, SDL_FingerID id, Point at) {
  const auto found = FindPointer(finger, id);
  if (found == pointers_.end()) return false;
  // A copy, because the entry is erased before any handler runs; a handler can then change the
  // list without harming this release.
  const Pointer pointer = *found;
  pointers_.erase(found);
  engine::Engine* engine = engine::Engine::currentOrNull();
  if (!engine) return true;

  if (pointer.ad != AdPart::None) {
    // A press counts where it began and ended on the same part.
    if (AdPartAt(*engine, at) != pointer.ad) return true;
    if (pointer.ad == AdPart::Close) {
      Ads(*engine).PressClose();
    } else {
      Ads(*engine).ClickAd();
    }
    return true;
  }
  // A drag ends at the release point wherever that is, even off the slider, and skips the click
  // test below.
  if (pointer.dragging) {
    if (engine::Slider* slider = pointer.dragging.get()) DragTo(*engine, *slider, at);
    if (engine::Selectable* pressed = pointer.pressed.get()) pressed->OnPointerUp();
    return true;
  }
  engine::Selectable* pressed = pointer.pressed.get();
  if (!pressed) return true;
  pressed->OnPointerUp();
  // Laid out afresh, since objects may have moved or gone since the press. The click counts only
  // when the release resolves to the control that was pressed, so sliding off a button cancels it.
  const std::vector<UiNode> nodes = LayOutCanvases(*engine, width_, height_);
  const UiNode* hit = HitTest(nodes, at.x, at.y);
  if (!hit || ControlFor(*hit->object) != pressed) return true;
  if (auto* button = dynamic_cast<engine::Button*>(pressed)) {
    button->Press();
  } else if (auto* dropdown = dynamic_cast<engine::Dropdown*>(pressed)) {
    dropdown->Press();
  } else if (auto* toggle = dynamic_cast<engine::Toggle*>(pressed)) {
    toggle->Press();
  } else if (auto* field = dynamic_cast<engine::InputField*>(pressed); field && field->AcceptsInput()) {
    Focus(*field);
  }
  return true;
}

// Asks the same questions as PointerDown, in the same order, but presses nothing and records
// nothing.
bool UiRenderer::OverUi(Point at) {
  engine::Engine* engine = engine::Engine::currentOrNull();
  if (!engine) return false;
  if (AdPartAt(*engine, at) != AdPart::None) return true;
  return HitTest(LayOutCanvases(*engine, width_, height_), at.x, at.y) != nullptr;
}

bool UiRenderer::AnyFingerOnUi() const {
  return std::any_of(pointers_.begin(), pointers_.end(), [](const Pointer& pointer) { return pointer.finger; });
}

// The mouse is stored as id 0 with finger false, so the flag keeps it apart from a finger whose id
// is 0. The iterator is good until pointers_ changes.
std::vector<UiRenderer::Pointer>::iterator UiRenderer::FindPointer(bool finger, SDL_FingerID id) {
  return std::find_if(pointers_.begin(), pointers_.end(),
                      [&](const Pointer& pointer) { return pointer.finger == finger && pointer.id == id; });
}

void UiRenderer::DragTo(engine::Engine& engine, engine::Slider& slider, Point at) {
  if (!slider.AcceptsInput()) return;
  for (const UiNode& node : LayOutCanvases(engine, width_, height_)) {
    if (node.object != &slider.gameObject()) continue;
    // With the left edge at 200 and a width of 400, a pointer at 300 gives 0.25. A pointer beyond
    // the ends gives a value below 0 or above 1, passed on as it is; zero width is skipped to
    // avoid the division.
    if (node.rect.width() > 0) slider.SetNormalizedValue((at.x - node.rect.left) / node.rect.width());
    return;
  }
}

UiRenderer::AdPart UiRenderer::AdPartAt(engine::Engine& engine, Point at) const {
  if (!Ads(engine).panel().shown) return AdPart::None;
  return AdCloseRect(width_, height_).Contains(at.x, at.y) ? AdPart::Close : AdPart::Body;
}

void UiRenderer::Focus(engine::InputField& field) {
  // Clicking the field already being edited must not end and restart its typing, which would
  // report an end of edit.
  if (editing_.get() == &field) return;
  // The previous field gets its EndEdit before the new one takes over, so at most one field is
  // edited at a time.
  StopEditing(true);
  editing_ = field;
  SDL_StartTextInput();
  textInput_ = true;
}

void UiRenderer::StopEditing(bool report) {
  // The pointer is taken before the handle is reset, and EndEdit comes last, so a handler that
  // focuses another field starts from a clean state and is not undone here.
  engine::InputField* field = editing_.get();
  editing_.Reset();
  if (textInput_) SDL_StopTextInput();
  textInput_ = false;
  if (report && field) field->EndEdit();
}

UiRenderer::Point UiRenderer::MousePixel(int x, int y) const {
  int windowWidth = 0;
  int windowHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  // SDL reports the mouse in window units, which are fewer than the drawable's pixels on a dense
  // display: with a window 800 wide and a drawable of 1600, x 100 becomes 200. A window without
  // size leaves the coordinate unscaled.
  const float sx = windowWidth > 0 ? static_cast<float>(width_) / static_cast<float>(windowWidth) : 1.f;
  const float sy = windowHeight > 0 ? static_cast<float>(height_) / static_cast<float>(windowHeight) : 1.f;
  return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

UiRenderer::Point UiRenderer::FingerPixel(float x, float y) const {
  // SDL gives finger positions as fractions of the window, so 0.5 in a drawable 1280 wide is pixel
  // 640.
  return {x * static_cast<float>(width_), y * static_cast<float>(height_)};
}

}  // namespace window
