#pragma once

// The physics layer's own bookkeeping. Included only by platform/physics sources and their tests:
// Bullet stays out of every other header.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactHandler.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace physics {
namespace detail {

// ---- Conversions ---------------------------------------------------------------------------
// The engine's frame and Bullet's use the same arithmetic (cross products, Hamilton quaternions),
// so values pass through unchanged.

inline btVector3 ToBt(const engine::Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline engine::Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const engine::Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline engine::Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(const engine::Vector3& position, const engine::Quaternion& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

inline bool IsFinite(float v) { return std::isfinite(v); }
// Finite when every part is, in one test rather than a branch a part: a finite value times zero
// is zero, an infinite or missing one is not a number, which the sum carries.
inline bool AllFinite(float x, float y, float z, float w = 0) { return x * 0.f + y * 0.f + z * 0.f + w * 0.f == 0.f; }
inline bool IsFinite(const engine::Vector3& v) { return AllFinite(v.x, v.y, v.z); }
inline bool IsFinite(const engine::Quaternion& q) { return AllFinite(q.x, q.y, q.z, q.w); }
inline bool IsFinite(const btVector3& v) { return AllFinite(v.x(), v.y(), v.z()); }
// Read off the basis: Bullet turns any finite basis into a finite quaternion, so a conversion
// (the dearer half of a sync's checks) would tell nothing more.
inline bool IsFinite(const btTransform& t) {
  const btMatrix3x3& basis = t.getBasis();
  return IsFinite(t.getOrigin()) && IsFinite(basis[0]) && IsFinite(basis[1]) && IsFinite(basis[2]);
}

// Bullet works out a gyroscopic impulse for every dynamic body every step, about as dear as the
// rest of the body's integration; for a body that does not turn (a walker with frozen rotation,
// a crate at rest) it comes out zero and changes nothing. Called before the step: the work is
// switched off while the body's angular velocity is exactly zero and on again once it turns.
inline void SkipGyroscopicWhileStill(btRigidBody& rb) {
  const btVector3& spin = rb.getAngularVelocity();
  const bool still = spin.x() == 0 && spin.y() == 0 && spin.z() == 0;
  const int flags = rb.getFlags();
  const int wanted = still ? (flags & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY)
                           : (flags | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  if (wanted != flags) rb.setFlags(wanted);
}

// The object's world pose without scale.
btTransform PoseOf(const engine::Transform& transform);
// "Scene/Path/To/Object" for log lines.
std::string Describe(const engine::Component& component);

// Logs one refused value. `what` names the call, e.g. "Rigidbody.AddForce".
void LogRefused(const engine::Component& component, const char* what, const char* why);

struct World;
struct BodyEntry;
struct ColliderEntry;

// What a Bullet collision object stands for; its user pointer points at one of these.
struct ObjectRef {
  BodyEntry* body = nullptr;          // a body's compound
  ColliderEntry* collider = nullptr;  // a collider of its own (static or trigger)
};

// Aligned to a cache line, whose first holds all that a query, a pair test or a contact reads of
// a candidate, and the second what the sync reads of every collider each step besides.
struct alignas(64) ColliderEntry {
  ObjectRef ref;
  engine::Handle<Collider> collider;
  BodyEntry* owner = nullptr;  // the nearest body above, when it is simulated
  std::uint64_t id = 0;
  int layer = 0;
  bool trigger = false;
  bool movedByHand = false;  // a static moved since the last step: its resting pairs are judged again
  World* world = nullptr;
  // The collider's object, read only after the handle has answered: a live collider's object
  // lives. Saves the walks over every collider a step a read of the component itself.
  engine::GameObject* gameObject = nullptr;
  // That object's transform, which it keeps for life: the sync reads its stamp without going
  // through the object first.
  const engine::Transform* transform = nullptr;
  std::uint64_t stamp = 0;      // the transform's change stamp when last read
  ColliderEntry* nextOnTransform = nullptr;  // the next collider of the same object
  int childIndex = -1;  // in the owner's compound
  ShapeParams::Kind kind = ShapeParams::Kind::Box;
  engine::Vector3 center;       // the shape's offset in the collider's object
  engine::Vector3 scale;        // the lossy scale the shape was built for
  std::unique_ptr<btCollisionShape> shape;  // null when refused
  std::unique_ptr<btTriangleMesh> triangles;
  std::unique_ptr<btCollisionObject> object;  // when not part of a body's compound
  btTransform localInBody = btTransform::getIdentity();  // pose in the body object's frame
  // localInBody's rotation, kept with it: each sync of a moved body compares against it.
  btQuaternion localInBodyRotation = btQuaternion::getIdentity();
  float volume = 0;     // for spreading the body's mass
  // A wheel's steering turn: the sine and cosine of half the angle, worked out again only when
  // the angle changes.
  bool steerKnown = false;
  float steerDegrees = 0;
  float steerSin = 0;
  float steerCos = 1;
};

// What Bullet's saving of a kinematic body's state for the step last wrote, when the body had
// not moved since the save before: the velocities of a pose held still. While the body still
// holds that pose and those velocities, saving it again would write the same.
struct KinematicSave {
  bool still = false;
  btScalar timeStep = 0;
  btTransform pose = btTransform::getIdentity();
  btVector3 linear{0, 0, 0};
  btVector3 angular{0, 0, 0};

  bool Holds(const btRigidBody& body, btScalar step) const;
  // Saves the body's state as Bullet does, and keeps what it wrote.
  void Save(btRigidBody& body, btScalar step);
};

struct BodyEntry {
  std::uint64_t id = 0;
  engine::Handle<Rigidbody> body;
  World* world = nullptr;
  engine::Transform* transform = nullptr;  // the body's object's, while registered
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rb;
  ObjectRef ref;
  KinematicSave kinematicSave;
  std::vector<ColliderEntry*> children;  // solid colliders, in id order
  std::vector<ColliderEntry*> wheels;    // in id order
  btTransform comOffset = btTransform::getIdentity();  // centre-of-mass frame in the object's frame
  btTransform comOffsetInverse = btTransform::getIdentity();  // kept beside it: every write-back needs it
  // The object's pose as the sync last read it off the transform, at that change stamp: the
  // body's own colliders read it again in the same sync.
  btTransform syncedPose = btTransform::getIdentity();
  std::uint64_t syncedPoseStamp = std::numeric_limits<std::uint64_t>::max();
  bool inWorld = false;
  bool kinematic = false;
  bool continuous = false;  // the body's detection mode, kept here for the walk after every step
  std::uint64_t stamp = 0;
  bool scriptedMove = false;  // a MovePosition waits for the step; write the pose back after it
  bool indexed = false;       // the body its transform names in the state's index
  float minHalfExtent = 0;    // of the smallest child, for continuous detection
  // Before the step: for impact velocities and continuous detection.
  btTransform preStep = btTransform::getIdentity();
  btVector3 preLinear{0, 0, 0};
  btVector3 preAngular{0, 0, 0};
};

struct JointEntry {
  std::uint64_t id = 0;
  engine::Handle<FixedJoint> joint;
  std::uint64_t capturedFor = 0;  // the connected body's id the frames were taken for (0 the world)
  bool captured = false;
  btTransform relative = btTransform::getIdentity();  // the connected object's frame in ours
  btTransform worldFrame = btTransform::getIdentity();  // our frame in the world, without a body
  std::unique_ptr<btFixedConstraint> constraint;
  BodyEntry* a = nullptr;
  BodyEntry* b = nullptr;
  World* world = nullptr;
  bool warnedWorlds = false;
};

class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsSystem::State& state) : state_(state) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

 private:
  const PhysicsSystem::State& state_;
};

// Bullet's world, which in its step leaves alone the bounds the layer set just before it on an
// object Bullet updates every step but never moves itself (a kinematic body, a collider riding a
// body): they would come out the same, a second walk of the shape and broadphase call for nothing.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Sets the object's broadphase bounds now, as updateSingleAabb does.
  void UpdateBounds(btCollisionObject& object);
  void updateAabbs() override;
  // Bullet's pass predicts every awake body's next pose only to find those moving further than
  // their swept-sphere threshold: while no body has one, all it leaves is the hit fractions cleared.
  void createPredictiveContacts(btScalar timeStep) override;
  // Bullet's damping takes two powers for every body every step, of the few dampings there are;
  // the layer's bodies take them from a table of the last ones worked out.
  void predictUnconstraintMotion(btScalar timeStep) override;
  // A kinematic body of the layer held still is not saved again: it would come out the same.
  void saveKinematicState(btScalar timeStep) override;

 private:
  // The bounds set since the last step's pass still stand: neither the object nor its shape
  // changed since.
  bool BoundsStillSet(const btCollisionObject& object) const;

  int boundsPass_ = 0;  // counts the steps' bounds passes

  // The share of a velocity a damping leaves over a step, as Bullet's damping works it out.
  btScalar DampingShare(btScalar damping, btScalar timeStep);
  struct Share {
    btScalar kept = 1;  // one less the damping
    btScalar timeStep = 0;
    btScalar share = 1;
  };
  std::array<Share, 8> shares_{};
  std::size_t nextShare_ = 0;
};

// One scene's simulation.
struct World {
  World(engine::Scene* scene, const PhysicsSystem::State& owner, const btVector3& gravity);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  engine::Scene* scene;
  const PhysicsSystem::State* state;
  PairFilter filter;  // outlives the dynamics world that calls it
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld dynamics;
  int members = 0;  // bodies and colliders living here
  // Static colliders moved by hand since the last step. Bullet judges only pairs with an active
  // side, so a pair of one of these and a sleeping body or another static is judged by the layer.
  std::vector<ColliderEntry*> movedByHand;

