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
  // Following the player costs a little, so only every Nth frame.
  if (N <= 0 || engine().time().frameCount % static_cast<std::uint64_t>(N) != 0) return;
  engine::Transform* player = hub::Player();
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
