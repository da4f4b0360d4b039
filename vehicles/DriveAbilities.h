#pragma once

#include <cstdint>
#include <vector>

#include "platform/character/Ability.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/EventBus.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "vehicles/DriveSources.h"

// Where the seven drive abilities differ. Everything else about finding a vehicle, walking to
// it or jumping in, sitting, driving and getting out is one state machine, DriveAbility.
struct DriveVariant {
  const char* name;
  // Start locations read once per approach and kept, or read on every evaluation.
  bool cachedStartLocations;
  // The animator events that finish the entry and the exit; none for the teleport-only ones.
  const char* enteredEvent;
  const char* exitedEvent;
  // Lower the capsule's upper end cap while seated.
  bool movesCapsuleEndCap;
  // Keep turning the seated character to the seat.
  bool turnsToSeat;
  // The exit clears the gravity alignment and forced root-motion rotation, reads the start
  // locations again and puts the character at the first one.
  bool exitPlacesCharacter;
  // The exit re-arms the start-location cache.
  bool exitReArms;
  // Stops itself once out even in teleport mode (the others: only when animated).
  bool stopsItselfInTeleport;
  // Debug lines: every stop request, a teleport exit, a teleport entry (or none).
  const char* stopRequestLog;
  const char* teleportExitLog;
  const char* teleportEnterLog;
  // The animator's "AbilityIndex" while it runs.
  int abilityIndex;
};

// The drive ability: finds a vehicle with a drive source of its family, walks to its first start
// location (or, in teleport mode, jumps in at once), sits, drives and gets out again.
class DriveAbility : public character::DetectObjectAbility {
  KORVIN_COMPONENT(DriveAbility, character::DetectObjectAbility)

  enum class DriveState : std::int32_t { Enter = 0, Drive = 1, Exit = 2, ExitComplete = 3 };

  bool m_TeleportEnterExit = false;
  bool m_CanAim = false;
  float m_MoveSpeed = 0.2f;
  float m_RotationSpeed = 2;
  bool m_DisableMeshRenderers = false;
  engine::Handle<engine::Transform> m_OriginalParent;
  DriveState m_DriveState = DriveState::Enter;
  std::vector<engine::Handle<engine::Renderer>> m_SkinnedMeshRenderers;
  character::UpdateLocation m_StartUpdateLocation = character::UpdateLocation::Update;
  float m_Epsilon = 0.99999f;
  // The cached variants' start locations; one empty slot until they are first read.
  std::vector<engine::Handle<character::StartLocation>> startLocations{engine::Handle<character::StartLocation>{}};

  const DriveVariant& variant() const { return variant_; }
  // The seat: the source's DriverLocation, else its Transform; nullptr without a source.
  engine::Transform* Seat() const;
  // The first start location of the source, read without telling the source.
  character::StartLocation* PeekStartLocation() const;
  // On foot with a vehicle of the family in reach that can be got into: what the HUD's prompt
  // shows. Looks without telling the vehicle.
  bool VehicleInReach();
  // How far round the character a vehicle is found, whichever way he faces.
  static constexpr float kReach = 2.5f;

  void Awake() override;
  void OnDestroy() override;

  bool CanStartAbility() override;
  character::StartLocation* GetValidStartLocation();
  std::vector<engine::Handle<character::StartLocation>> GetMoveTowardsLocations() override;
  float MoveTowardsInputMagnitude() const override { return m_MoveSpeed; }
  bool ShouldBlockAbilityStart(const character::Ability& starting) const override;
  void AbilityStarted() override;
  void WillTryStopAbility() override;
  bool CanStopAbility() override;
  void AbilityStopped(bool force) override;
  void UpdateAbility(float deltaTime) override;
  bool UpdateRotation(float deltaTime) override;
  bool OverridesMovement() const override { return true; }
  int AbilityIntData() const override;
  float AbilityFloatData() const override;

  // The animator's entered and exited events; ignored unless the ability runs and waits for them.
  void HandleEnteredEvent();
  void HandleExitedEvent();

 protected:
  explicit DriveAbility(const DriveVariant& variant);

  enum class SourceCall { EnterVehicle, EnteredVehicle, ExitVehicle, ExitedVehicle, GoingForVehicle };

