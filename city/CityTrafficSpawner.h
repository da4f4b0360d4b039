#pragma once

#include "platform/traffic/TrafficSpawner.h"

// The city's traffic spawner: it takes its amount from the settings, stamps each agent with its
// slot, keeps its spawning area under the player on the ground plane, and has the traffic make way
// for the player on foot and for the vehicles he left standing. A car or walker stuck or wrecked
// near him in his view waits there until he looks away or moves on, rather than vanishing before
// his eyes, and none is put back on the road where he sees it.
class CityTrafficSpawner : public traffic::TrafficSpawner {
  KORVIN_COMPONENT(CityTrafficSpawner, traffic::TrafficSpawner)

  void Start() override;
  void Update() override;

 protected:
  void OnAgentAdded(int slot, traffic::TrafficAI& agent) override;
  // Inside the view the screen shows (a cut-scene's camera drawn over the player's, say) or that
  // of the player's camera while it is on, with room round the frame for an agent's size.
  bool InSight(const engine::Vector3& point) const override;

 private:
  // The standing vehicles follow the hub's list of those the player left.
  void FollowLeftVehicles();
};
