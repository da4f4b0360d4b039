#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace carphysics {
class CarCamera;
class CarController;
}  // namespace carphysics
namespace engine {
class Animator;
}
namespace physics {
class BoxCollider;
class Rigidbody;
}  // namespace physics
namespace traffic {
class SimpleCar;
class TrafficAI;
}  // namespace traffic

class CarCameraConfig;
class KorvinController;

// The steps the drive sources of the different vehicle families take alike, each in one place.
namespace drive_parts {

// The hub's player, or null while there is no hub or no player.
engine::Transform* HubPlayer();
// Whether the hub's player stands further than distance from the vehicle; false without him.
bool PlayerBeyond(const engine::Transform& vehicle, float distance);
// Whether the player sees the vehicle (or the spot it is to appear on), as the hub's traffic tells
// it; false without a traffic.
bool SeenByPlayer(const engine::Transform& vehicle);
// Whether home has room for the vehicle: nothing that moves (another vehicle, a walker, the
// player) stands in its box there. Its own parts, the ground and the triggers do not count.
bool HomeSpotClear(const engine::GameObject& vehicle, const engine::Transform& home);
// Whether a vehicle that goes home may appear on its home spot now: the spot has room for it
// (HomeSpotClear) and the player does not see it, or it would pop up before his eyes. For the
// home pose of each of its HomePoseHooks; true when it has none.
bool MayAppearAtHome(const engine::GameObject& vehicle);
// The same for a vehicle that keeps its own home.
bool MayAppearAtHome(const engine::GameObject& vehicle, const engine::Transform& home);
// Tags the hub's player, where there is one.
void TagHubPlayer(const char* tag);

// Every wheel behaviour and wheel collider of the controller (a bike's or a plane's too).
void SwitchWheels(carphysics::CarController* controller, bool on);
// Each named job hook is called on the first other component of the source's object that has it.
void CallHooks(engine::Component& source, const std::vector<std::string>& methods);
// The door flips open or shut: its sound and the animator's door trigger.
void ToggleDoor(bool& opened, engine::Animator* animator);
// The action button shows while the player drives, and a mission's warning is brought up to date.
void ShowActionButton(KorvinController* hub);

// The hub's driver twin sits in the vehicle at seat (the vehicle itself where it has none).
void SeatDriverTwin(engine::Transform& vehicle, engine::Transform* seat);
// The hub's driver twin is put away and let go of by the vehicle.
void ReleaseDriverTwin(KorvinController& hub);

// What getting into or out of a vehicle on the car physics switches.
struct CarSwitch {
  engine::Component& source;
  carphysics::CarController* car;
  const physics::Rigidbody* body;
  // Null where the source keeps its hands off the car camera.
  carphysics::CarCamera* camera;
  CarCameraConfig* cameraConfig;
  // Somebody drives: the character's own camera is his while he does not.
  bool hasCharacter;
  // The camera's auto focus, kept between two rides.
  bool& autoFocus;
  // Left faster than this, the tyres screech.
  float frictionSpeed;
};
// The parts of a source that names the car fields alike (m_CarController, rigid, m_Camera and the
// others): a car's, or a boat's or a tank's.
template <class Source>
CarSwitch CarSwitchOf(Source& source) {
  return {source,
          source.m_CarController.get(),
          source.rigid.get(),
          source.m_UseCarCameraController ? source.m_Camera.get() : nullptr,
          source.rcc_Config.get(),
          static_cast<bool>(source.m_Character),
          source.m_AutoFocus,
          Source::kFrictionSpeed};
}
// The player's panels, the engine, the controller and the car camera. On seats the driver twin
// through seatTwin before the engine starts; off switches the controller off a little later.
void SwitchCar(const CarSwitch& parts, bool on, const std::function<void()>& seatTwin);

// A driver for a seat: the first idle one under pool, placed on the seat and parented to it as
// the pool left him, or else a new one made on the seat from a template picked at random.
struct TakenDriver {
  engine::GameObject* driver = nullptr;
  bool pooled = false;
};
TakenDriver TakeDriver(engine::Engine& engine, engine::Transform& seat, const engine::Handle<engine::Transform>& pool,
                       const std::vector<engine::TemplateRef>& templates);

// The vehicle leaves its traffic slot, or takes it again for ai.
void LeaveTrafficSlot(engine::GameObject& vehicle);
void TakeTrafficSlot(engine::GameObject& vehicle, traffic::TrafficAI* ai);
// The traffic's own parts of the vehicle come back on and it takes its slot again.
void RejoinTraffic(engine::GameObject& vehicle, traffic::SimpleCar* simpleCar, traffic::TrafficAI* ai,
                   const engine::Handle<engine::GameObject>& trafficParts, physics::BoxCollider* sensor);

}  // namespace drive_parts