  void MarkMovedByHand(ColliderEntry& entry);
  void ForgetMovedByHand(ColliderEntry& entry);
  // After the step: the pairs Bullet left alone that a hand-moved static belongs to.
  void JudgeHandMovedPairs();
};

// What a query or a wheel's ray accepts.
struct QueryFilter {
  LayerMask mask = kAllLayers;
  bool hitTriggers = true;
  const BodyEntry* excludeBody = nullptr;        // a wheel's own body
  const ColliderEntry* asCollider = nullptr;     // apply this collider's matrix and ignores
  bool Accepts(const PhysicsSystem::State& state, const ColliderEntry* entry) const;
};

struct CastHit {
  ColliderEntry* entry = nullptr;
  float fraction = 1;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};
};

// One wheel of a body in a step: its ground first, then its forces.
struct WheelStep {
  ColliderEntry* entry = nullptr;
  WheelCollider* wheel = nullptr;
  engine::Quaternion turn;
  btVector3 top{0, 0, 0};
  btVector3 up{0, 1, 0};
  float reach = 0;
  bool grounded = false;
  CastHit hit;
};

// One side of a contact as the handlers see it.
// A step has many contacts: the side keeps no reference counts, only the addresses, which stay
// valid to the end of the frame the step runs in; each reads as missing once its target is
// destroyed.
struct ContactSide {
  std::uint64_t id = 0;
  Collider* memory = nullptr;
  Rigidbody* bodyMemory = nullptr;
  engine::GameObject* objectMemory[2] = {};

