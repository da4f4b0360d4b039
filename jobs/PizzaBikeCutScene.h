#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bikephysics/BikeCamera.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Ui.h"

// The short dialogue at the restaurant when the pizza job starts: its lines one after another,
// three seconds each, over the play UI, which comes back when it is over or skipped.
class PizzaBikeCutScene : public engine::Component {
  KORVIN_COMPONENT(PizzaBikeCutScene, engine::Component)
  static void Describe(engine::ClassBuilder<PizzaBikeCutScene>& c);

  static constexpr float kLineSeconds = 3;
  // The line that names the order's flavour.
  static constexpr std::int32_t kFlavourLine = 3;

  engine::Handle<bikephysics::BikeCamera> bikeCamera;
  std::vector<std::string> pizzaBikeDialogs;
  std::vector<std::string> pizzaFlavour;
  engine::Handle<engine::Text> dialogText;
  engine::Handle<engine::GameObject> mainCanvas;
  std::int32_t count = 0;

  // Shown: from the first line.
  void OnEnable() override;
  // Hidden: the play UI and the bike camera come back.
  void OnDisable() override;
  // The skip button.
  void SkipDialog();

 private:
  void ShowLine();
  engine::Routine<> PlayLines();

  engine::RoutineId lines_ = 0;
};
