/*
 * Takes a character into a vehicle, through the drive and out again, as one state machine running
 * Enter, Drive, Exit, ExitComplete. Detection stores the vehicle's source, CanStartAbility looks
 * for a start location, and AbilityStarted attaches the character to the vehicle. Entered and
 * Exited finish the two transitions; the animator's events call them in animated mode, and
 * teleport mode calls them directly. What differs between families comes from the DriveVariant
 * row, and the vehicle hears of each step through CallSource. What AbilityStarted and Entered
 * change on the character is saved first, so that Exited or AbilityStopped can put it back.
 */
#include "vehicles/DriveAbilities.h"

#include "platform/character/CapsulePositioner.h"
#include "platform/character/Items.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics.h"
#include "vehicles/ExitSpot.h"

using character::CharacterLocomotion;
using character::StartLocation;
using engine::Quaternion;
using engine::Vector3;

// The seven families side by side. The car is the only one whose exit finishes through its own
// exited handler, which also places the character; the boat and the tank listen to no animator
// event and so work in teleport mode only.
//                                          cached entered event                 exited event                 end cap turns  places rearms self-stop stop log               teleport exit  teleport entry index
const DriveVariant Drive::kVariant{"Drive", true, "OnAnimatorEnteredVehicle", "OnAnimatorExitedVehicle", true, true, true, false, true, nullptr, nullptr, nullptr, 20};
const DriveVariant BikeDrive::kVariant{"BikeDrive", false, "OnAnimatorEnteredBike", "OnAnimatorExitedBike", false, false, false, false, false, nullptr, "Exit Bike", nullptr, 21};
const DriveVariant BoatDrive::kVariant{"BoatDrive", true, nullptr, nullptr, true, true, false, true, false, "WillTryStopAbility", nullptr, nullptr, 22};
const DriveVariant TankDrive::kVariant{"TankDrive", true, nullptr, nullptr, false, true, false, true, false, "WillTryStopAbility", nullptr, nullptr, 23};
const DriveVariant JetPackDrive::kVariant{"JetPackDrive", false, "OnAnimatorEnteredJetPack", "OnAnimatorExitedJetPack", false, true, false, false, false, nullptr, nullptr, nullptr, 24};
// Uses the same two event names as the bike, so a character carrying both abilities gets each
// event in both; the state checks in HandleEnteredEvent and HandleExitedEvent let only the running
// one react.
const DriveVariant PlaneDrive::kVariant{"PlaneDrive", false, "OnAnimatorEnteredBike", "OnAnimatorExitedBike", false, false, false, false, false, nullptr, nullptr, "Teleporting", 25};
const DriveVariant TrainDrive::kVariant{"TrainDrive", false, "OnAnimatorEnteredTrainPack", "OnAnimatorExitedTrainPack", false, true, false, false, false, nullptr, nullptr, nullptr, 26};

// One value per class, not per character. These four variants do not cache start locations, so
// GetValidStartLocation returns before it looks at the flag; here CanStartAbility merely sets it.
bool BikeDrive::isvalid = true;
bool JetPackDrive::isvalid = true;
bool PlaneDrive::isvalid = true;
bool TrainDrive::isvalid = true;

void Drive::Describe(engine::ClassBuilder<Drive>& c) {
  c.Method("OnEnteredVehicle", &Drive::OnEnteredVehicle);
  c.Method("OnExitedVehicle", &Drive::OnExitedVehicle);
}
void BikeDrive::Describe(engine::ClassBuilder<BikeDrive>& c) {
  c.Method("OnEnteredBikeVehicle", &BikeDrive::OnEnteredBikeVehicle);
  c.Method("OnExitedBikeVehicle", &BikeDrive::OnExitedBikeVehicle);
}
void BoatDrive::Describe(engine::ClassBuilder<BoatDrive>& c) {
  c.Method("OnBoatEnteredVehicle", &BoatDrive::OnBoatEnteredVehicle);
  c.Method("OnBoatExitedVehicle", &BoatDrive::OnBoatExitedVehicle);
}
void TankDrive::Describe(engine::ClassBuilder<TankDrive>& c) {
  c.Method("OnEnteredTankVehicle", &TankDrive::OnEnteredTankVehicle);
  c.Method("OnExitedTankVehicle", &TankDrive::OnExitedTankVehicle);
}
void JetPackDrive::Describe(engine::ClassBuilder<JetPackDrive>& c) {
  c.Method("OnEnteredJetPackVehicle", &JetPackDrive::OnEnteredJetPackVehicle);
  c.Method("OnExitedJetPackVehicle", &JetPackDrive::OnExitedJetPackVehicle);
}
void PlaneDrive::Describe(engine::ClassBuilder<PlaneDrive>& c) {
  c.Method("OnEnteredBikeVehicle", &PlaneDrive::OnEnteredBikeVehicle);
  c.Method("OnExitedBikeVehicle", &PlaneDrive::OnExitedBikeVehicle);
}
void TrainDrive::Describe(engine::ClassBuilder<TrainDrive>& c) {
  c.Method("OnEnteredTrainPackVehicle", &TrainDrive::OnEnteredTrainPackVehicle);
  c.Method("OnExitedTrainPackVehicle", &TrainDrive::OnExitedTrainPackVehicle);
}

