#include "city/CityTrafficSpawner.h"

#include <algorithm>
#include <span>

#include "core/hub/Hub.h"
#include "core/hub/TrafficSetting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PortableMath.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Collider.h"
#include "platform/traffic/TrafficAI.h"
#include "platform/view/ScreenView.h"
#include "vehicles/CarIndex.h"

namespace {

// The ground a vehicle covers, from its solid boxes (its body, a bike's tyres), in its own frame;
// a car's size where it has none.
traffic::TrafficSpawner::Footprint FootprintOf(const engine::Transform& vehicle) {
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  bool any = false;
  for (const physics::BoxCollider* box : vehicle.gameObject().GetComponentsInChildren<physics::BoxCollider>(true)) {
    if (box->isTrigger()) continue;
    const engine::Vector3 half = box->size() * 0.5f;
    for (const float x : {-half.x, half.x}) {
      for (const float z : {-half.z, half.z}) {
        const engine::Vector3 corner = vehicle.InverseTransformPoint(
            box->transform().TransformPoint(box->center() + engine::Vector3{x, 0, z}));
        minX = any ? std::min(minX, corner.x) : corner.x;
        maxX = any ? std::max(maxX, corner.x) : corner.x;
        minZ = any ? std::min(minZ, corner.z) : corner.z;
        maxZ = any ? std::max(maxZ, corner.z) : corner.z;
        any = true;
      }
    }
  }
  traffic::TrafficSpawner::Footprint footprint;
  if (!any) return footprint;
  footprint.centre = {(minX + maxX) / 2, 0, (minZ + maxZ) / 2};
  footprint.length = maxZ - minZ;
  footprint.width = maxX - minX;
  return footprint;
}

// Inside the camera's view, with room round the frame for an agent's size. A map's view from
// above (orthographic) shows none of the street.
bool InViewOf(const engine::Camera* camera, const engine::Vector3& point) {
  if (!camera || !camera->isActiveAndEnabled() || camera->orthographic) return false;
  // An agent's middle, and as far round it as half a car's length reaches.
  constexpr float kMiddleHeight = 1;
  constexpr float kReach = 3;
  const engine::Vector3 middle = point + engine::Vector3::up() * kMiddleHeight;
  // Beside the camera it is seen whatever the picture shows.
  if (engine::Vector3::Distance(middle, camera->transform().position()) < kReach) return true;
  const engine::Vector3 screen = camera->WorldToScreenPoint(middle);
  if (screen.z <= 0 || screen.z > camera->farClipPlane + kReach) return false;
  const float height = static_cast<float>(camera->pixelHeight());
  const float width = static_cast<float>(camera->pixelWidth());
  const float tanHalf = engine::mathf::Tan(camera->fieldOfView * 0.5f * engine::mathf::Deg2Rad);
  const float slack = kReach * height * 0.5f / (screen.z * std::max(tanHalf, 1e-3f));
  return screen.x >= -slack && screen.x <= width + slack && screen.y >= -slack && screen.y <= height + slack;
}

}  // namespace

void CityTrafficSpawner::Start() {
  if (TrafficSetting::IsStored()) amount = TrafficSetting::Read();
  Super::Start();
}

void CityTrafficSpawner::Update() {
  engine::Transform* player = hub::Player();
  // The traffic makes way for the player on foot as for one of its own: unseen, the walkers
  // walked into him and shoved him along the pavement.
  const bool onFoot = player && player->gameObject().CompareTag("Player");
  if (obstacle.get() != (onFoot ? player : nullptr)) obstacle = onFoot ? player : nullptr;
  // And for the vehicles he got out of, which the traffic took for nothing: the cars ran into one
  // where he left it in a lane, and the walkers shoved it along the pavement.
  FollowLeftVehicles();
  // Following the player costs a little, so only every Nth frame.
  if (N <= 0 || engine().time().frameCount % static_cast<std::uint64_t>(N) != 0) return;
  if (!player) return;
  const engine::Vector3 at = player->position();
  transform().SetPosition({at.x, transform().position().y, at.z});
}

// Every one he left, not only the last: one left earlier still stands where he left it. Each
// keeps its place in the list while it stands, so its ground is measured once.
void CityTrafficSpawner::FollowLeftVehicles() {
  static_assert(LeftVehicleSet::kMost <= kMostStandingVehicles, "room for every vehicle the player left");
  const std::span<const engine::Handle<engine::Transform>> left = hub::LeftVehicles();
  const auto isLeft = [&](const engine::Transform* vehicle) {
    return std::any_of(left.begin(), left.end(), [&](const auto& held) { return held.get() == vehicle; });
  };
  for (StandingVehicle& standing : standingVehicles) {
    if (standing.vehicle && !isLeft(standing.vehicle.get())) standing.vehicle.Reset();
  }
  for (const engine::Handle<engine::Transform>& held : left) {
    engine::Transform* vehicle = held.get();
    const auto known = [&](const StandingVehicle& standing) { return standing.vehicle.get() == vehicle; };
    if (!vehicle || std::any_of(standingVehicles.begin(), standingVehicles.end(), known)) continue;
    const auto free = std::find_if(standingVehicles.begin(), standingVehicles.end(),
                                   [](const StandingVehicle& standing) { return !standing.vehicle; });
    if (free == standingVehicles.end()) break;
    free->vehicle = vehicle;
    free->footprint = FootprintOf(*vehicle);
  }
}

void CityTrafficSpawner::OnAgentAdded(int slot, traffic::TrafficAI& agent) {
  Super::OnAgentAdded(slot, agent);
  CarIndex* index = agent.gameObject().GetComponent<CarIndex>();
  if (!index) index = &agent.gameObject().AddComponent<CarIndex>();
  index->myIndex = slot;
}

bool CityTrafficSpawner::InSight(const engine::Vector3& point) const {
  // What the screen shows, which may be a cut-scene's camera and not the player's. And the
  // player's own while it is on, drawn under a cut-scene's: a skip hands the view back to it at
  // once, and what stands before it must still be there.
  const engine::Camera* screen = view::ScreenCamera(engine());
  const engine::Camera* players = hub::ActiveCamera();
  return InViewOf(screen, point) || (players != screen && InViewOf(players, point));
}
