#pragma once

#include "platform/traffic/TrafficSpawner.h"

// The city's traffic spawner: it takes its amount from the settings, stamps each agent with its
// slot, and keeps its spawning area under the player on the ground plane.
class CityTrafficSpawner : public traffic::TrafficSpawner {
  KORVIN_COMPONENT(CityTrafficSpawner, traffic::TrafficSpawner)

  void Start() override;
  void Update() override;

 protected:
  void OnAgentAdded(int slot, traffic::TrafficAI& agent) override;
};
