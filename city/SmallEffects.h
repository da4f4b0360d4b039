#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "platform/tween/Tween.h"

// Small components that give an object a look that moves: a scrolling texture, a fading
// picture, a random sound, the frame rate on screen.

// Scrolls a renderer's main texture for ever, as water and signs do.
class TextureUVOffset : public engine::Component {
  KORVIN_COMPONENT(TextureUVOffset, engine::Component)
  static void Describe(engine::ClassBuilder<TextureUVOffset>& c);

  engine::Vector2 scrollOfset;  // the scroll's direction and pace, per second
  engine::Vector2 offset;  // where the texture stands now
  float speed = 1;
  engine::Handle<engine::Renderer> renderer;
  float changeValueTime = 5;
  float minTime = 4;
  float maxTime = 10;

  void Update() override;
  // Turns the horizontal scroll round.
  void ChangeValueOffsetTime();
};

// Fades a picture out and in again for as long as it is enabled.
class LeanTweenAlphaChange : public engine::Component {
  KORVIN_COMPONENT(LeanTweenAlphaChange, engine::Component)

  engine::Handle<engine::Graphic> rect;  // the picture that fades

  void OnEnable() override;
  void OnDisable() override;

 private:
  // One fade at a time: stopped when switched off, the picture back at the alpha it had, so a
  // picture shown again fades over its whole range once, not under a pile of older fades.
  tween::TweenHandle fade_;
  float shownAlpha_ = 1;
};

// Plays one sound picked at random each time its object is switched on.
class RandomAudioClipOnEnable : public engine::Component {
  KORVIN_COMPONENT(RandomAudioClipOnEnable, engine::Component)

  std::vector<std::string> Sounds;  // the clips to pick from

  void OnEnable() override;
};

// The screen's size and the frames per second since the start, for developers.
class FPSDisplay : public engine::Component {
  KORVIN_COMPONENT(FPSDisplay, engine::Component)

  std::int32_t avgFrameRate = 0;
  engine::Handle<engine::Text> display_Text;

  void Update() override;
};

// Settings of an up-and-down bob that the scene keeps on some pick-ups; it moves nothing.
class MUpDownAnimation : public engine::Component {
  KORVIN_COMPONENT(MUpDownAnimation, engine::Component)

  float yValue = 1;
  float tTime = 0.3f;
};