  Collider* collider() const { return Live(memory); }
  Rigidbody* body() const { return Live(bodyMemory); }
  engine::GameObject* object(int i) const { return Live(objectMemory[i]); }

 private:
  template <class T>
  static T* Live(T* target) {
    return target && target->IsAlive() ? target : nullptr;
  }
};

// The components' private parts, for the layer's own sources.
struct Access {
  static bool& Registered(Rigidbody& b) { return b.registered_; }
  static detail::BodyEntry*& Entry(Rigidbody& b) { return b.entry_; }
  static detail::BodyEntry* Entry(const Rigidbody& b) { return b.entry_; }
  static bool& Registered(Collider& c) { return c.registered_; }
  static detail::ColliderEntry*& Entry(Collider& c) { return c.entry_; }
  static detail::ColliderEntry* Entry(const Collider& c) { return c.entry_; }
  static bool& Seen(const Collider& c) { return c.seen_; }
  static bool& Registered(FixedJoint& j) { return j.registered_; }
  static ShapeParams Params(const Collider& c) { return c.shapeParams(); }
  static engine::Vector3& PendingVelocity(Rigidbody& b) { return b.pendingVelocity_; }
  static engine::Vector3& PendingAngularVelocity(Rigidbody& b) { return b.pendingAngularVelocity_; }
  static bool CustomCenterOfMass(const Rigidbody& b) { return b.customCenterOfMass_; }
  static engine::Vector3 CenterOfMass(const Rigidbody& b) { return b.centerOfMass_; }
  // The wheel's simulation state.
  static float& WheelSpin(WheelCollider& w) { return w.angularVelocity_; }
  static float& WheelRoll(WheelCollider& w) { return w.spinDegrees_; }
  static float& WheelExtension(WheelCollider& w) { return w.extension_; }
  static bool& WheelGrounded(WheelCollider& w) { return w.grounded_; }
  static WheelHit& WheelGroundHit(WheelCollider& w) { return w.hit_; }
};