  // The family's source, through the interface of the subclass.
  virtual engine::Component* SourceComponent() const = 0;
  virtual engine::GameObject* SourceObject() const = 0;
  virtual engine::Transform* SourceTransform() const = 0;
  virtual engine::Transform* SourceDriverLocation() const = 0;
  virtual std::int32_t SourceAnimatorID() const = 0;
  virtual void CallSource(SourceCall call) = 0;
  // Takes the source of the family from the object's parents; false when it has none.
  virtual bool TakeSource(engine::GameObject& candidate) = 0;
  // The cached variants' instance flag, or the uncached variants' class-wide one.
  virtual bool& ReArmFlag() = 0;

  bool IsValidObject(engine::GameObject& candidate) override;

 private:
  std::vector<engine::Handle<character::StartLocation>> ReadStartLocations() const;
  void Entered();
  void Exited();
  void ShowHiddenRenderers();
  void PlaceAt(const character::StartLocation& location, bool stopAllAbilities);

  const DriveVariant& variant_;
  // The source the cached start locations were read from.
  engine::Handle<engine::Component> cachedFrom_;
  bool capsuleLowered_ = false;
};

// The part of a drive ability that knows its family's interface.
template <class I>
class DriveAbilityOf : public DriveAbility {
 public:
  SourceRef<I> m_DriveSource;

 protected:
  using DriveAbility::DriveAbility;

  engine::Component* SourceComponent() const override { return m_DriveSource.component(); }
  engine::GameObject* SourceObject() const override {
    I* source = m_DriveSource.get();
    return source ? source->GameObject() : nullptr;
  }
  engine::Transform* SourceTransform() const override {
    I* source = m_DriveSource.get();
    return source ? source->Transform() : nullptr;
  }
  engine::Transform* SourceDriverLocation() const override {
    I* source = m_DriveSource.get();
    return source ? source->DriverLocation() : nullptr;
  }
  std::int32_t SourceAnimatorID() const override {
    I* source = m_DriveSource.get();
    return source ? source->AnimatorID() : 0;
  }
  void CallSource(SourceCall call) override {
    I* source = m_DriveSource.get();
    if (!source) return;
    engine::GameObject& self = character();
    switch (call) {
      case SourceCall::EnterVehicle: source->EnterVehicle(self); break;
      case SourceCall::EnteredVehicle: source->EnteredVehicle(self); break;
      case SourceCall::ExitVehicle: source->ExitVehicle(self); break;
      case SourceCall::ExitedVehicle: source->ExitedVehicle(self); break;
      case SourceCall::GoingForVehicle: source->GoingForVehicle(self); break;
    }
  }
  bool TakeSource(engine::GameObject& candidate) override {
    for (const engine::Transform* at = &candidate.transform(); at; at = at->parent()) {
      for (const auto& component : at->gameObject().components()) {
        if (!component->isActiveAndEnabled()) continue;
        if (I* source = dynamic_cast<I*>(component.get())) {
          m_DriveSource = source;
          return true;
        }
      }
    }
    return false;
  }
};

using CarDriveAbility = DriveAbilityOf<IDriveSource>;
using BikeDriveAbility = DriveAbilityOf<IBikeDriveSource>;
using BoatDriveAbility = DriveAbilityOf<IBoatDriveSource>;
using TankDriveAbility = DriveAbilityOf<ITankDriveSource>;
using JetDriveAbility = DriveAbilityOf<IJetDriveSource>;
using PlaneDriveAbility = DriveAbilityOf<IPlaneDriveSource>;
using TrainDriveAbility = DriveAbilityOf<ITrainDriveSource>;

// Cars: traffic, police, taxi and job cars.
class Drive final : public CarDriveAbility {
  KORVIN_COMPONENT(Drive, CarDriveAbility)
  static void Describe(engine::ClassBuilder<Drive>& c);
  static const DriveVariant kVariant;

  Drive() : CarDriveAbility(kVariant) {}
  bool isValid = true;
  void OnEnteredVehicle() { HandleEnteredEvent(); }
  void OnExitedVehicle() { HandleExitedEvent(); }

 protected:
  bool& ReArmFlag() override { return isValid; }
};

class BikeDrive final : public BikeDriveAbility {
  KORVIN_COMPONENT(BikeDrive, BikeDriveAbility)
  static void Describe(engine::ClassBuilder<BikeDrive>& c);
  static const DriveVariant kVariant;

