#pragma once

#include <cstdint>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

// The vehicle's side of getting in and out: a drive ability on the character runs the sequence
// and calls these on the vehicle's drive source. Every vehicle family has its own interface with
// the same ten members in the same order; the interfaces share no base, so a source of one
// family can never be taken by another family's ability.
namespace drive_detail {

template <class Family>
class DriveSourceMembers {
 public:
  virtual ~DriveSourceMembers() = default;

  // 0: the vehicle's root object; its start locations are collected under it.
  virtual engine::GameObject* GameObject() const = 0;
  // 1: the character is parented to it and rides it; the seat when DriverLocation is empty.
  virtual engine::Transform* Transform() const = 0;
  // 2: the seat of a teleport entry.
  virtual engine::Transform* DriverLocation() const = 0;
  // 3: the vehicle's number; the character's animator gets it plus the drive state.
  virtual std::int32_t AnimatorID() const = 0;
  // 4: returned by every source; no ability reads it.
  virtual float EnteringDelay() const = 0;
  // 5: the entry begins.
  virtual void EnterVehicle(engine::GameObject& character) = 0;
  // 6: the character is seated and driving begins.
  virtual void EnteredVehicle(engine::GameObject& character) = 0;
  // 7: the exit begins (also on a forced stop before the exit finished).
  virtual void ExitVehicle(engine::GameObject& character) = 0;
  // 8: the character is out.
  virtual void ExitedVehicle(engine::GameObject& character) = 0;
  // 9: the ability has just read the vehicle's start locations for this character.
  virtual void GoingForVehicle(engine::GameObject& character) = 0;
};

}  // namespace drive_detail

class IDriveSource : public drive_detail::DriveSourceMembers<IDriveSource> {};
class IBikeDriveSource : public drive_detail::DriveSourceMembers<IBikeDriveSource> {};
class IBoatDriveSource : public drive_detail::DriveSourceMembers<IBoatDriveSource> {};
class ITankDriveSource : public drive_detail::DriveSourceMembers<ITankDriveSource> {};
class IJetDriveSource : public drive_detail::DriveSourceMembers<IJetDriveSource> {};
class IPlaneDriveSource : public drive_detail::DriveSourceMembers<IPlaneDriveSource> {};
class ITrainDriveSource : public drive_detail::DriveSourceMembers<ITrainDriveSource> {};
// Taken by no ability: helicopters are entered through the jet-pack family.
class IHeliDriveSource : public drive_detail::DriveSourceMembers<IHeliDriveSource> {};

// A family's interface with its five plain members read from the fields every drive source names
// alike (m_GameObject, m_Transform, m_DriverLocation, m_AnimatorID, m_EnteringDelay), and no
// interest in the walk-up unless the source says otherwise.
template <class Family, class Source>
class DriveSourceOf : public Family {
 public:
  engine::GameObject* GameObject() const final { return self().m_GameObject.get(); }
  engine::Transform* Transform() const final { return self().m_Transform.get(); }
  engine::Transform* DriverLocation() const final { return self().m_DriverLocation.get(); }
  std::int32_t AnimatorID() const final { return self().m_AnimatorID; }
  float EnteringDelay() const final { return self().m_EnteringDelay; }
  void GoingForVehicle(engine::GameObject&) override {}

 private:
  const Source& self() const { return static_cast<const Source&>(*this); }
};

// A reference to a drive source that reads as missing once the source's component is destroyed.
// Sources are components that also implement one of the interfaces above.
template <class I>
class SourceRef {
 public:
  SourceRef() = default;
  SourceRef(I* source) : component_(dynamic_cast<engine::Component*>(source)), source_(source) {
    if (!component_) source_ = nullptr;
  }

  I* get() const { return component_ ? source_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  I* operator->() const {
    (void)*component_;  // a missing source stops loudly, as a missing handle does
    return source_;
  }
  engine::Component* component() const { return component_.get(); }
  void Reset() {
    component_.Reset();
    source_ = nullptr;
  }

 private:
  engine::Handle<engine::Component> component_;
  I* source_ = nullptr;
};
