/*
 * Four independent components, each driven by its own enable or update call and none sharing state
 * with another. Missing renderers, pictures, sound sources or labels are passed over quietly.
 */
#include "city/SmallEffects.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/tween/Tween.h"

void TextureUVOffset::Describe(engine::ClassBuilder<TextureUVOffset>& c) {
  c.Method("ChangeValueOffsetTime", &TextureUVOffset::ChangeValueOffsetTime);
}

void TextureUVOffset::Update() {
  const float step = speed * engine().time().deltaTime;
  // The offset moves on even without a renderer. A scroll of 0.5 at speed 2 over a 0.02 s frame
  // adds 0.02.
  offset = {offset.x + scrollOfset.x * step, offset.y + scrollOfset.y * step};
  engine::Renderer* shown = renderer.get();
  if (!shown) return;
  if (std::shared_ptr<engine::Material> material = shown->material()) material->SetTextureOffset("_MainTex", offset);
}

// Only the direction flips; the offset is kept, so the texture turns round without jumping.
void TextureUVOffset::ChangeValueOffsetTime() { scrollOfset.x = -scrollOfset.x; }

void LeanTweenAlphaChange::OnEnable() {
  if (engine::Graphic* picture = rect.get()) {
    // Read before the fade starts, because the fade overwrites the alpha that OnDisable has to put
    // back.
    shownAlpha_ = picture->alpha();
    fade_ = tween::Alpha(*picture, 0, 1).SetLoops(tween::kInfinite, tween::LoopType::Yoyo);
  }
}

void LeanTweenAlphaChange::OnDisable() {
  if (!fade_.IsActive()) return;
  fade_.Kill();
  if (engine::Graphic* picture = rect.get()) picture->SetAlpha(shownAlpha_);
}

void RandomAudioClipOnEnable::OnEnable() {
  if (Sounds.empty()) return;
  auto* source = gameObject().GetComponent<engine::AudioSource>();
  if (!source) return;
  const int pick = engine::Random::Range(0, static_cast<int>(Sounds.size()));
  source->PlayOneShot(Sounds[static_cast<std::size_t>(pick)]);
}

void FPSDisplay::Update() {
  const engine::Time& time = engine().time();
  if (time.realtimeSinceStartup > 0) {
    // An average over the whole run, cut to a whole number: 3000 frames in 60 s show as 50, and a
    // short stutter hardly moves it.
    avgFrameRate = static_cast<std::int32_t>(static_cast<double>(time.frameCount) / time.realtimeSinceStartup);
  }
  if (engine::Text* label = display_Text.get()) {
    label->SetText(std::to_string(engine::Screen::width()) + " x " + std::to_string(engine::Screen::height()) + "\n" +
                   std::to_string(avgFrameRate) + " FPS");
  }
}
