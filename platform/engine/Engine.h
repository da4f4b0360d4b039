#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "platform/engine/AppServices.h"
#include "platform/engine/Events.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Time.h"

namespace engine {

// A package that takes part in the frame loop (tweens, physics, traffic, ...). Each phase's
// hook runs after the components' handlers of that phase.
class System {
 public:
  virtual ~System() = default;
  virtual void OnFixedStep() {}   // the physics step and its contact handlers
  virtual void OnUpdate() {}      // before due invocations and routines
  virtual void OnLateUpdate() {}  // the animator's inverse-kinematics pass
  virtual void OnEndOfFrame() {}  // before destruction and scene loads
};

struct EngineOptions {
  std::filesystem::path dataFolder;  // the persistent data folder; the preference file lives here
  float frameStep = 1.f / 30.f;      // real seconds per frame on the simulated clock
  std::uint64_t seed = 0;
};

// One run of the game: the clocks, the loaded scenes and the frame loop. Exactly one exists at
// a time; Engine::current() reaches it from code that has no object at hand.
class Engine {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static Engine* currentOrNull();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  PreferenceStore& prefs() { return *prefs_; }
  AppServices& app() { return app_; }
  const EngineOptions& options() const { return options_; }

  // Scene content.
  void RegisterScene(std::string name, SceneBuilder builder);
  void RegisterTemplate(std::string name, TemplateBuilder builder);
  bool HasScene(std::string_view name) const { return sceneBuilders_.contains(name); }
  bool HasTemplate(std::string_view name) const { return templates_.contains(name); }
  // Every registered scene's and template's name, in name order.
  std::vector<std::string> SceneNames() const { return NamesOf(sceneBuilders_); }
  std::vector<std::string> TemplateNames() const { return NamesOf(templates_); }

  // Scene loads happen at the end of the frame; the Now form is for start-up and tests.
  void LoadScene(std::string name);
  void LoadSceneAdditive(std::string name);
  void UnloadScene(std::string name);
  void ReloadActiveScene();
  Scene* LoadSceneNow(const std::string& name);
  Scene* activeScene() const;
  std::string activeSceneName() const;
  std::vector<Scene*> loadedScenes() const;
  Scene& persistentScene() { return *persistent_; }
  // Moves a root object, with its subtree, to the set that survives scene loads.
  void MakePersistent(GameObject& root);
  // Raised after a scene was built and its objects created, with the scene's name.
  StaticEvent<const std::string&> sceneLoaded;

  // Objects.
  GameObject* Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);
  GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
  // From the call on handles read as missing; handlers run and memory is freed at frame end.
  void Destroy(GameObject& object, float delay = 0);
  void Destroy(Component& component, float delay = 0);
  // Active objects only, in the loaded scenes and the persistent set.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // Every object of every loaded scene, persistent set last, in creation order.
  std::vector<GameObject*> AllObjects() const;

  // Frames.
  void RunFrame();
  void RunFrame(float realDelta);
  void RunFrames(int count);
  void RunFor(double seconds);
  bool isInFrame() const { return inFrame_; }
  // The app lost or regained the foreground: progress is saved and every object is told.
  void SetApplicationPaused(bool paused);
  // While held the game's clock stands still (no scaled time, no fixed steps) whatever its
  // time scale; the real clock and the frames go on. The window holds it while out of focus.
  void SetTimeHeld(bool held) { timeHeld_ = held; }
  bool timeHeld() const { return timeHeld_; }

  // Objects created inside a construction scope get their creation and enable handlers when the
  // outermost scope ends, in creation order: a scene build or a template sees itself whole.
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction();
  bool isConstructing() const { return constructionDepth_ > 0; }

  // A package's state for this run, created on first use.
  template <class T>
  T& Service();

