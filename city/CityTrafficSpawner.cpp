#include "city/CityTrafficSpawner.h"

#include "core/hub/Hub.h"
#include "core/hub/TrafficSetting.h"
#include "platform/engine/Engine.h"
#include "platform/traffic/TrafficAI.h"
#include "vehicles/CarIndex.h"

void CityTrafficSpawner::Start() {
  if (TrafficSetting::IsStored()) amount = TrafficSetting::Read();
  Super::Start();
}

void CityTrafficSpawner::Update() {
  engine::Transform* player = hub::Player();
  // The traffic makes way for the player on foot as for one of its own: unseen, the walkers
  // walked into him and shoved him along the pavement, and a bike, which has no brake zone as a
  // car has, ran him over in its lane.
  const bool onFoot = player && player->gameObject().CompareTag("Player");
  if (obstacle.get() != (onFoot ? player : nullptr)) obstacle = onFoot ? player : nullptr;
  // Following the player costs a little, so only every Nth frame.
  if (N <= 0 || engine().time().frameCount % static_cast<std::uint64_t>(N) != 0) return;
  if (!player) return;
  const engine::Vector3 at = player->position();
  transform().SetPosition({at.x, transform().position().y, at.z});
}

void CityTrafficSpawner::OnAgentAdded(int slot, traffic::TrafficAI& agent) {
  Super::OnAgentAdded(slot, agent);
  CarIndex* index = agent.gameObject().GetComponent<CarIndex>();
  if (!index) index = &agent.gameObject().AddComponent<CarIndex>();
  index->myIndex = slot;
}