  BikeDrive() : BikeDriveAbility(kVariant) {}
  // Shared by every character; the motorbike source consumes it and sets it back.
  static bool isvalid;
  void OnEnteredBikeVehicle() { HandleEnteredEvent(); }
  void OnExitedBikeVehicle() { HandleExitedEvent(); }

 protected:
  bool& ReArmFlag() override { return isvalid; }
};

class BoatDrive final : public BoatDriveAbility {
  KORVIN_COMPONENT(BoatDrive, BoatDriveAbility)
  static void Describe(engine::ClassBuilder<BoatDrive>& c);
  static const DriveVariant kVariant;

  BoatDrive() : BoatDriveAbility(kVariant) {}
  bool isValid = true;
  void OnBoatEnteredVehicle() { HandleEnteredEvent(); }
  void OnBoatExitedVehicle() { HandleExitedEvent(); }

 protected:
  bool& ReArmFlag() override { return isValid; }
};

class TankDrive final : public TankDriveAbility {
  KORVIN_COMPONENT(TankDrive, TankDriveAbility)
  static void Describe(engine::ClassBuilder<TankDrive>& c);
  static const DriveVariant kVariant;

  TankDrive() : TankDriveAbility(kVariant) {}
  bool isValid = true;
  void OnEnteredTankVehicle() { HandleEnteredEvent(); }
  void OnExitedTankVehicle() { HandleExitedEvent(); }

 protected:
  bool& ReArmFlag() override { return isValid; }
};

// The jet-pack and the helicopters.
class JetPackDrive final : public JetDriveAbility {
  KORVIN_COMPONENT(JetPackDrive, JetDriveAbility)
  static void Describe(engine::ClassBuilder<JetPackDrive>& c);
  static const DriveVariant kVariant;

  JetPackDrive() : JetDriveAbility(kVariant) {}
  // Shared by every character; the jet-pack source consumes it once per approach.
  static bool isvalid;
  void OnEnteredJetPackVehicle() { HandleEnteredEvent(); }
  void OnExitedJetPackVehicle() { HandleExitedEvent(); }

 protected:
  bool& ReArmFlag() override { return isvalid; }
};

// Listens to the motorbike's animator events.
class PlaneDrive final : public PlaneDriveAbility {
  KORVIN_COMPONENT(PlaneDrive, PlaneDriveAbility)
  static void Describe(engine::ClassBuilder<PlaneDrive>& c);
  static const DriveVariant kVariant;

  PlaneDrive() : PlaneDriveAbility(kVariant) {}
  static bool isvalid;  // written only
  void OnEnteredBikeVehicle() { HandleEnteredEvent(); }
  void OnExitedBikeVehicle() { HandleExitedEvent(); }

 protected:
  bool& ReArmFlag() override { return isvalid; }
};

class TrainDrive final : public TrainDriveAbility {
  KORVIN_COMPONENT(TrainDrive, TrainDriveAbility)
  static void Describe(engine::ClassBuilder<TrainDrive>& c);
  static const DriveVariant kVariant;

  TrainDrive() : TrainDriveAbility(kVariant) {}
  static bool isvalid;  // written only
  void OnEnteredTrainPackVehicle() { HandleEnteredEvent(); }
  void OnExitedTrainPackVehicle() { HandleExitedEvent(); }

 protected:
  bool& ReArmFlag() override { return isvalid; }
};

// The character's animation events of every vehicle family, passed on to its event bus.
class DriveAnimatorEvents : public character::AnimationEventRelay {
  KORVIN_COMPONENT(DriveAnimatorEvents, character::AnimationEventRelay)
  static void Describe(engine::ClassBuilder<DriveAnimatorEvents>& c);

  static constexpr char kEnteredBike[] = "OnAnimatorEnteredBike";
  static constexpr char kExitedBike[] = "OnAnimatorExitedBike";
  static constexpr char kEnteredJetPack[] = "OnAnimatorEnteredJetPack";
  static constexpr char kExitedJetPack[] = "OnAnimatorExitedJetPack";
  static constexpr char kEnteredTrainPack[] = "OnAnimatorEnteredTrainPack";
  static constexpr char kExitedTrainPack[] = "OnAnimatorExitedTrainPack";
};
