/*
 * Runs the life of components, the transform tree and the game objects that own both. Deliver and
 * SetEnabled send the enable and disable handlers, with a flag on each component keeping the two
 * paired; timers, routines and queued starts go to the engine. A transform's local pose is the
 * source: a change marks the subtree stale through Touch, and world and inverse values are worked
 * out again on demand. Touch also fills the moved list of a TransformWatch. Activity follows the
 * same tree, with SetActive and SetParent both ending in PropagateActive.
 */
#include "platform/engine/Object.h"

#include <algorithm>
#include <deque>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace engine {

// ---- Component ----------------------------------------------------------------------------

const ClassInfo& Component::StaticClass() {
  static const ClassInfo info("Component", nullptr);
  return info;
}

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Handle<GameObject> Component::gameObjectHandle() const { return Handle<GameObject>(object_); }
Engine& Component::engine() const { return object_->engine(); }

bool Component::isActiveAndEnabled() const {
  return IsAlive() && enabled_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The new setting is kept though no handler runs; Deliver reads enabled_ when the object is next
  // activated.
  if (!IsAlive() || !awoken_ || object_->isUnderConstruction() || !object_->activeInHierarchy()) return;
  if (enabled && !enableCalled_) {
    // Set before the handler runs, so an OnEnable that calls SetEnabled(false) still gets its
    // matching OnDisable.
    enableCalled_ = true;
    OnEnable();
    engine().QueueStart(*this);
  } else if (!enabled && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

// SendMessage offers a name to each live component, so an unknown name returns false silently;
// only an argument the method does not take is logged.
bool Component::CallMethod(std::string_view method, const Value& argument) {
  if (!IsAlive()) return false;
  const MethodEntry* entry = GetClass().FindMethod(method);
  if (!entry) return false;
  if (!entry->call(*this, argument)) {
    Log::Warning(std::string(GetClass().name()) + "." + std::string(method) + " does not take " +
                 DescribeValue(argument));
    return false;
  }
  return true;
}

// Shares the checks of InvokeRepeating, which refuses a rate of exactly 0; -1 gets past that test.
void Component::Invoke(std::string_view method, float delay) { InvokeRepeating(method, delay, -1.f); }

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
  if (!IsAlive()) return;
  const MethodEntry* entry = GetClass().FindMethod(method);
  if (!entry) {
    Log::Warning("Invoke: " + GetClass().name() + " has no method " + std::string(method));
    return;
  }
  if (rate == 0.f) {
    Log::Warning("InvokeRepeating: " + std::string(method) + " needs a positive repeat rate");
    return;
  }
  engine().invocations().Add(*this, *entry, delay, rate);
}

void Component::CancelInvoke() { engine().invocations().Cancel(*this); }
void Component::CancelInvoke(std::string_view method) { engine().invocations().Cancel(*this, method); }
bool Component::IsInvoking() const { return engine().invocations().IsInvoking(*this); }
bool Component::IsInvoking(std::string_view method) const {
  return engine().invocations().IsInvoking(*this, method);
}

// Deliver stops a component's routines when its object is deactivated, so none may start on an
// inactive object; the result is then 0. Disabling just the component neither stops its routines
// nor prevents a start.
RoutineId Component::StartRoutine(Routine<void> routine) {
  if (!IsAlive() || !object_->activeInHierarchy()) {
    Log::Warning("StartRoutine: " + object_->name() + " is inactive; the routine does not start");
    return 0;
  }
  return engine().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { engine().routines().Stop(id); }
void Component::StopAllRoutines() { engine().routines().StopAll(*this); }

// ---- Transform ----------------------------------------------------------------------------

// ---- Watches ------------------------------------------------------------------------------

TransformWatch::~TransformWatch() {
  // Watched transforms hold a plain pointer back here. Left in place, it would be followed by
  // their next Touch or by their destructor after this watch is gone.
  for (const Transform* transform : watched_) {
    transform->watch_ = nullptr;
    transform->watchTag_ = nullptr;
    transform->watchCount_ = 0;
    transform->listedMoved_ = false;
  }
}

// Calls are counted: two Watch calls need two Unwatch calls, and only the first registers the
// transform. One held by another watch stays with it, and nothing is counted.
void TransformWatch::Watch(const Transform& transform) {
  if (transform.watch_ && transform.watch_ != this) return;  // one watch a transform
  if (transform.watchCount_++ > 0) return;
  // Without this mark Touch may pass over a subtree that is already stale, and the move would go
  // unlisted.
  transform.MarkObserved();
  transform.watch_ = this;
  transform.watchIndex_ = static_cast<std::uint32_t>(watched_.size());
  watched_.push_back(&transform);
  // Room for every watched transform to move: a move never allocates.
  if (moved_.capacity() < watched_.capacity()) moved_.reserve(watched_.capacity());
}

void TransformWatch::Unwatch(const Transform& transform) {
  if (transform.watch_ != this || transform.watchCount_ == 0) return;
  if (--transform.watchCount_ == 0) Forget(transform);
}

void TransformWatch::Forget(const Transform& transform) {
  const std::uint32_t index = transform.watchIndex_;
  // Removal in constant time: the last entry fills the hole and takes over its index. Forgetting
  // slot 1 of 4 moves the entry from slot 3 to slot 1. The order of watched_ is therefore not
  // kept.
  if (index < watched_.size() && watched_[index] == &transform) {
    watched_[index] = watched_.back();
    watched_[index]->watchIndex_ = index;
    watched_.pop_back();
  }
  // The destructor of Transform comes through here too, so a pointer left in moved_ would dangle.
  if (transform.listedMoved_) std::erase(moved_, &transform);
  transform.watch_ = nullptr;
  transform.watchTag_ = nullptr;
  transform.watchCount_ = 0;
  transform.listedMoved_ = false;
}

// The tag is stored on the transform, so it is given only to the watch that holds it. It is a
// plain pointer, which Forget drops without freeing.
void* TransformWatch::tag(const Transform& transform) const {
  return transform.watch_ == this ? transform.watchTag_ : nullptr;
}

void TransformWatch::SetTag(const Transform& transform, void* tag) {
  if (transform.watch_ == this) transform.watchTag_ = tag;
}

void TransformWatch::ClearMoved() {
  // The flags must be cleared with the list: Touch skips a transform whose flag is still set, so
  // it would not be listed again.
  for (const Transform* transform : moved_) transform->listedMoved_ = false;
  moved_.clear();
}

Transform::~Transform() {
  if (watch_) watch_->Forget(*this);
}

// Marks this transform unconditionally, then the children that still need telling. A watched
// transform enters the moved list once, however often it moves before ClearMoved.
void Transform::Touch() {
  const auto moved = [](Transform& transform) {
    ++transform.changeStamp_;
    transform.stale_ = kAllStale;
    if (transform.watch_ && !transform.listedMoved_) {
      transform.listedMoved_ = true;
      transform.watch_->moved_.push_back(&transform);
    }
  };
  moved(*this);
  for (Transform* child : children_) {
    // A child's world pose moved with it. One all stale is so with everything below it (a read
    // refreshes the parents first): unobserved, it has already been told.
    if (child->stale_ == kAllStale && !child->observed_) continue;
    // A leaf (a car's wheel) is told here, without a call.
    if (child->children_.empty()) {
      moved(*child);
    } else {
      child->Touch();
    }
  }
}

// Keeps the rule that an observed transform has observed ancestors, which is why the climb can
// stop at the first one marked. Touch works downwards, so an unmarked ancestor that is already
// stale would hide the watched transform below it.
void Transform::MarkObserved() const {
  for (const Transform* at = this; at && !at->observed_; at = at->parent_) at->observed_ = true;
}

void Transform::SetLocalPosition(const Vector3& position) {
  localPosition_ = position;
  Touch();
}
void Transform::SetLocalRotation(const Quaternion& rotation) {
  // Normalised because rotating a vector needs a unit quaternion, and repeated products drift away
  // from unit length.
  localRotation_ = rotation.normalized();
  // The world position does not hang on the local rotation: worked out already, it stays (a
  // walker turned every frame reads it again at once).
  const bool positionKept = !(stale_ & kWorldPositionStale);
  Touch();
  if (positionKept) stale_ &= static_cast<std::uint8_t>(~kWorldPositionStale);
}
void Transform::SetLocalScale(const Vector3& scale) {
  localScale_ = scale;
  Touch();
}

// Refreshes the ancestors first, since rotation and scale are built from the parent's cached world
// values. The recursion ends at the first ancestor whose pose is current.
void Transform::RefreshWorld() const {
  if (!(stale_ & kWorldPoseStale)) return;
  if (parent_) parent_->RefreshWorld();
  // The position goes through the local poses of the chain rather than the parent's worldScale_,
  // which cannot express an uneven scale seen through a rotation.
  if (stale_ & kWorldPositionStale) {
    const Vector3& local = localPosition_;
    if (!parent_) {
      worldPosition_ = local;
    } else if (!parent_->parent_ && !(local.x == 0 && local.y == 0 && local.z == 0)) {
      // Under a root (a car's wheels) TransformPoint's walk is one step: taken here as it takes it.
      worldPosition_ = parent_->localRotation_ * Vector3::Scale(parent_->localScale_, local) + parent_->localPosition_;
    } else {
      worldPosition_ = parent_->TransformPoint(local);
    }
  }
  if (stale_ & kWorldStale) {
    // The parent stands on the left because a * b applies b first: the local turn, then the
    // parent's.
    worldRotation_ = parent_ ? parent_->worldRotation_ * localRotation_ : localRotation_;
    // A component-wise product that ignores rotation: a parent scale of (2, 1, 1) and a local one
    // of (3, 1, 1) give (6, 1, 1). It is exact only while the rotations between keep the axes
    // aligned.
    worldScale_ = parent_ ? Vector3::Scale(parent_->worldScale_, localScale_) : localScale_;
  }
  stale_ &= static_cast<std::uint8_t>(~kWorldPoseStale);
}

// Each level scales, then rotates, then adds its position. Under an unrotated root at (5, 0, 0)
// with scale 2, the point (1, 0, 0) becomes (7, 0, 0).
Vector3 Transform::TransformOffOrigin(const Vector3& local) const {
  // Up the chain in a loop rather than a call a level: the point stays in registers.
  Vector3 point = local;
  for (const Transform* at = this;;) {
    point = at->localRotation_ * Vector3::Scale(at->localScale_, point) + at->localPosition_;
    at = at->parent_;
    if (!at) return point;
    // The origin lands on the world position exactly, which is kept.
    if (point.x == 0 && point.y == 0 && point.z == 0) return at->position();
  }
}

namespace {
// A scale of zero inverts to zero, so a flattened axis maps back to 0 instead of spreading
// infinities or NaN through the pose.
float SafeInverse(float value) { return value == 0.f ? 0.f : 1.f / value; }
Vector3 InverseScale(const Vector3& scale) {
  return Vector3{SafeInverse(scale.x), SafeInverse(scale.y), SafeInverse(scale.z)};
}
}  // namespace

// Depends on the local pose alone, so no ancestor has to be refreshed here.
void Transform::RefreshInverse() const {
  if (!(stale_ & kLocalInverseStale)) return;
  inverseLocalRotation_ = Quaternion::Inverse(localRotation_);
  inverseLocalScale_ = InverseScale(localScale_);
  stale_ &= static_cast<std::uint8_t>(~kLocalInverseStale);
}

const Quaternion& Transform::inverseRotation() const {
  // Must come first: the inverse is taken from worldRotation_, which may itself be stale.
  RefreshWorld();
  if (stale_ & kWorldInverseStale) {
    inverseWorldRotation_ = Quaternion::Inverse(worldRotation_);
    stale_ &= static_cast<std::uint8_t>(~kWorldInverseStale);
  }
  return inverseWorldRotation_;
}

// Recurses to the root, then undoes each level on the way down in reverse order: position,
// rotation, scale. With a root at (5, 0, 0) and scale 2, the world point (7, 0, 0) gives (2, 0, 0)
// and then (1, 0, 0).
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  RefreshInverse();
  return Vector3::Scale(inverseLocalScale_, inverseLocalRotation_ * (inParent - localPosition_));
}

// Rotation only: position and scale play no part, so the length of the vector is kept.
Vector3 Transform::InverseTransformDirection(const Vector3& world) const { return inverseRotation() * world; }

void Transform::SetPosition(const Vector3& position) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation) {
  // World rotation is parent * local, so the local one is the parent's inverse times the world
  // one, in that order.
  SetLocalRotation(parent_ ? parent_->inverseRotation() * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  // One change, so the subtree below is marked moved once rather than once for each half.
  if (parent_) {
    localPosition_ = parent_->InverseTransformPoint(position);
    localRotation_ = (parent_->inverseRotation() * rotation).normalized();
  } else {
    localPosition_ = position;
    localRotation_ = rotation.normalized();
  }
  Touch();
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
  SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
  Quaternion turn = Quaternion::Euler(eulerDegrees);
  if (worldSpace) {
    // On the left the turn is about the world axes; on the right, as below, it is about the
    // transform's own axes.
    SetRotation(turn * rotation());
  } else {
    SetLocalRotation(localRotation_ * turn);
  }
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  Vector3 direction = target - position();
  // The limit is on the squared length, so it means a distance under 1e-5. LookRotation would give
  // identity for so short a direction; returning keeps the current rotation.
  if (direction.sqrMagnitude() < 1e-10f) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A transform placed below itself would close a loop, and the walks up the parents would never
  // end.
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    Log::Warning("SetParent: " + gameObject().name() + " cannot become a child of its own subtree");
    return;
  }
  // Destroyed with the tree above it, it is freed with that tree: taken out, it would be left
  // behind dead, without its last handlers, until its scene went and freed it under the engine.
  if (!gameObject().IsAlive() && parent_ && !parent_->gameObject().IsAlive()) {
    Log::Warning("SetParent: " + gameObject().name() + " was destroyed with its parent and goes with it");
    return;
  }
  // Read before the links change: afterwards these would be worked out under the new parent.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();

  Scene& oldScene = gameObject().scene();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  } else {
    auto& roots = oldScene.rootOrder_;
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
  }
  parent_ = parent;
  // A transform detached to the root stays in the scene it was in.
  Scene& newScene = parent ? parent->gameObject().scene() : oldScene;
  if (parent) {
    parent->children_.push_back(this);
  } else {
    newScene.rootOrder_.push_back(this);
  }
  // Relinking alone does not change which scene holds the objects, so the whole subtree is handed
  // over when the scenes differ.
  if (&newScene != &oldScene) newScene.Adopt(oldScene.ReleaseSubtree(gameObject()));
  // The new ancestors may not be marked yet, and MarkObserved relies on an unbroken chain.
  if (observed_ && parent) parent->MarkObserved();

  // When false the local values stay as they are, so the object shifts into the new parent's
  // frame.
  if (worldPositionStays) {
    if (parent) {
      localPosition_ = parent->InverseTransformPoint(worldPosition);
      localRotation_ = (Quaternion::Inverse(parent->rotation()) * worldRotation).normalized();
      // Divides the parent's scale out per axis: a world scale of 6 under a parent scale of 2
      // gives 3, and an axis where the parent is 0 gives 0.
      localScale_ = Vector3::Scale(worldScale, InverseScale(parent->lossyScale()));
    } else {
      localPosition_ = worldPosition;
      localRotation_ = worldRotation;
      localScale_ = worldScale;
    }
  }
  // Needed even when the local pose is unchanged, since the world pose now hangs on another
  // parent. Activity goes last because its handlers may run game code, which must find the links
  // and pose settled.
  Touch();
  gameObject().PropagateActive();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// Follows one child name per slash: "Body/Wheel" finds Body among the children, then Wheel below