// Entries by id, kept sorted in one array: lookups are a binary search over contiguous memory
// and a walk in id order is a walk in creation order. The generation changes with every insert
// and erase, so a walk can tell whether what it holds is still in place.
template <class T>
class IdTable {
 public:
  using Slot = std::pair<std::uint64_t, std::unique_ptr<T>>;
  using iterator = typename std::vector<Slot>::iterator;
  using const_iterator = typename std::vector<Slot>::const_iterator;

  iterator begin() { return slots_.begin(); }
  iterator end() { return slots_.end(); }
  const_iterator begin() const { return slots_.begin(); }
  const_iterator end() const { return slots_.end(); }
  std::size_t size() const { return slots_.size(); }
  std::uint64_t generation() const { return generation_; }

  const_iterator find(std::uint64_t id) const {
    auto at = LowerBound(id);
    return (at != slots_.end() && at->first == id) ? at : slots_.end();
  }
  iterator find(std::uint64_t id) {
    auto at = std::lower_bound(slots_.begin(), slots_.end(), id, [](const Slot& s, std::uint64_t v) { return s.first < v; });
    return (at != slots_.end() && at->first == id) ? at : slots_.end();
  }
  void emplace(std::uint64_t id, std::unique_ptr<T> entry) {
    auto at = std::lower_bound(slots_.begin(), slots_.end(), id, [](const Slot& s, std::uint64_t v) { return s.first < v; });
    slots_.insert(at, Slot(id, std::move(entry)));
    ++generation_;
  }
  void erase(std::uint64_t id) { take(id); }
  // Removes the entry and hands it over (null when there is none).
  std::unique_ptr<T> take(std::uint64_t id) {
    auto at = find(id);
    if (at == slots_.end()) return nullptr;
    std::unique_ptr<T> taken = std::move(at->second);
    slots_.erase(at);
    ++generation_;
    return taken;
  }
  void clear() {
    slots_.clear();
    ++generation_;
  }

 private:
  const_iterator LowerBound(std::uint64_t id) const {
    return std::lower_bound(slots_.begin(), slots_.end(), id, [](const Slot& s, std::uint64_t v) { return s.first < v; });
  }
  std::vector<Slot> slots_;
  std::uint64_t generation_ = 0;
};

// Gives every component its id: unique for the process, growing in creation order, so sorting
// by id is sorting by creation.
std::uint64_t NextId();

// Points a handle at the target unless it points there already, which saves a reference count
// for each of the many contacts and wheel hits a step hands on with the same colliders.
template <class T>
void PointAt(engine::Handle<T>& handle, T* target) {
  if (!target) {
    if (handle.lifeline()) handle.Reset();
    return;
  }
  if (handle.lifeline() != target->lifeline()) handle = engine::Handle<T>(target);
}

