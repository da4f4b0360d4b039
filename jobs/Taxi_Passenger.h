#pragma once

#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

class TaxiDealer;

// A fare: switched on when the taxi pulls up, it walks to the taxi's door and gets in, rides to
// the drop, gets out and walks away.
class Taxi_Passenger : public engine::Component {
  KORVIN_COMPONENT(Taxi_Passenger, engine::Component)
  static void Describe(engine::ClassBuilder<Taxi_Passenger>& c);

  // Within this of the door the fare gets in.
  static constexpr float kEnterDistance = 1;
  static constexpr float kWalkOffDelay = 2;
  static constexpr float kReachedDelay = 5;

  engine::Handle<navigation::NavMeshAgent> agent;
  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::Animator> taxiDoorAnim;
  engine::Handle<engine::Transform> target;
  bool isEnter = false;
  bool isDrop = false;
  engine::Handle<TaxiDealer> taxiDealer;
  engine::Handle<physics::Collider> cc;
  engine::Handle<physics::Rigidbody> rigid;
  engine::Handle<engine::AudioSource> audioSource;
  std::string thanksClip;

  // Waiting is over: no more standing in the way or calling out.
  void OnEnable() override;
  void Update() override;

  void GetIn(TaxiDealer& td, engine::Animator* taxiAnim);
  void GetOut();
  void MoveToDropTarget();
  void Reached();

 private:
  void WalkIn();
  void PlayDoor();
};