// Each name is both the method name and the template argument of its relay. The text has to equal
// the event names in the kVariant rows of the bike, plane, jet-pack and train, because Awake
// registers under those strings.
void DriveAnimatorEvents::Describe(engine::ClassBuilder<DriveAnimatorEvents>& c) {
  c.Method(kEnteredBike, &DriveAnimatorEvents::Relay<kEnteredBike>);
  c.Method(kExitedBike, &DriveAnimatorEvents::Relay<kExitedBike>);
  c.Method(kEnteredJetPack, &DriveAnimatorEvents::Relay<kEnteredJetPack>);
  c.Method(kExitedJetPack, &DriveAnimatorEvents::Relay<kExitedJetPack>);
  c.Method(kEnteredTrainPack, &DriveAnimatorEvents::Relay<kEnteredTrainPack>);
  c.Method(kExitedTrainPack, &DriveAnimatorEvents::Relay<kExitedTrainPack>);
}

// ---- DriveAbility -------------------------------------------------------------------------

DriveAbility::DriveAbility(const DriveVariant& variant) : variant_(variant) {
  // One button does both: the first press of Action gets in, the next one asks to get out and
  // arrives in WillTryStopAbility.
  startType = StartType::ButtonDown;
  stopType = StopType::ButtonToggle;
  inputName = "Action";
  abilityIndexParameter = variant.abilityIndex;
  detectionRadius = kReach;
}

// DetectObject has to come first, since PeekStartLocation reads the source that detection stored.
// Peeking, unlike GetValidStartLocation, neither sends GoingForVehicle nor uses up the re-arm
// flag, so a prompt can ask as often as it likes.
bool DriveAbility::VehicleInReach() {
  if (IsActive() || !enabled()) return false;
  return DetectObject() && PeekStartLocation() != nullptr;
}

void DriveAbility::Awake() {
  Super::Awake();
  // Only the entered name is tested, here and in OnDestroy, so a variant must name both events or
  // neither.
  if (!variant_.enteredEvent) return;
  if (character::EventBus* bus = character::EventBus::Of(character())) {
    bus->Register(variant_.enteredEvent, this, &DriveAbility::HandleEnteredEvent);
    bus->Register(variant_.exitedEvent, this, &DriveAbility::HandleExitedEvent);
  }
}

// Takes back the registrations of Awake with the same name, object and handler; an event raised
// later must not reach a destroyed ability.
void DriveAbility::OnDestroy() {
  if (variant_.enteredEvent) {
    if (character::EventBus* bus = character::EventBus::Of(character())) {
      bus->Unregister(variant_.enteredEvent, this, &DriveAbility::HandleEnteredEvent);
      bus->Unregister(variant_.exitedEvent, this, &DriveAbility::HandleExitedEvent);
    }
  }
  Super::OnDestroy();
}

// ---- Finding the vehicle and its start locations -------------------------------------------

bool DriveAbility::IsValidObject(engine::GameObject& candidate) { return TakeSource(candidate); }

// Not a pure question: a successful check goes on to GetValidStartLocation, which may send
// GoingForVehicle to the source. The uncached variants send it on every check that finds a source,
// the cached ones once per approach.
bool DriveAbility::CanStartAbility() {
  if (!Super::CanStartAbility()) {
    ReArmFlag() = true;  // out of detection: the next approach reads the vehicle afresh
    return false;
  }
  return GetValidStartLocation() != nullptr;
}

