#pragma once

#include <SDL.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Handle.h"

struct ImDrawCmd;
struct ImDrawList;
struct ImGuiContext;

namespace engine {
class Camera;
class Engine;
class GameObject;
class InputField;
class Selectable;
class Slider;
struct RenderTexture;
}  // namespace engine

// Every canvas of the loaded scenes drawn over the world through Dear ImGui, and the mouse and
// touch presses on its controls. Presses go through the controls' own methods (Button::Press,
// Toggle::Press, Slider::SetValue, InputField::SetText and EndEdit), the same way scripts press
// them. Layout: see UiLayout.h.
//
// How things look: an image whose sprite has a picture in the run's sprite library shows that
// picture tinted by its colour (times the canvas groups' alpha), cut to its fill from the left;
// any other image is its colour, cut the same way, and one naming a sprite without a picture gets
// a thin darker outline to show its edge. Each picture is a texture the renderer keeps
// (SpriteTextures.h).
// A control that is not interactable greys its own graphics. Texts use a TrueType face baked at
// their pixel size (UiFonts.h) with a soft drop shadow, aligned in their rectangle, wrapped at its
// width and never cut off (bold is drawn twice, a pixel apart). Sliders (left to right), toggles
// and input fields are drawn by the renderer itself, as the content gives them no pictures.
//
// The minimap's panel shows its camera's view, drawn by the view drawer when one is set, under
// the icons that stand on it.
//
// The touch-input package reads its look pad through the "Mouse X" and "Mouse Y" axes: a drag (a
// finger's or the mouse's) that does not start on the UI is left to the window's input, which
// turns it into those axes.
namespace window {

class SpriteTextures;
class UiFonts;

class UiRenderer {
 public:
  // The GL context must be current, here and in every later call.
  UiRenderer(SDL_Window* window, SDL_GLContext context);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // True when the UI took the event: a press or drag that began on the UI, or typing into a field.
  bool HandleEvent(const SDL_Event& event);
  // After the world is drawn, before the buffer swap; the size is the drawable's, in pixels.
  void Draw(engine::Engine& engine, int width, int height);

  // Draws a camera's view into a rectangle of window pixels, origin at the bottom left.
  using ViewDrawer =
      std::function<void(engine::Engine& engine, const engine::Camera& camera, int x, int y, int width, int height)>;
  void SetViewDrawer(ViewDrawer drawer) { viewDrawer_ = std::move(drawer); }
  // The GL texture that holds a target texture's picture, 0 when there is none yet; raw images
  // show it.
  using TextureSource = std::function<unsigned(const engine::RenderTexture& texture)>;
  void SetTextureSource(TextureSource source) { textureSource_ = std::move(source); }

  // The input field taking typed text, if any.
  engine::InputField* editing() const { return editing_.get(); }

  // The faces the texts are drawn in.
  const UiFonts& fonts() const { return *fonts_; }
  // The textures of the sprites drawn so far.
  const SpriteTextures& spriteTextures() const { return *spriteTextures_; }

 private:
  enum class AdPart { None, Close, Body };
  struct Pointer {
    bool finger = false;
    SDL_FingerID id = 0;
    engine::Handle<engine::Selectable> pressed;
    engine::Handle<engine::Slider> dragging;
    AdPart ad = AdPart::None;
  };
  struct ViewCall {
    const ViewDrawer* drawer;
    engine::Engine* engine;  // the frame's
    engine::Handle<engine::Camera> camera;
    int x;
    int y;
    int width;
    int height;
  };
  struct Point {
    float x;
    float y;
  };

  bool PointerDown(bool finger, SDL_FingerID id, Point at);
  bool PointerMove(bool finger, SDL_FingerID id, Point at);
  // The mouse's hover: pointer exit on what it left, enter on what it came over.
  void Hover(Point at);
  bool PointerUp(bool finger, SDL_FingerID id, Point at);
  // Lets go of every press without a click, as when the window loses the focus.
  void ReleasePointers();
  bool OverUi(Point at);
  bool AnyFingerOnUi() const;
  std::vector<Pointer>::iterator FindPointer(bool finger, SDL_FingerID id);
  void DragTo(engine::Engine& engine, engine::Slider& slider, Point at);
  AdPart AdPartAt(engine::Engine& engine, Point at) const;
  static void DrawViewCall(const ImDrawList* list, const ImDrawCmd* command);
  void Focus(engine::InputField& field);
  void StopEditing(bool report);
  bool HandleKey(const SDL_KeyboardEvent& key);
  Point MousePixel(int x, int y) const;
  Point FingerPixel(float x, float y) const;

  SDL_Window* window_;
  ImGuiContext* imgui_ = nullptr;
  std::unique_ptr<UiFonts> fonts_;
  std::unique_ptr<SpriteTextures> spriteTextures_;
  bool fontTextureMade_ = false;  // the backend made the atlas's first texture
  int width_ = 0;
  int height_ = 0;
  std::vector<Pointer> pointers_;
  engine::Handle<engine::InputField> editing_;
  engine::Handle<engine::GameObject> hovered_;
  bool textInput_ = false;  // SDL's text input is on for editing_
  ViewDrawer viewDrawer_;
  TextureSource textureSource_;
  std::deque<ViewCall> viewCalls_;  // this frame's; the draw data points at them
};

}  // namespace window
