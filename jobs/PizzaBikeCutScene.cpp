/*
 * Steps through the dialogue on a timer while the main canvas is hidden and the bike camera is
 * off. Running out of lines and skipping both end by hiding the object, so OnDisable is the one
 * place that restores the canvas and camera.
 */
#include "jobs/PizzaBikeCutScene.h"

#include <cstddef>

#include "platform/engine/Random.h"

void PizzaBikeCutScene::Describe(engine::ClassBuilder<PizzaBikeCutScene>& c) {
  c.Method("SkipDialog", &PizzaBikeCutScene::SkipDialog);
}

void PizzaBikeCutScene::OnEnable() {
  SetActive(mainCanvas, false);
  if (bikephysics::BikeCamera* camera = bikeCamera.get()) camera->SetEnabled(false);
  count = 0;
  ShowLine();
  lines_ = StartRoutine(PlayLines());
}

void PizzaBikeCutScene::OnDisable() {
  // Going down with the scene: nothing to give back.
  if (!gameObject().IsAlive()) return;
  lines_ = 0;  // a hidden object's routines are over
  if (bikephysics::BikeCamera* camera = bikeCamera.get()) camera->SetEnabled(true);
  SetActive(mainCanvas, true);
}

void PizzaBikeCutScene::ShowLine() {
  if (count < 0 || static_cast<std::size_t>(count) >= pizzaBikeDialogs.size()) return;
  std::string line = pizzaBikeDialogs[static_cast<std::size_t>(count)];
  if (count == kFlavourLine && !pizzaFlavour.empty()) {
    // The upper bound is excluded: four flavours draw an index from 0 to 3.
    const int drawn = engine::Random::Range(0, static_cast<int>(pizzaFlavour.size()));
    line += "<color=orange>" + pizzaFlavour[static_cast<std::size_t>(drawn)] + "</color>";
  }
  if (engine::Text* label = dialogText.get()) label->SetText(line);
}

engine::Routine<> PizzaBikeCutScene::PlayLines() {
  for (;;) {
    co_await engine::WaitForSeconds(kLineSeconds);
    ++count;
    // Four lines show at 0, 3, 6 and 9 seconds and the scene closes at 12; an empty list closes
    // after one wait.
    if (static_cast<std::size_t>(count) >= pizzaBikeDialogs.size()) break;
    ShowLine();
  }
  lines_ = 0;
  gameObject().SetActive(false);
}

void PizzaBikeCutScene::SkipDialog() {
  // An id of 0 means that no routine is running.
  if (lines_ != 0) StopRoutine(lines_);
  lines_ = 0;
  gameObject().SetActive(false);
}