// Where a collider's shape sits in the world: its centre placed by its transform, turned with it.
btTransform ColliderPose(const ColliderEntry& entry, const Collider& collider);

// How many emptied entries of each kind are kept for the next colliders and bodies.
inline constexpr std::size_t kSpareEntries = 512;

// An entry a removed collider or body left behind, its lists keeping their room, or a new one.
template <class T>
std::unique_ptr<T> TakeSpare(std::vector<std::unique_ptr<T>>& spares) {
  if (spares.empty()) return std::make_unique<T>();
  std::unique_ptr<T> spare = std::move(spares.back());
  spares.pop_back();
  return spare;
}

// Inserts into a list kept sorted by id.
template <class T>
void InsertById(std::vector<T*>& list, T* item) {
  auto at = std::lower_bound(list.begin(), list.end(), item, [](const T* x, const T* y) { return x->id < y->id; });
  list.insert(at, item);
}

}  // namespace detail

struct PhysicsSystem::State {
  explicit State(engine::Engine& engine);
  ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // ---- Registration, from the components' enable and disable handlers ----
  void RegisterBody(Rigidbody& body);
  void UnregisterBody(Rigidbody& body);
  void RegisterCollider(Collider& collider);
  void UnregisterCollider(Collider& collider);
  void ColliderChanged(Collider& collider);
  void ForgetCollider(std::uint64_t id);
  void RegisterJoint(FixedJoint& joint);
  void UnregisterJoint(FixedJoint& joint);
  void JointChanged(FixedJoint& joint);

  // Read inline: the step and the contact dispatch look entries up from their own sources.
  detail::BodyEntry* FindBody(std::uint64_t id) const {
    auto found = bodies.find(id);
    return found == bodies.end() ? nullptr : found->second.get();
  }
  detail::ColliderEntry* FindCollider(std::uint64_t id) const {
    auto found = colliders.find(id);
    return found == colliders.end() ? nullptr : found->second.get();
  }
  detail::JointEntry* FindJoint(std::uint64_t id) const {
    auto found = joints.find(id);
    return found == joints.end() ? nullptr : found->second.get();
  }

  // ---- Body settings ----
  void ApplySettings(detail::BodyEntry& body);  // drag, gravity, frozen axes, sleep thresholds
  void RebuildBody(detail::BodyEntry& body);    // shape, mass, kind; re-enters the world
  void SetMass(detail::BodyEntry& body, float mass);
  void Teleport(detail::BodyEntry& body, const btTransform& objectPose);
  void WriteBack(detail::BodyEntry& body);

  // ---- Settings ----
  void SetGravity(const btVector3& gravity);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool LayersCollide(int a, int b) const;
  void IgnoreCollision(const Collider& a, const Collider& b, bool ignore);
  bool Ignored(std::uint64_t a, std::uint64_t b) const;

  // ---- The step ----
  void Step(float dt);
  void Sync();  // transforms moved by hand, layers, scenes and dead components
  void SyncBody(detail::BodyEntry& body);  // the body's own transform only
  void DispatchContacts();

  // ---- Queries ----
  bool CastRay(const btVector3& from, const btVector3& to, const detail::QueryFilter& filter,
               detail::CastHit& hit) const;
  // The nearest hit in one world, written straight into `hit` (whose entry is null on a miss).
  bool CastRayIn(const detail::World& world, const btVector3& from, const btVector3& to,
                 const detail::QueryFilter& filter, detail::CastHit& hit) const;
  // The nearest hit as the first of CastRayAll's hits sorted by distance and then by id would be.
  bool CastRayNearest(const btVector3& from, const btVector3& to, const detail::QueryFilter& filter,
                      detail::CastHit& hit) const;
  void CastRayAll(const btVector3& from, const btVector3& to, const detail::QueryFilter& filter,
                  std::vector<detail::CastHit>& hits) const;
  bool CastSphere(float radius, const btVector3& from, const btVector3& to, const detail::QueryFilter& filter,
                  detail::CastHit& hit) const;
  // The entries of the colliders that overlap the shape, in creation order, in the state's
  // scratch (valid until the next query); a destroyed collider's entry may be among them.
  const std::vector<detail::ColliderEntry*>& Overlap(btCollisionShape& shape, const btTransform& pose,
                                                     const detail::QueryFilter& filter) const;
  detail::QueryFilter MakeFilter(LayerMask mask, QueryTriggerInteraction triggers) const;