// Keeps the order in which the components are found; the front entry is the one used for getting
// in and out. Empty without a source.
std::vector<engine::Handle<StartLocation>> DriveAbility::ReadStartLocations() const {
  std::vector<engine::Handle<StartLocation>> found;
  if (engine::GameObject* root = SourceObject()) {
    for (StartLocation* location : root->GetComponentsInChildren<StartLocation>()) found.emplace_back(location);
  }
  return found;
}

StartLocation* DriveAbility::GetValidStartLocation() {
  if (!SourceComponent()) return nullptr;
  if (!variant_.cachedStartLocations) {
    // Held as a handle across the call to the source, so a location that disappears during it is
    // returned as null.
    const engine::Handle<StartLocation> first = PeekStartLocation();
    CallSource(SourceCall::GoingForVehicle);
    return first.get();
  }
  // Kept per source: a character that goes straight from one vehicle to the next reads the
  // next one's locations instead of keeping the first one's.
  bool& reArm = ReArmFlag();
  // Approaching vehicle A with the flag raised reads A's locations and lowers the flag; the next
  // check finds the flag down and the same source, and uses the cache. Going straight on to B, the
  // flag is still down but cachedFrom_ is A, so B is read and told.
  if (reArm || cachedFrom_.get() != SourceComponent()) {
    reArm = false;
    startLocations = ReadStartLocations();
    cachedFrom_ = SourceComponent();
    CallSource(SourceCall::GoingForVehicle);
  }
  // The list may hold an empty handle, as it does before the first read, so even a list that is
  // not empty can give null.
  return startLocations.empty() ? nullptr : startLocations.front().get();
}

engine::Transform* DriveAbility::Seat() const {
  engine::Transform* seat = SourceDriverLocation();
  return seat ? seat : SourceTransform();
}

StartLocation* DriveAbility::PeekStartLocation() const {
  // Asked every frame while a vehicle is in reach: the first one alone, without a list.
  engine::GameObject* root = SourceObject();
  return root ? root->GetComponentInChildren<StartLocation>() : nullptr;
}

// An empty list in teleport mode leaves nothing to walk to. Otherwise the locations are read
// afresh, without touching the cache or telling the source.
std::vector<engine::Handle<StartLocation>> DriveAbility::GetMoveTowardsLocations() {
  if (m_TeleportEnterExit) return {};
  return ReadStartLocations();
}

// Height changes are refused whatever the settings. Item abilities are refused too, except aiming
// when m_CanAim is set: with it, Aim passes while any other item ability stays blocked.
bool DriveAbility::ShouldBlockAbilityStart(const character::Ability& starting) const {
  if (dynamic_cast<const character::HeightChange*>(&starting)) return true;
  if (dynamic_cast<const character::ItemAbility*>(&starting)) {
    return !(m_CanAim && dynamic_cast<const character::Aim*>(&starting));
  }
  return false;
}

// ---- Entering -----------------------------------------------------------------------------

void DriveAbility::AbilityStarted() {
  Super::AbilityStarted();
  CharacterLocomotion* body = locomotion();
  if (!body) return;
  // Both values must be saved before the lines below overwrite them. Exited gives the parent back,
  // Entered the update location.
  m_OriginalParent = transform().parent();
  m_StartUpdateLocation = body->updateLocation;
  // Holds for the entry alone; a stop before Entered has run puts it back in AbilityStopped.
  body->updateLocation = character::UpdateLocation::FixedUpdate;
  if (engine::Transform* vehicle = SourceTransform()) {
    // The character follows the vehicle both as its moving platform and as its child. Exited
    // undoes the two together.
    body->SetMovingPlatform(vehicle);
    transform().SetParent(vehicle);
  }
  // Set before the teleport branch, where Entered moves the state on to Drive within this same
  // call.
  m_DriveState = DriveState::Enter;
  CallSource(SourceCall::EnterVehicle);
  if (m_TeleportEnterExit) {
    if (variant_.teleportEnterLog) engine::Log::Info(variant_.teleportEnterLog);
    Entered();
    body->ResetInput();
    // The last argument is the one PlaceAt calls stopAllAbilities; it is false because sitting
    // down must not end the ability that has just started.
    if (engine::Transform* seat = Seat()) body->SetPositionAndRotation(seat->position(), seat->rotation(), true, false);
  }
  body->alignToGravity = true;
}

// An event counts only while this ability waits for it. A repeated one finds the state at Drive
// and is dropped, as is one meant for another ability under the same name.
void DriveAbility::HandleEnteredEvent() {
  if (!IsActive() || m_DriveState != DriveState::Enter) return;
  Entered();
}

