#pragma once

#include "core/menu/MenuRewards.h"
#include "core/hud/SettingsDialog.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Ui.h"

// The settings dialog and the coin reward panel, as the menu and the city both show them.
namespace scenes {

struct SettingsPanelParts {
  SettingsDialog& dialog;
  engine::GameObject& panel;      // hidden; what opens and closes
  engine::Button& closeButton;    // plays the back sound; the scene adds how it closes
};

// The dialog's holder stays active so that the settings are read and seeded when the scene
// starts; the panel under it is hidden.
SettingsPanelParts BuildSettingsPanel(engine::Scene& scene, engine::Transform& parent);

struct RewardPanelParts {
  RewardPanel& reward;
  engine::GameObject& panel;  // hidden, with its own close button
  engine::Button& watchAdButton;
};

RewardPanelParts BuildRewardPanel(engine::Scene& scene, engine::Transform& parent);

}  // namespace scenes