// it. The first sibling of a name is taken with no return to a later namesake. An empty path gives
// null, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : at->children_) {
      if (child->gameObject().name() == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

// A linear search of the siblings, or of the scene's roots when there is no parent; 0 also stands
// for not found.
int Transform::GetSiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : gameObject().scene().rootOrder_;
  auto found = std::find(siblings.begin(), siblings.end(), this);
  return found == siblings.end() ? 0 : static_cast<int>(found - siblings.begin());
}

// Reordering leaves every pose as it was, so there is no Touch here.
void Transform::SetAsLastSibling() {
  auto& siblings = parent_ ? parent_->children_ : gameObject().scene().rootOrder_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  siblings.push_back(this);
}

void Transform::SetAsFirstSibling() {
  auto& siblings = parent_ ? parent_->children_ : gameObject().scene().rootOrder_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  siblings.insert(siblings.begin(), this);
}

// The walk starts at this transform itself, so a transform counts as its own child.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* at = this; at; at = at->parent_) {
    if (at == &ancestor) return true;
  }
  return false;
}

Transform& Transform::root() {
  Transform* at = this;
  while (at->parent_) at = at->parent_;
  return *at;
}

// ---- GameObject ---------------------------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
  auto transform = std::make_unique<Transform>();
  transform->object_ = this;
  // The transform is put in place without Attach, so it is marked as already woken and started;
  // the first activation then calls neither Awake nor OnEnable on it.
  transform->awoken_ = true;
  transform->enableCalled_ = true;
  transform->started_ = true;
  transform_ = transform.get();
  components_.push_back(std::move(transform));
  // Room for the interface lists asked of most objects (contact handlers and the like), made
  // with the object: its first contact in a settled city then allocates nothing.
  interfaces_.reserve(kKeptInterfaceLists);
}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const { return scene_->engine(); }

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warning("SetLayer: layer " + std::to_string(layer) + " is outside 0-31 on " + name_);
    return;
  }
  if (layer == layer_) return;
  layer_ = layer;
  // Atomic for the count alone: relaxed order publishes no other write along with it.
  placementChanges_.fetch_add(1, std::memory_order_relaxed);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  PropagateActive();
}

