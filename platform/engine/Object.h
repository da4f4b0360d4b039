#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/ClassInfo.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Value.h"

namespace engine {

class Engine;
class GameObject;
class Scene;
class Transform;

// The base of every component. Handlers are virtual; the engine calls the per-frame ones only
// for classes that override them (see ClassInfo), so an idle component costs nothing per frame.
class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override;

  static const ClassInfo& StaticClass();
  virtual const ClassInfo& GetClass() const { return StaticClass(); }

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  Handle<GameObject> gameObjectHandle() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;

  // Handlers the engine calls.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Calls a method of this component's class table by name; false when there is none or the
  // argument does not fit.
  bool CallMethod(std::string_view method, const Value& argument = {});

  // Timed invocations of methods by name, counted in scaled time. They keep running while the
  // object is inactive or the component disabled, and die with the component.
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;

  // Resumable routines. They stop for good when the object is deactivated or destroyed.
  RoutineId StartRoutine(Routine<void> routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  Engine& engine() const;

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* object_ = nullptr;  // the owner; set before any handler runs
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // between a delivered enable handler and its disable handler
  bool started_ = false;
  bool startQueued_ = false;
  bool finalised_ = false;  // its last disable and destroy handlers have run
};

// A component class that declares its own class table (a class derived without one answers
// with its base's table, so it is looked up by dynamic_cast instead).
template <class T>
concept HasOwnClassTable = std::is_base_of_v<Component, T> && requires { typename T::KorvinSelf; } &&
                           std::is_same_v<typename T::KorvinSelf, std::remove_cv_t<T>>;

// The transforms a system mirrors (the physics' colliders), and those of them that moved since
// the list was last cleared, each once: a move of its own, of its parent or of one above. A system
// that mirrors a few of many transforms visits those that moved instead of all. A transform has at
// most one watch; watching it again counts, and it is let go of as often. Either side may go first.
class TransformWatch {
 public:
  TransformWatch() = default;
  ~TransformWatch();
  TransformWatch(const TransformWatch&) = delete;
  TransformWatch& operator=(const TransformWatch&) = delete;

  void Watch(const Transform& transform);
  void Unwatch(const Transform& transform);
  // In the order they moved first.
  const std::vector<const Transform*>& moved() const { return moved_; }
  // A word the watching system keeps with a watched transform (null once it is let go of).
  void* tag(const Transform& transform) const;
  void SetTag(const Transform& transform, void* tag);
  void ClearMoved();

