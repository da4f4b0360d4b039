#pragma once

#include <cstdint>
#include <vector>

#include "jobs/JobDealer.h"
#include "jobs/JobKit.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/physics/ContactHandler.h"

class CraneController;
class ContainerCargo;

// The crane job at the port: the player walks into the crane's trigger, takes the job in the
// hub's prompt and, from the crane's view, lifts the marked container off the ship with the
// magnet and sets it down in the marked zone; every drop brings the next container. It pays
// nothing. The dealer sits on the trigger object.
class CraneDealer : public JobDealer, public physics::ContactHandler {
  KORVIN_COMPONENT(CraneDealer, JobDealer)
  static void Describe(engine::ClassBuilder<CraneDealer>& c);

  // The resource templates of the containers, followed by their number.
  static constexpr const char* kContainerTemplate = "ContainerPrefabs/Container";

  CraneDealer() { DealerNumber = 4; }

  engine::Handle<engine::Transform> MiniMaptarget;          // what the minimap follows while the job runs
  engine::Handle<CraneController> _craneControls;           // on only while the job runs
  engine::Handle<engine::Transform> currentpickedContainer;  // the container on the magnet
  bool isContainerConnected = false;                        // a container hangs on the magnet
  engine::Handle<engine::GameObject> dropButton;            // lets go of the container by hand
  engine::Handle<engine::GameObject> containerArrow;        // marks the container to pick
  engine::Handle<engine::GameObject> craneUIControls;       // the on-screen crane controls
  engine::Handle<engine::GameObject> chain;                 // shown while the job runs
  std::vector<engine::Handle<engine::GameObject>> cameras;  // the crane's selectable views
  std::int32_t nextCamera = 0;                              // the one shown
  engine::Handle<engine::GameObject> craneCamera;           // the crane's view while the job runs
  engine::Handle<engine::GameObject> activeContainer;       // the last container made
  std::int32_t totalContainer = 1;                          // how many container templates there are
  engine::Handle<ContainerCargo> _containerCargo;           // the ship's container slots
  engine::Handle<engine::GameObject> dropPointTrigger;      // the zone a container goes to
  std::vector<engine::Handle<engine::Transform>> dropPoints;  // where the zone may lie
  engine::Handle<engine::GameObject> triggerObject;         // the visible mark of the crane's trigger
  engine::Handle<engine::Transform> playerHoldPoint;        // where the player waits during the job
  engine::Handle<engine::AudioSource> audioSource;          // the pick-up sound
  engine::Handle<engine::GameObject> PlayermapIcon;         // the player's minimap icon

  // The player walking in on foot asks for the job; walking out shows the crane's marks again.
  void OnTriggerEnter(physics::Collider& other) override;
  void OnTriggerExit(physics::Collider& other) override;
  void OnDestroy() override;

  // Opens the hub's job prompt for the crane, unless a job or mission runs.
  void AskForPermission();
  void StartMission();
  void CloseDialog();
  // The leave handler.
  void OnJobLeftDone();
  // A container took hold of the magnet.
  void PickContainer();
  // Lets go of the container on the magnet where it is.
  void DropContainer();
  // A container reached the zone: the next one and a new zone.
  void SpawnNextContainer();
  void PlaceContainer();
  void DisableTriggerObject();
  void SwitchCamera();
  void AskedLeaveJobDialog();

  // The job runs (started and not yet left).
  bool running() const { return running_; }

 private:
  engine::Transform* DrawnDropPoint() const;
  void MoveDropZone();
  void SetMarkerIcon(bool on);
  void ParkPlayer(bool parked);

  jobs::PromptBinding prompt_;
  bool running_ = false;
};