// Brings one component in line with its object's activity. Awake runs once in a component's life,
// even when it is disabled, while OnEnable and OnDisable alternate through enableCalled_.
void GameObject::Deliver(Component& component, bool activating) {
  if (!component.IsAlive()) return;
  if (activating) {
    if (!component.awoken_) {
      component.awoken_ = true;
      component.Awake();
    }
    // Everything is tested again because Awake may have disabled or destroyed the component, or
    // deactivated its object.
    if (component.enabled_ && !component.enableCalled_ && component.IsAlive() && activeInHierarchy_) {
      component.enableCalled_ = true;
      component.OnEnable();
      engine().QueueStart(component);
    }
  } else {
    if (component.enableCalled_) {
      component.enableCalled_ = false;
      component.OnDisable();
    }
    // Outside the test above, since a disabled component can still have routines running.
    engine().routines().StopAll(component);
  }
}

namespace detail {

namespace {
// A deque: a deeper walk adding a level never moves the lists of the walks above it.
thread_local std::deque<std::vector<Transform*>> snapshotLevels;
// Index of the next free level. Snapshots must end in the reverse order of their making, as nested
// locals do.
thread_local std::size_t snapshotDepth = 0;
}  // namespace

ChildSnapshot::ChildSnapshot(const Transform& parent) {
  if (snapshotLevels.size() <= snapshotDepth) snapshotLevels.emplace_back();
  children_ = &snapshotLevels[snapshotDepth++];
  children_->assign(parent.children().begin(), parent.children().end());
}

ChildSnapshot::~ChildSnapshot() {
  // Clearing keeps the capacity, so later walks at this depth can reuse the storage.
  children_->clear();
  --snapshotDepth;
}

}  // namespace detail