 private:
  friend class Transform;
  void Forget(const Transform& transform);
  std::vector<const Transform*> watched_;
  std::vector<const Transform*> moved_;
};

// Position, rotation and scale, and the place in the hierarchy. Every object has exactly one.
class Transform final : public Component {
  KORVIN_COMPONENT(Transform, Component)

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& position);
  void SetLocalRotation(const Quaternion& rotation);
  void SetLocalScale(const Vector3& scale);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& angles) { SetLocalRotation(Quaternion::Euler(angles)); }

  // The world pose is read in place, without a call: it is most often already worked out.
  Vector3 position() const {
    if (stale_ & kWorldPoseStale) RefreshWorld();
    return worldPosition_;
  }
  Quaternion rotation() const {
    if (stale_ & kWorldPoseStale) RefreshWorld();
    return worldRotation_;
  }
  Vector3 lossyScale() const {
    if (stale_ & kWorldPoseStale) RefreshWorld();
    return worldScale_;
  }
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetPosition(const Vector3& position);
  void SetRotation(const Quaternion& rotation);
  void SetEulerAngles(const Vector3& angles) { SetRotation(Quaternion::Euler(angles)); }
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  Vector3 TransformPoint(const Vector3& local) const {
    // The origin lands on the world position exactly, which is kept (a wheel's ray starts there).
    if (local.x == 0 && local.y == 0 && local.z == 0) return position();
    return TransformOffOrigin(local);
  }
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const;
  void Translate(const Vector3& delta, bool worldSpace = false);
  void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
  void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());

  Transform* parent() const { return parent_; }
  // Re-parents, keeping the world pose unless told otherwise; null makes a root of the scene.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  // The child at an index, or nullptr when the index is out of range.
  Transform* GetChild(int index) const;
  // A descendant by name or by a path of names joined with '/'.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform& ancestor) const;
  Transform& root();
  const std::vector<Transform*>& children() const { return children_; }

  // Bumped on every change of the local pose or the parent; systems that mirror transforms
  // (physics bodies) compare it to notice a move by hand.
  std::uint64_t changeStamp() const {
    if (!observed_) MarkObserved();
    return changeStamp_;
  }

  ~Transform() override;

 private:
  friend class TransformWatch;
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  void Touch();
  // Marks this transform and those above it as having a stamp read or a watch below them.
  void MarkObserved() const;
  // Brings the cached world pose up to date after a change of this transform or one above it.
  void RefreshWorld() const;
  // TransformPoint of a point off this transform's origin.
  Vector3 TransformOffOrigin(const Vector3& local) const;
  // Brings the cached inverses of the local rotation and scale up to date after a change.
  void RefreshInverse() const;
  // The inverse of the world rotation, kept beside the world pose.
  const Quaternion& inverseRotation() const;
  Vector3 localPosition_ = Vector3::zero();
  Quaternion localRotation_ = Quaternion::identity();
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;        // engine-maintained; cleared before either side is freed
  std::vector<Transform*> children_;   // in hierarchy order
  std::uint64_t changeStamp_ = 0;
  // Kept by the watch, beside what a move writes: its list of watched transforms holds this one
  // at watchIndex_.
  mutable TransformWatch* watch_ = nullptr;
  mutable bool listedMoved_ = false;
  // Whether anything at or below this transform was ever watched or had its stamp read (once set,
  // it stays). A move above an unobserved subtree that is still all stale has nothing to tell it:
  // no cache to drop, no watch to list it on, no stamp anyone compares.
  mutable bool observed_ = false;
  // The world pose, worked out on the first read after a change (Touch marks it stale) the same
  // way the parent chain gives it, so a cached read equals a fresh one. Transforms belong to the
  // main thread: a read may write the cache. stale_ holds what a change left to work out again,
  // a bit each (the world pose, the local inverses, the world rotation's inverse), all set by one
  // store.
  static constexpr std::uint8_t kWorldStale = 1;
  static constexpr std::uint8_t kLocalInverseStale = 2;
  static constexpr std::uint8_t kWorldInverseStale = 4;
  // The world position apart from the rest: a turn in place keeps it.
  static constexpr std::uint8_t kWorldPositionStale = 8;
  static constexpr std::uint8_t kAllStale = kWorldStale | kLocalInverseStale | kWorldInverseStale | kWorldPositionStale;
  static constexpr std::uint8_t kWorldPoseStale = kWorldStale | kWorldPositionStale;
  mutable std::uint8_t stale_ = kAllStale;
  mutable Vector3 worldPosition_ = Vector3::zero();
  mutable Quaternion worldRotation_ = Quaternion::identity();
  mutable Vector3 worldScale_ = Vector3::one();
  // The inverses the reads back into local space use, worked out once a change rather than on
  // every read (bodies written back each step into a parent's space read them every time).
  mutable Quaternion inverseLocalRotation_ = Quaternion::identity();
  mutable Vector3 inverseLocalScale_ = Vector3::one();
  mutable Quaternion inverseWorldRotation_ = Quaternion::identity();
  mutable void* watchTag_ = nullptr;
  mutable std::uint32_t watchCount_ = 0;
  mutable std::uint32_t watchIndex_ = 0;
};

// An object of a scene: a name, a tag, a layer, an active flag, one transform and components.
namespace detail {
// A copy of a transform's children, for a walk down the tree whose handlers may re-parent them.
// The copies are kept per depth of the walk, so walking a tree of a shape seen before allocates
// nothing. Main thread or not, each thread keeps its own.
class ChildSnapshot {
 public:
  explicit ChildSnapshot(const Transform& parent);
  ~ChildSnapshot();
  ChildSnapshot(const ChildSnapshot&) = delete;
  ChildSnapshot& operator=(const ChildSnapshot&) = delete;
  const std::vector<Transform*>& children() const { return *children_; }

 private:
  std::vector<Transform*>* children_;
};
}  // namespace detail