  InvocationQueue& invocations() { return invocations_; }
  RoutineScheduler& routines() { return routines_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Scene;

  // Service's search and creation, for a type not yet found under its number.
  template <class T>
  T& FindService(std::size_t number);

  struct ServiceSlot {
    std::type_index type;
    const std::type_info* info;
    std::shared_ptr<void> instance;
  };
  enum class LoadKind { Single, Additive, Unload };
  struct LoadRequest {
    LoadKind kind;
    std::string name;
  };
  struct DelayedDestroy {
    Handle<GameObject> object;
    Handle<Component> component;
    double due;
  };

  void OnObjectCreated(GameObject& object);
  void OnComponentAttached(Component& component);
  void QueueStart(Component& component);
  void RunPendingStarts();
  void RunDelayedDestroys();
  void EndOfFrame();
  void FreeDestroyed();
  void FinaliseTree(GameObject& root);
  void Finalise(Component& component);
  void ProcessLoadRequests();
  void UnloadAll(bool keepPersistent);
  void DestroySceneNow(Scene& scene);
  Scene* BuildScene(const std::string& name, bool additive);
  void Dispatch(std::vector<Component*>& list, void (Component::*handler)());
  void AddSystem(System& system) { systems_.push_back(&system); }

  EngineOptions options_;
  Engine* previous_;
  Time time_;
  double fixedAccumulator_ = 0;
  bool timeHeld_ = false;
  bool inFrame_ = false;
  Input input_;
  AppServices app_;
  std::unique_ptr<PreferenceStore> prefs_;
  InvocationQueue invocations_{time_};
  RoutineScheduler routines_{time_};

  template <class Map>
  static std::vector<std::string> NamesOf(const Map& registered) {
    std::vector<std::string> names;
    names.reserve(registered.size());
    for (const auto& entry : registered) names.push_back(entry.first);
    return names;
  }
  std::map<std::string, SceneBuilder, std::less<>> sceneBuilders_;
  std::map<std::string, TemplateBuilder, std::less<>> templates_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // the first is the active scene
  std::vector<LoadRequest> loadRequests_;

  int constructionDepth_ = 0;
  std::vector<Handle<GameObject>> constructed_;  // waiting for the outermost construction scope to end

  // Non-owning; a component leaves these lists before it is freed.
  std::vector<Component*> updaters_;
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> pendingStarts_;

  std::vector<GameObject*> destroyedObjects_;      // roots of destroyed subtrees, freed at frame end
  std::vector<Component*> destroyedComponents_;
  std::vector<DelayedDestroy> delayedDestroys_;

  std::vector<ServiceSlot> services_;
  // The services found before, by a number each service type draws once for the process: a look-up
  // asked many times a step is one index. Empty (and kept so) while the engine is going away.
  std::vector<void*> serviceByNumber_;
  bool closing_ = false;
  std::vector<System*> systems_;
};

namespace detail {
std::size_t NextServiceNumber();
// The number of a service type, drawn at its first look-up (thread-safe, as any static is).
template <class T>
std::size_t ServiceNumber() {
  static const std::size_t number = NextServiceNumber();
  return number;
}
}  // namespace detail

// The running engine's clocks and stores, for code that has no component at hand.
inline Time& CurrentTime() { return Engine::current().time(); }
inline PreferenceStore& Prefs() { return Engine::current().prefs(); }

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  for (GameObject* object : AllObjects()) {
    if (!object->IsAlive() || (!includeInactive && !object->activeInHierarchy())) continue;
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> found;
  for (GameObject* object : AllObjects()) {
    if (!object->IsAlive() || (!includeInactive && !object->activeInHierarchy())) continue;
    for (T* component : object->GetComponents<T>()) found.push_back(component);
  }
  return found;
}

template <class T>
T& Engine::Service() {
  // Asked many times a step (every query of the physics): the type's own record, found by its
  // number in a few instructions; the search, and its set-up, only the first time.
  const std::size_t number = detail::ServiceNumber<T>();
  if (number < serviceByNumber_.size() && serviceByNumber_[number]) return *static_cast<T*>(serviceByNumber_[number]);
  return FindService<T>(number);
}

template <class T>
T& Engine::FindService(std::size_t number) {
  // The type's records by address first, which costs no name comparison; the names only where a
  // type has more than one record (across shared libraries).
  const auto remember = [&](T& found) -> T& {
    if (closing_) return found;
    if (number >= serviceByNumber_.size()) serviceByNumber_.resize(number + 1, nullptr);
    serviceByNumber_[number] = &found;
    return found;
  };
  const std::type_info& wanted = typeid(T);
  for (const ServiceSlot& slot : services_) {
    if (slot.info == &wanted) return remember(*static_cast<T*>(slot.instance.get()));
  }
  for (const ServiceSlot& slot : services_) {
    if (slot.type == std::type_index(wanted)) return remember(*static_cast<T*>(slot.instance.get()));
  }
  std::shared_ptr<T> created;
  if constexpr (std::is_constructible_v<T, Engine&>) {
    created = std::make_shared<T>(*this);
  } else {
    created = std::make_shared<T>();
  }
  T& service = *created;
  services_.push_back(ServiceSlot{std::type_index(wanted), &wanted, std::move(created)});
  if constexpr (std::is_base_of_v<System, T>) AddSystem(service);
  return remember(service);
}

}  // namespace engine
