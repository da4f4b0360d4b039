#pragma once

#include <cstdint>
#include <vector>

#include "jobs/JobDealer.h"
#include "jobs/JobKit.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/physics/ContactHandler.h"
#include "platform/physics/Rigidbody.h"

class ForkLifter;

// The forklift job in the yard: a pallet waits at a pick point drawn at random; the player slides
// the fork under it, carries it to a drop point drawn at random and sets it down there, which
// pays a fixed reward and places the next pallet.
class ForklifterDriverDealer : public JobDealer {
  KORVIN_COMPONENT(ForklifterDriverDealer, JobDealer)
  static void Describe(engine::ClassBuilder<ForklifterDriverDealer>& c);

  // The resource templates of the pallets, followed by their number.
  static constexpr const char* kPalletTemplate = "ForksPrefabs/Pallet";

  ForklifterDriverDealer() { DealerNumber = 3; }

  engine::Handle<engine::GameObject> forkLifter;
  std::vector<engine::Handle<engine::GameObject>> pickPoint;  // each with a ForkLifterPicker
  std::vector<engine::Handle<engine::GameObject>> dropPoint;  // each with a ForkLifterDropPoint
  std::int32_t pickSelectedIndex = 0;
  std::int32_t dropSelectedIndex = 0;
  std::int32_t numberOfPallets = 8;  // how many pallet templates there are
  std::int32_t randPallet = 0;       // the template of the current pallet
  engine::Handle<engine::GameObject> activePallet;
  std::int32_t reward = 50;  // pay per pallet
  engine::Handle<engine::GameObject> forkLifterControls;  // the fork's on-screen controls
  engine::Handle<engine::AudioSource> pickPalletAudio;

  bool PlayerInJobVehicle() const override;
  void AskCurrentVehicleForPermission() override;
  engine::Transform* GoingToJobTarget() const override;
  void OnDestroy() override;

  // The forklift asks: the prompt with its texts, the other dealers hidden.
  void AskedBy(ForkLifter& lifter);
  void StartMission();
  void CloseDialog();
  // The leave handler.
  void OnJobLeftDone();
  // A pallet is on the fork: a drop point is drawn and shown.
  void ActiveDropPoint();
  // A pallet was set down: pay, and the next pallet at a pick point drawn anew.
  void UpdateNewDropSet();
  void MissionComplete();

  bool running() const { return running_; }

 private:
  engine::GameObject* PickPointAt(int index) const;
  engine::GameObject* DropPointAt(int index) const;
  // Draws a pick point, shows it and places a pallet drawn anew on it.
  void PlacePallet();

  jobs::PromptBinding prompt_;
  bool running_ = false;
};

// A pick point: the fork coming in lifts the waiting pallet onto its seat.
class ForkLifterPicker : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(ForkLifterPicker, engine::Component)

  engine::Handle<ForklifterDriverDealer> _Dealer;
  engine::Handle<engine::Transform> placePoint;  // where the pallet is placed

  void OnEnable() override;
  void OnTriggerEnter(physics::Collider& other) override;
};

// A drop point: the fork coming in sets the pallet down.
class ForkLifterDropPoint : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(ForkLifterDropPoint, engine::Component)
  static void Describe(engine::ClassBuilder<ForkLifterDropPoint>& c);

  engine::Handle<ForklifterDriverDealer> _Dealer;
  engine::Handle<physics::Rigidbody> rb;  // the body the last pallet was given

  void OnTriggerEnter(physics::Collider& other) override;
  // The set-down pallet stops moving a second after it was let go.
  void ResetRB();
};

namespace forklift {
// The name of the fork's collider object, the only thing that picks and drops.
inline constexpr const char* kForkName = "Fork";
}  // namespace forklift