class GameObject final : public Trackable {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);
  // How many times an object of the process has changed its layer or its scene so far: a system
  // mirroring many objects that saw this figure last knows, while it stays, that none did.
  static std::uint64_t placementChanges() { return placementChanges_.load(std::memory_order_relaxed); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Synchronous: the disable or enable handlers of the whole subtree run before this returns.
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  Scene& scene() const { return *scene_; }
  Engine& engine() const;
  Handle<GameObject> handle() { return Handle<GameObject>(this); }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component));
    return added;
  }

  // Look-ups skip destroyed components; the first match in component order.
  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (!component->IsAlive()) continue;
      if (T* match = ComponentAs<T>(component.get())) return match;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
      if (!component->IsAlive()) continue;
      if (T* match = ComponentAs<T>(component.get())) found.push_back(match);
    }
    return found;
  }

  // The component as a T, or nullptr. A component class with a table of its own is found by
  // its table (a walk up a few pointers); anything else, such as an interface beside Component,
  // by dynamic_cast.
  template <class T>
  static T* ComponentAs(Component* component) {
    if constexpr (HasOwnClassTable<T>) {
      return component->GetClass().IsA(T::StaticClass()) ? static_cast<T*>(component) : nullptr;
    } else {
      return dynamic_cast<T*>(component);
    }
  }
  // This object first, then its descendants in hierarchy order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // The same into a caller's list, which keeps its room: nothing is allocated once it is big enough.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const;
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The components of this object that are also an I (a base beside Component, such as a handler
  // interface), in component order, each with its I: cast once when first asked for and kept,
  // filled anew in place whenever a component is added or freed, so a look-up made every step
  // costs no cast and allocates nothing once asked for (ask early, as the physics layer does for
  // contact handlers when a collider joins it). Destroyed components stay listed until they are
  // freed (test IsAlive). A handler that adds a component changes the list: walk it by index.
  using InterfaceList = std::vector<std::pair<Component*, void*>>;
  template <class I>
  const InterfaceList& ComponentsWith() const;

  // Calls the method on every component of this object that has it; no receiver is required.
  void SendMessage(std::string_view method, const Value& argument = {});
  // The same for this object and then each of its ancestors.
  void SendMessageUpwards(std::string_view method, const Value& argument = {});

  // Creation-time bookkeeping of the engine.
  bool isUnderConstruction() const { return underConstruction_; }

 private:
  friend class Component;
  friend class Transform;
  friend class Scene;
  friend class Engine;

  void Attach(std::unique_ptr<Component> component);
  void PropagateActive();
  void MarkSubtreeDestroyed();
  void Deliver(Component& component, bool activating);

  Scene* scene_;
  int layer_ = 0;  // beside the scene: walks over many objects read the two together
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool underConstruction_ = false;  // created inside a scene build or instantiation not yet finished
  Transform* transform_ = nullptr;  // owned by components_
  std::vector<std::unique_ptr<Component>> components_;
  struct InterfaceCache {
    const std::type_info* type;
    void (*fill)(const GameObject& object, InterfaceList& found);
    InterfaceList found;
  };
  template <class I>
  static void FillWith(const GameObject& object, InterfaceList& found);
  void RefillInterfaces();
  static constexpr std::size_t kKeptInterfaceLists = 2;
  mutable std::vector<InterfaceCache> interfaces_;  // refilled whenever components_ changes
  inline static std::atomic<std::uint64_t> placementChanges_{0};
};

template <class I>
const GameObject::InterfaceList& GameObject::ComponentsWith() const {
  const std::type_info& wanted = typeid(I);
  // By address first, which costs no name comparison.
  for (const InterfaceCache& cache : interfaces_) {
    if (cache.type == &wanted) return cache.found;
  }
  for (const InterfaceCache& cache : interfaces_) {
    if (*cache.type == wanted) return cache.found;
  }
  InterfaceCache& cache = interfaces_.emplace_back(InterfaceCache{&wanted, &FillWith<I>, {}});
  FillWith<I>(*this, cache.found);
  return cache.found;
}

template <class I>
void GameObject::FillWith(const GameObject& object, InterfaceList& found) {
  found.clear();
  for (const auto& component : object.components_) {
    if (I* as = dynamic_cast<I*>(component.get())) found.emplace_back(component.get(), static_cast<void*>(as));
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (Transform* child : transform_->children()) {
    if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  GetComponentsInChildren(found, includeInactive);
  return found;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& found, bool includeInactive) const {
  found.clear();
  // Depth first, each object's own before its children's, as the list above gives them.
  auto walk = [&found, includeInactive](const GameObject& object, auto& self) -> void {
    if (!includeInactive && !object.activeInHierarchy_) return;
    for (const auto& component : object.components_) {
      if (!component->IsAlive()) continue;
      if (T* match = ComponentAs<T>(component.get())) found.push_back(match);
    }
    for (Transform* child : object.transform_->children()) self(child->gameObject(), self);
  };
  walk(*this, walk);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* at = transform_; at; at = at->parent()) {
    if (T* found = at->gameObject().GetComponent<T>()) return found;
  }
  return nullptr;
}

// Shows or hides an object the caller may have lost: a missing one is left alone.
inline void SetActive(const Handle<GameObject>& object, bool active) {
  if (GameObject* target = object.get()) target->SetActive(active);
}

}  // namespace engine
