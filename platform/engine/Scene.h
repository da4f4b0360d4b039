#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {

class Engine;

// A loaded scene: it owns its objects, in creation order.
class Scene {
 public:
  Scene(Engine& engine, std::string name, bool persistent = false);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool isPersistent() const { return persistent_; }
  Engine& engine() const { return engine_; }

  // A new object with its transform, at the root or under a parent.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);

  // Root objects in hierarchy order, destroyed ones included until the end of the frame.
  std::vector<GameObject*> roots() const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // A root by name, then a descendant by '/'-separated path below it ("Canvas/CoinLabel").
  GameObject* FindByPath(std::string_view path) const;

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  std::vector<std::unique_ptr<GameObject>> ReleaseSubtree(GameObject& object);
  void Adopt(std::vector<std::unique_ptr<GameObject>> objects);

  Engine& engine_;
  std::string name_;
  bool persistent_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> rootOrder_;  // root transforms in hierarchy order
};

// A field that names a template, as the scene content sets it; empty when none is set.
struct TemplateRef {
  std::string name;
  bool empty() const { return name.empty(); }
};

using SceneBuilder = std::function<void(Scene&)>;
using TemplateBuilder = std::function<void(GameObject& root)>;

// The full path of an object from its scene root, names joined with '/'.
std::string PathOf(const GameObject& object);

}  // namespace engine
