#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"

// The big map screen's job buttons: each sits at the map camera's screen point of its job's place
// in the world. Choosing one and accepting dispatches that job. While a job or mission runs, or
// the player is already on his way to a job, only the area names show.
class MissionPickIcon : public engine::Component {
  KORVIN_COMPONENT(MissionPickIcon, engine::Component)
  static void Describe(engine::ClassBuilder<MissionPickIcon>& c);

  engine::Handle<engine::Camera> cam;
  std::vector<engine::Handle<engine::Transform>> icons;        // the jobs' world points
  std::vector<engine::Handle<engine::Transform>> iconsButton;  // entry i belongs to icons[i]
  engine::Handle<engine::Transform> derbyPos;
  engine::Handle<engine::Transform> derbyButton;
  engine::Handle<engine::GameObject> buttonParent;
  engine::Handle<engine::GameObject> areaNameHolder;
  std::int32_t jobNumber = 0;  // the job chosen last

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  void SetMissionName(int jobIndex);
  void AcceptMission();
  // Points the screen indicator and the guide line at target.
  void Drawpath(engine::Transform* target);

 private:
  static bool Busy();
  void PlaceButtons();
};