  // ---- Pair rules, also used by the broadphase filter and Bullet's compound callbacks ----
  bool ShouldPair(const detail::ObjectRef& a, const detail::ObjectRef& b) const;
  bool ChildrenMeet(const detail::ColliderEntry& a, const detail::ColliderEntry& b) const;
  // The collider behind a contact or hit: the object's own, or the child of a compound.
  detail::ColliderEntry* Resolve(const btCollisionObject* object, int childIndex) const;

  // Contacts ended outside the step go to the side that stays; inside a dispatch or a sync they
  // wait until the current handler returns.
  void FlushExits();

  engine::Engine& engine;
  btVector3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;
  std::array<LayerMask, kLayerCount> layerCollides;
  std::set<std::pair<std::uint64_t, std::uint64_t>> ignoredPairs;

  std::vector<std::unique_ptr<detail::World>> worlds;  // in creation order
  detail::IdTable<detail::BodyEntry> bodies;
  detail::IdTable<detail::ColliderEntry> colliders;
  detail::IdTable<detail::JointEntry> joints;
  // By transform, sorted: a body registering again inserts without allocating.
  std::vector<std::pair<const engine::Transform*, detail::BodyEntry*>> bodyByTransform;
  // The colliders' transforms, watched: a sync visits only the colliders whose transform moved,
  // unless something was destroyed or an object changed its layer or scene since the last sync,
  // when it visits them all.
  // Its tag of a transform is the first of the colliders on it, linked through nextOnTransform.
  engine::TransformWatch watch;
  std::vector<std::uint64_t> movedScratch;
  std::uint64_t syncedDestructions = ~std::uint64_t{0};
  std::uint64_t syncedPlacements = ~std::uint64_t{0};
  // Whether every registered collider and body lives: nothing has been destroyed since a sync
  // dropped the dead, so their handles need no reading.
  bool AllRegisteredLive() const { return syncedDestructions == engine::Trackable::destructions(); }
  // Entries of colliders and bodies that left, emptied and kept for the next ones, so switching
  // an object off and on again allocates nothing once it has been seen; and the registration's
  // scratch lists.
  std::vector<std::unique_ptr<detail::ColliderEntry>> spareColliders;
  std::vector<std::unique_ptr<detail::BodyEntry>> spareBodies;
  std::vector<Collider*> collidersBelow;
  std::vector<detail::ColliderEntry*> orphanScratch;
  std::vector<btScalar> massScratch;

  struct PairKey {
    std::uint64_t a = 0;  // the lower collider id
    std::uint64_t b = 0;
    // Plain comparisons: the contact dispatch sorts and searches by these every step.
    friend bool operator==(const PairKey& x, const PairKey& y) { return x.a == y.a && x.b == y.b; }
    friend bool operator<(const PairKey& x, const PairKey& y) { return x.a < y.a || (x.a == y.a && x.b < y.b); }
  };
  struct Touching {
    bool trigger = false;
    bool entered = false;  // its enter went out, so its end owes an exit
  };
  // The pairs touching after the last step, sorted by key; the next table is built beside it and
  // swapped in, so neither gives its room back.
  std::vector<std::pair<PairKey, Touching>> contacts;
  std::vector<std::pair<PairKey, Touching>> contactsNow;
  Touching* FindContact(const PairKey& key);
  // Whether two solid colliders whose contact points are gone are still within Bullet's contact
  // reach of each other; if so, *where is the middle of the room between them.
  bool StillInReach(const PairKey& key, btVector3* where) const;