void DriveAbility::Entered() {
  CharacterLocomotion* body = locomotion();
  if (variant_.movesCapsuleEndCap && body) {
    if (character::CapsulePositioner* capsule = body->capsulePositioner.get()) {
      // The offset is relative, so it must be undone exactly once. capsuleLowered_ records that -1
      // was applied, and Exited adds 1 only then, for a sum of 0.
      capsule->OffsetSecondEndCapTarget(-1);
      capsuleLowered_ = true;
    }
  }
  CallSource(SourceCall::EnteredVehicle);
  m_DriveState = DriveState::Drive;
  if (body) body->updateLocation = m_StartUpdateLocation;
  // Must follow the state change, because AbilityIntData adds the state to the source's
  // AnimatorID. With an ID of 10 the animator sees 10 on entering, 11 driving, 12 leaving and 13
  // once out.
  UpdateAbilityAnimatorParameters();
  if (m_DisableMeshRenderers) {
    m_SkinnedMeshRenderers.clear();
    for (engine::Renderer* renderer : character().GetComponentsInChildren<engine::Renderer>(true)) {
      // Renderers that were off already are not recorded, so ShowHiddenRenderers does not switch
      // on something that was hidden for another reason.
      if (!renderer->enabled()) continue;
      renderer->SetEnabled(false);
      m_SkinnedMeshRenderers.emplace_back(renderer);
    }
  }
}

// ---- Driving ------------------------------------------------------------------------------

int DriveAbility::AbilityIntData() const { return SourceAnimatorID() + static_cast<int>(m_DriveState); }

// The sideways input, handed to the animator as its float; 0 without a locomotion.
float DriveAbility::AbilityFloatData() const {
  const CharacterLocomotion* body = locomotion();
  return body ? body->rawInputVector().x : 0.f;
}

bool DriveAbility::UpdateRotation(float deltaTime) {
  if (!variant_.turnsToSeat || m_DriveState != DriveState::Drive) return false;
  engine::Transform* seat = Seat();
  if (!seat) return false;
  // Closes a share of the remaining angle each step. With the default speed of 2 and a step of
  // 0.02 s the share is 0.04, so a seat 90 degrees away turns him 3.6 degrees in the first step
  // and less in each later one.
  transform().SetRotation(Quaternion::Slerp(transform().rotation(), seat->rotation(), m_RotationSpeed * deltaTime));
  return true;
}

// Ends the ability on an update after the exit has finished. In teleport mode the variants without
// stopsItselfInTeleport are left alone here, as their exit passes stopAllAbilities to PlaceAt.
void DriveAbility::UpdateAbility(float) {
  if (m_DriveState != DriveState::ExitComplete) return;
  if (variant_.stopsItselfInTeleport || !m_TeleportEnterExit) StopAbility();
}

// ---- Leaving ------------------------------------------------------------------------------

void DriveAbility::WillTryStopAbility() {
  if (variant_.stopRequestLog) engine::Log::Info(variant_.stopRequestLog);
  // A press while he is still getting in, or already getting out, changes nothing.
  if (m_DriveState != DriveState::Drive) return;
  // Looked up before anything is changed, so a refused exit leaves state, renderers and root
  // motion as they were.
  const engine::Handle<StartLocation> location = GetValidStartLocation();
  if (!location) return;  // nowhere to get out: the character keeps driving

  CallSource(SourceCall::ExitVehicle);
  m_DriveState = DriveState::Exit;
  ResetAbilityMotion();
  // From here the exit animation moves and turns the character, so root motion is both allowed and
  // forced.
  allowRootMotionPosition = true;
  allowRootMotionRotation = true;
  forceRootMotionPosition = true;
  forceRootMotionRotation = true;
  UpdateAbilityAnimatorParameters();
  // Shown at the start of the exit, so that he can be seen climbing out.
  ShowHiddenRenderers();

  // In animated mode the rest waits for the exited event, which reaches Exited through
  // HandleExitedEvent.
  if (!m_TeleportEnterExit) return;
  if (variant_.teleportExitLog) engine::Log::Info(variant_.teleportExitLog);
  // The car places the character in its exited handler; the others here.
  Exited();
  if (!variant_.exitPlacesCharacter) {
    // Comes after Exited, which has already detached him and set ExitComplete. Stopping all
    // abilities then finds the exit done, and AbilityStopped does not run it a second time. The
    // handle is read again because the source was called in between.
    if (const StartLocation* at = location.get()) PlaceAt(*at, true);
  }
}