void GameObject::PropagateActive() {
  const Transform* parent = transform_->parent();
  // An object is active only if it and its whole chain of parents are: with activeSelf_ true under
  // an inactive parent the result is false, and SetActive then changes nothing below.
  bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // the subtree already agrees
  activeInHierarchy_ = now;
  if (!underConstruction_ && IsAlive()) {
    // Indexed, with the size read each time, because a handler may attach a component and move the
    // vector's storage. One added during activation is delivered by Attach, and its flags prevent
    // a second Awake or OnEnable here.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      if (activeInHierarchy_ != now) return;  // a handler flipped it back; that call did the rest
      Deliver(*components_[i], now);
    }
  }
  const detail::ChildSnapshot children(*transform_);
  for (Transform* child : children.children()) {
    if (activeInHierarchy_ != now) return;
    // A handler may have moved the child elsewhere; SetParent has then already settled its
    // activity.
    if (child->parent() == transform_) child->gameObject().PropagateActive();
  }
}

void GameObject::RefillInterfaces() {
  // The cached lists were filled from the earlier set of components and would miss the new one.
  for (InterfaceCache& cache : interfaces_) cache.fill(*this, cache.found);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& attached = *component;
  attached.object_ = this;
  components_.push_back(std::move(component));
  RefillInterfaces();
  engine().OnComponentAttached(attached);
  // An object already destroyed still takes ownership, but the component is marked dead and never
  // woken.
  if (!IsAlive()) {
    attached.MarkDestroyed();
    return;
  }
  // On an inactive object the component waits for PropagateActive to deliver it.
  if (!underConstruction_ && activeInHierarchy_) Deliver(attached, true);
}