  struct PendingExit {
    engine::Handle<Collider> stays;
    Collider* leaves = nullptr;  // still in memory: freed only at the end of the frame
    engine::Handle<Rigidbody> leavesBody;
    bool trigger = false;
  };
  std::vector<PendingExit> pendingExits;
  int deferDepth = 0;  // > 0 while exits must wait

  // ---- Internals shared by the sources ----
  detail::World& WorldFor(engine::Scene& scene);
  void LeaveWorld(detail::World& world);
  detail::BodyEntry* OwnerOf(const engine::Transform& transform) const;
  bool BuildShape(detail::ColliderEntry& entry, Collider& collider);
  void Home(detail::ColliderEntry& entry, detail::BodyEntry* owner);  // into a compound or on its own
  void Unhome(detail::ColliderEntry& entry);
  void AddStandalone(detail::ColliderEntry& entry);
  void RemoveStandalone(detail::ColliderEntry& entry);
  void UpdateStandalonePose(detail::ColliderEntry& entry, Collider& collider);
  void RemoveColliderEntry(std::uint64_t id);
  void RemoveBodyEntry(std::uint64_t id);
  void EndContactsOf(std::uint64_t colliderId);
  void DetachJoints(const detail::BodyEntry& body);
  void AttachJoints(const detail::BodyEntry& body);
  void TryHold(detail::JointEntry& joint);
  void LetGo(detail::JointEntry& joint);
  void RefilterPair(detail::World& world, btCollisionObject* a, btCollisionObject* b);
  void RefreshPairsOf(detail::ColliderEntry& entry);
  btCollisionObject* ObjectOf(const detail::ColliderEntry& entry) const;
  void StepWheels(float dt);  // also takes every body's state before the step
  void ContinuousDetection(detail::BodyEntry& body);

  // Scratch reused each step.
  struct FoundPoint {
    PairKey key;
    detail::ColliderEntry* first = nullptr;  // the entries of key.a and key.b
    detail::ColliderEntry* second = nullptr;
    std::size_t order = 0;  // as Bullet gave it
    bool trigger = false;
    btVector3 point{0, 0, 0};
    btVector3 normalOnA{0, 0, 0};  // from b towards a
    float separation = 0;
  };
  std::vector<FoundPoint> found;
  struct ContactEvent {
    enum class Type { Enter, Stay, Exit };
    Type type;
    PairKey key;
    bool trigger;
    std::size_t first = 0;  // into found
    std::size_t count = 0;
    btVector3 nearPoint{0, 0, 0};  // a stay without points: where the two nearly touch
    std::size_t slot = 0;          // where the walk put its pair in the new table
  };
  std::vector<ContactEvent> contactEvents;
  struct PreparedContact {
    detail::ContactSide sides[2];
    btVector3 relative{0, 0, 0};  // b's velocity minus a's at the first point
  };
  std::vector<PreparedContact> preparedContacts;
  Collision contactCollision;
  std::vector<detail::WheelStep> wheelSteps;
  std::vector<std::pair<std::uint64_t, void*>> scratch;  // a walk's snapshot of ids and entries
  // The queries' own, kept so a query into a caller's buffer allocates nothing. Queries run on
  // the main thread and call no game code while they fill these.
  mutable std::vector<detail::CastHit> castHits;
  mutable std::vector<detail::ColliderEntry*> overlapEntries;
  mutable std::vector<const btDbvtNode*> rayStack;  // the nearest-hit walk's nodes still to open
};

namespace detail {

// Exits raised while this lives wait until the outermost scope ends.
class DeferExits {
 public:
  explicit DeferExits(PhysicsSystem::State& state) : state_(state) { ++state_.deferDepth; }
  ~DeferExits() {
    --state_.deferDepth;
    state_.FlushExits();
  }
  DeferExits(const DeferExits&) = delete;
  DeferExits& operator=(const DeferExits&) = delete;

 private:
  PhysicsSystem::State& state_;
};

}  // namespace detail

}  // namespace physics
