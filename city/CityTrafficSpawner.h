#pragma once

#include "platform/traffic/TrafficSpawner.h"

// The city's traffic spawner: it takes its amount from the settings, stamps each agent with its
// slot, keeps its spawning area under the player on the ground plane, and has the traffic make way
// for the player on foot.
class CityTrafficSpawner : public traffic::TrafficSpawner {
  KORVIN_COMPONENT(CityTrafficSpawner, traffic::TrafficSpawner)

  void Start() override;
  void Update() override;

 protected:
  void OnAgentAdded(int slot, traffic::TrafficAI& agent) override;
};