void DriveAbility::HandleExitedEvent() {
  if (!IsActive() || m_DriveState != DriveState::Exit) return;
  Exited();
}

void DriveAbility::Exited() {
  // Shared by the animated exit, the teleport exit and a stop from outside; whichever comes, the
  // state ends at ExitComplete and the character is off the vehicle.
  CharacterLocomotion* body = locomotion();
  // Raised again only when it was lowered: a stop before the character sat changes nothing.
  if (capsuleLowered_ && body) {
    if (character::CapsulePositioner* capsule = body->capsulePositioner.get()) capsule->OffsetSecondEndCapTarget(1);
  }
  capsuleLowered_ = false;
  CallSource(SourceCall::ExitedVehicle);
  m_DriveState = DriveState::ExitComplete;
  UpdateAbilityAnimatorParameters();
  // If the original parent is gone by now the handle gives null, and he ends up without a parent.
  transform().SetParent(m_OriginalParent.get());
  if (body) body->SetMovingPlatform(nullptr);
  if (variant_.exitPlacesCharacter) {
    if (body) body->alignToGravity = false;
    forceRootMotionRotation = false;
    // Raised just before the lookup, so the locations are read anew and the source gets
    // GoingForVehicle once more. The lookup lowers the flag again.
    ReArmFlag() = true;
    if (const engine::Handle<StartLocation> location = GetValidStartLocation()) PlaceAt(*location, false);
  }
  if (variant_.exitReArms) ReArmFlag() = true;
}

void DriveAbility::PlaceAt(const StartLocation& location, bool stopAllAbilities) {
  CharacterLocomotion* body = locomotion();
  if (!body) return;
  const Vector3 up = body->gravityUp();
  // Drops the part of the direction that points along gravity, so he stands upright even if the
  // vehicle is tilted. A forward of (0, 0.6, 0.8) with up (0, 1, 0) becomes (0, 0, 0.8).
  const Vector3 facing = Vector3::ProjectOnPlane(location.transform().forward(), up);
  const Quaternion rotation = Quaternion::LookRotation(facing, up);
  // The location's own spot may be in a wall the vehicle was driven against, or in the air by an
  // overturned one: he stands up on the nearest spot with room for him.
  Vector3 at = location.transform().position();
  if (const engine::GameObject* vehicle = SourceObject()) {
    // Brings the colliders up to date with transforms moved since the last physics step; the
    // search for a free spot would otherwise test old positions.
    physics::Physics::SyncTransforms();
    // When no free spot is found, the location's own position is kept.
    if (const std::optional<Vector3> free = FindExitSpot(*vehicle, character(), at, up)) at = *free;
  }
  body->SetPositionAndRotation(at, rotation, true, stopAllAbilities);
}

// Clears the list at the end, so a second call, as when a stop from outside interrupts the exit,
// does nothing.
void DriveAbility::ShowHiddenRenderers() {
  for (const engine::Handle<engine::Renderer>& handle : m_SkinnedMeshRenderers) {
    if (engine::Renderer* renderer = handle.get()) renderer->SetEnabled(true);
  }
  m_SkinnedMeshRenderers.clear();
}

bool DriveAbility::CanStopAbility() {
  if (m_DriveState != DriveState::ExitComplete) return false;
  if (m_TeleportEnterExit) return true;
  const CharacterLocomotion* body = locomotion();
  const Vector3 up = body ? body->gravityUp() : Vector3::up();
  // A dot product of 0.99999 allows a tilt of about a quarter of a degree. An animated exit can
  // therefore not end until he stands practically upright.
  return Vector3::Dot(transform().up(), up) >= m_Epsilon;
}

void DriveAbility::AbilityStopped(bool force) {
  Super::AbilityStopped(force);
  // The usual end: Exited has already restored everything.
  if (m_DriveState == DriveState::ExitComplete) return;
  // Stopped from outside before the exit finished.
  CallSource(SourceCall::ExitVehicle);
  ResetAbilityMotion();
  // Needed when the stop comes during Enter, while the fixed-step update set by AbilityStarted is
  // still in force.
  if (CharacterLocomotion* body = locomotion()) body->updateLocation = m_StartUpdateLocation;
  ShowHiddenRenderers();
  Exited();
}
