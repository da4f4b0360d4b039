/*
 * Keeps the map's job buttons over their places in the world by projecting each point through the
 * map camera, once on showing and then every frame until a mission runs or the player heads for a
 * job. Choosing a button only stores its index; accepting hands that index to the dealer registry,
 * which does the dispatching.
 */
#include "jobs/MissionPickIcon.h"

#include <algorithm>
#include <cstddef>

#include "core/hub/MGameManager.h"
#include "jobs/JobKit.h"
#include "jobs/MDealers.h"

void MissionPickIcon::Describe(engine::ClassBuilder<MissionPickIcon>& c) {
  c.Method("SetMissionName", &MissionPickIcon::SetMissionName);
  c.Method("AcceptMission", &MissionPickIcon::AcceptMission);
}

bool MissionPickIcon::Busy() {
  const MGameManager& game = MGameManager::Instance();
  return game.isInMission || game.isGoingToJob;
}

void MissionPickIcon::OnEnable() {
  SetActive(areaNameHolder, true);
  if (Busy()) {
    SetActive(buttonParent, false);
    return;
  }
  // Placed at once rather than left to the next Update, so the buttons don't show at stale
  // positions.
  SetActive(buttonParent, true);
  PlaceButtons();
}

void MissionPickIcon::Update() {
  // Whether the buttons show is decided in OnEnable; here a busy game only stops them from being
  // moved.
  if (!Busy()) PlaceButtons();
}

void MissionPickIcon::OnDisable() {
  SetActive(areaNameHolder, false);
  SetActive(buttonParent, false);
}

void MissionPickIcon::PlaceButtons() {
  const engine::Camera* view = cam.get();
  if (!view) return;
  // A point without its button (or a button without its point) stays off the map.
  const std::size_t placed = std::min(icons.size(), iconsButton.size());
  for (std::size_t i = 0; i < placed; ++i) {
    const engine::Transform* point = icons[i].get();
    engine::Transform* button = iconsButton[i].get();
    if (point && button) button->SetPosition(view->WorldToScreenPoint(point->position()));
  }
  const engine::Transform* derby = derbyPos.get();
  engine::Transform* button = derbyButton.get();
  if (derby && button) button->SetPosition(view->WorldToScreenPoint(derby->position()));
}

void MissionPickIcon::SetMissionName(int jobIndex) { jobNumber = jobIndex; }

void MissionPickIcon::AcceptMission() {
  // With no choice made yet, jobNumber is still 0 and job 0 is dispatched.
  if (MDealers* registry = MDealers::Instance.get()) registry->ActiveMissionManual(jobNumber);
}

void MissionPickIcon::Drawpath(engine::Transform* target) { jobs::GuideTo(target, target); }
