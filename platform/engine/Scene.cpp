/*
 * Creates objects in a scene, finds them by path and moves whole subtrees between ownership lists.
 * A scene keeps two records: objects_ owns the objects in creation order, while rootOrder_ points
 * at the parentless transforms in hierarchy order. CreateObject fills both, but ReleaseSubtree and
 * Adopt touch ownership alone, so a caller that moves a subtree must settle root order and parent
 * links itself.
 */
#include "platform/engine/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "platform/engine/Engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, bool persistent)
    : engine_(engine), name_(std::move(name)), persistent_(persistent) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  // A parent decides the owner: asked of scene A with a parent in scene B, the object lands in B.
  Scene& owner = parent ? parent->gameObject().scene() : *this;
  auto object = std::make_unique<GameObject>(owner, std::move(name));
  GameObject& created = *object;
  owner.objects_.push_back(std::move(object));
  if (parent) {
    created.transform_->parent_ = parent;
    parent->children_.push_back(created.transform_);
    created.activeInHierarchy_ = parent->gameObject().activeInHierarchy();
  } else {
    owner.rootOrder_.push_back(created.transform_);
  }
  // Told last, once the object is owned, linked and has its active state, so the engine sees it in
  // place.
  engine_.OnObjectCreated(created);
  return created;
}

std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> found;
  found.reserve(rootOrder_.size());
  for (Transform* root : rootOrder_) found.push_back(&root->gameObject());
  return found;
}

GameObject* Scene::FindByPath(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (Transform* root : rootOrder_) {
    if (root->gameObject().name() != rootName) continue;
    if (slash == std::string_view::npos) return &root->gameObject();
    // A miss goes on to the next root, since roots may share a name and a later one may hold the
    // rest of the path.
    if (Transform* found = root->Find(path.substr(slash + 1))) return &found->gameObject();
  }
  return nullptr;
}

std::vector<std::unique_ptr<GameObject>> Scene::ReleaseSubtree(GameObject& object) {
  // A subtree always lives in one scene, so it moves whole.
  std::unordered_set<GameObject*> moving;
  std::vector<Transform*> pending{&object.transform()};
  while (!pending.empty()) {
    Transform* at = pending.back();
    pending.pop_back();
    moving.insert(&at->gameObject());
    for (Transform* child : at->children()) pending.push_back(child);
  }
  std::vector<std::unique_ptr<GameObject>> released;
  std::vector<std::unique_ptr<GameObject>> kept;
  kept.reserve(objects_.size());
  // Both lists keep creation order.
  for (auto& owned : objects_) {
    (moving.contains(owned.get()) ? released : kept).push_back(std::move(owned));
  }
  objects_ = std::move(kept);
  return released;
}

void Scene::Adopt(std::vector<std::unique_ptr<GameObject>> objects) {
  for (auto& object : objects) {
    // Compared before scene_ is overwritten; returning to the same scene counts as no change.
    if (object->scene_ != this) GameObject::placementChanges_.fetch_add(1, std::memory_order_relaxed);
    object->scene_ = this;
    objects_.push_back(std::move(object));
  }
}

std::string PathOf(const GameObject& object) {
  std::vector<const std::string*> names;
  for (const Transform* at = &object.transform(); at; at = at->parent()) names.push_back(&at->gameObject().name());
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += **it;
  }
  return path;
}

}  // namespace engine