// Only marks: nothing is freed and OnDisable is not called here. Pending invocations and routines
// are dropped at once, so none is left to run on a dead component.
void GameObject::MarkSubtreeDestroyed() {
  MarkDestroyed();
  for (auto& component : components_) {
    if (!component->IsAlive()) continue;
    component->MarkDestroyed();
    engine().invocations().Cancel(*component);
    engine().routines().StopAll(*component);
  }
  for (Transform* child : transform_->children()) {
    // A child already marked is skipped, as its own call has dealt with the subtree below it.
    if (child->gameObject().IsAlive()) child->gameObject().MarkSubtreeDestroyed();
  }
}

void GameObject::SendMessage(std::string_view method, const Value& argument) {
  // Indexed because a called method may attach components to this object. Neither activity nor
  // enabled_ is checked, so disabled components get the message too.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& component = *components_[i];
    if (component.IsAlive()) component.CallMethod(method, argument);
  }
}

void GameObject::SendMessageUpwards(std::string_view method, const Value& argument) {
  Handle<GameObject> at(this);
  while (GameObject* object = at.get()) {
    Transform* parent = object->transform().parent();
    // The next ancestor is chosen before the message goes out, so a method that reparents this
    // object does not divert the climb.
    Handle<GameObject> next = parent ? Handle<GameObject>(&parent->gameObject()) : Handle<GameObject>();
    object->SendMessage(method, argument);
    at = next;
  }
}

}  // namespace engine
