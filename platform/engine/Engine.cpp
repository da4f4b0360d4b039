/*
 * Runs the game's scenes, objects and frames. Scenes and templates are registered as builder
 * functions; building collects the new objects and delivers their first handlers once the whole
 * tree stands. RunFrame then drives starts, fixed steps, updates, timed work and late updates in a
 * set order. Destroying only marks and queues, and scene loads are queued as well; both are
 * carried out at the end of the frame, when no update handler is still running on the objects
 * concerned. Component pointers in the update lists are not owners, so FreeDestroyed must clear
 * them before it releases memory.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace engine {

namespace {
Engine* currentEngine = nullptr;

template <class T>
void EraseAll(std::vector<T*>& list, const std::unordered_set<const void*>& freed) {
  std::erase_if(list, [&](T* item) { return freed.contains(item); });
}

void CollectTree(GameObject& root, std::vector<GameObject*>& into) {
  into.push_back(&root);
  for (Transform* child : root.transform().children()) CollectTree(child->gameObject(), into);
}
}  // namespace

// Engines nest: the newest is current, and its destructor puts the previous one back, so they must
// end in the reverse order of their making.
Engine::Engine(EngineOptions options) : options_(std::move(options)), previous_(currentEngine) {
  currentEngine = this;
  if (options_.dataFolder.empty()) options_.dataFolder = AppServices::DefaultDataFolder();
  app_.SetPersistentDataPath(options_.dataFolder);
  prefs_ = std::make_unique<PreferenceStore>(options_.dataFolder / "prefs.json");
  persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", true);
  Random::Seed(options_.seed);
}

Engine::~Engine() {
  // Quitting: every object gets its disable and destroy handlers, then progress is saved.
  UnloadAll(false);
  prefs_->Save();
  routines_.Collect();
  systems_.clear();
  closing_ = true;  // services asked for while they go are found by the list alone
  serviceByNumber_.clear();
  while (!services_.empty()) services_.pop_back();  // the latest service goes first
  currentEngine = previous_;
}

// Hands out 0, 1, 2 and so on, shared by all engines in the process. Relaxed order is enough
// because only the uniqueness of the number matters.
std::size_t detail::NextServiceNumber() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

Engine& Engine::current() {
  if (!currentEngine) {
    std::fputs("engine: no engine is running\n", stderr);
    std::abort();
  }
  return *currentEngine;
}

Engine* Engine::currentOrNull() { return currentEngine; }

// ---- Scenes and templates -----------------------------------------------------------------

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  sceneBuilders_.insert_or_assign(std::move(name), std::move(builder));
}

void Engine::RegisterTemplate(std::string name, TemplateBuilder builder) {
  templates_.insert_or_assign(std::move(name), std::move(builder));
}

// Requests are carried out by ProcessLoadRequests at the end of a frame, in the order they were
// made. An unknown name is reported only then.
void Engine::LoadScene(std::string name) { loadRequests_.push_back({LoadKind::Single, std::move(name)}); }
void Engine::LoadSceneAdditive(std::string name) { loadRequests_.push_back({LoadKind::Additive, std::move(name)}); }
void Engine::UnloadScene(std::string name) { loadRequests_.push_back({LoadKind::Unload, std::move(name)}); }
void Engine::ReloadActiveScene() {
  if (Scene* scene = activeScene()) LoadScene(scene->name());
}

Scene* Engine::LoadSceneNow(const std::string& name) {
  // Unloading frees objects at once, which would pull them from under a handler or builder that is
  // still running.
  if (inFrame_ || isConstructing()) {
    Log::Error("LoadSceneNow: not inside a frame; use LoadScene for " + name);
    return nullptr;
  }
  if (!HasScene(name)) {
    Log::Error("LoadScene: there is no scene named \"" + name + "\"");
    return nullptr;
  }
  UnloadAll(true);
  Scene* scene = BuildScene(name, false);
  prefs_->Save();
  return scene;
}

// The front of scenes_ is the active scene: BuildScene puts a single load at the front and
// additive ones at the back. When the front scene is unloaded, the next in line becomes active.
Scene* Engine::activeScene() const { return scenes_.empty() ? nullptr : scenes_.front().get(); }

std::string Engine::activeSceneName() const {
  Scene* scene = activeScene();
  return scene ? scene->name() : std::string();
}

std::vector<Scene*> Engine::loadedScenes() const {
  std::vector<Scene*> loaded;
  for (const auto& scene : scenes_) loaded.push_back(scene.get());
  return loaded;
}

// Moves the whole tree, starting from the topmost parent, even when called on a child. The root
// order and the ownership of the objects are separate records, and both must change scene
// together.
void Engine::MakePersistent(GameObject& object) {
  Transform& root = object.transform().root();
  Scene& from = root.gameObject().scene();
  if (&from == persistent_.get()) return;
  std::erase(from.rootOrder_, &root);
  persistent_->rootOrder_.push_back(&root);
  persistent_->Adopt(from.ReleaseSubtree(root.gameObject()));
}

// The name must be registered, since the look-up below is not checked; callers test HasScene
// first.
Scene* Engine::BuildScene(const std::string& name, bool additive) {
  auto built = std::make_unique<Scene>(*this, name);
  Scene& scene = *built;
  if (additive) {
    scenes_.push_back(std::move(built));
  } else {
    scenes_.insert(scenes_.begin(), std::move(built));
  }
  BeginConstruction();
  sceneBuilders_.find(name)->second(scene);
  EndConstruction();
  // Raised after EndConstruction, so listeners meet objects whose first handlers have already been
  // delivered.
  sceneLoaded.Raise(name);
  return &scene;
}

void Engine::DestroySceneNow(Scene& scene) {
  // Destroy handlers may create objects again; a few rounds settle it. What they still make after
  // those goes without handlers, so a handler that always makes another cannot hold the teardown,
  // and nothing the scene owns outlives it in the update lists.
  constexpr int kHandlerRounds = 8;
  // Rounds 0 to 7 run the handlers. Round 8 marks the remaining components as finalised
  // beforehand, so Finalise passes over them and no handler is left to make more.
  for (int round = 0; round <= kHandlerRounds && !scene.objects_.empty(); ++round) {
    if (round == kHandlerRounds) {
      Log::Warning("Scene " + scene.name() + ": objects made while it was torn down go without their handlers");
      for (const auto& object : scene.objects_) {
        for (const auto& component : object->components_) component->finalised_ = true;
      }
    }
    for (GameObject* root : scene.roots()) Destroy(*root);
    FreeDestroyed();
  }
  // The persistent scene is emptied but not erased: it belongs to persistent_, not to scenes_.
  if (&scene == persistent_.get()) return;
  std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& owned) { return owned.get() == &scene; });
}

void Engine::UnloadAll(bool keepPersistent) {
  while (!scenes_.empty()) DestroySceneNow(*scenes_.back());
  if (!keepPersistent) DestroySceneNow(*persistent_);
}

void Engine::ProcessLoadRequests() {
  // The queue is emptied first, so a load asked for by a builder or destroy handler during this
  // pass waits for the end of the next frame.
  auto requests = std::move(loadRequests_);
  loadRequests_.clear();
  for (const LoadRequest& request : requests) {
    if (request.kind == LoadKind::Unload) {
      for (const auto& scene : scenes_) {
        if (scene->name() == request.name) {
          DestroySceneNow(*scene);
          // The scene has just been erased from scenes_, so the loop's iterator is no longer
          // valid. Only the first scene of that name goes.
          break;
        }
      }
      continue;
    }
    // Tested before unloading, so a wrong name leaves the loaded scenes as they are.
    if (!HasScene(request.name)) {
      Log::Error("LoadScene: there is no scene named \"" + request.name + "\"");
      continue;
    }
    if (request.kind == LoadKind::Single) UnloadAll(true);
    BuildScene(request.name, request.kind == LoadKind::Additive);
    prefs_->Save();
  }
}

// ---- Objects ------------------------------------------------------------------------------

GameObject* Engine::Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
  auto found = templates_.find(templateName);
  if (found == templates_.end()) {
    Log::Error("Instantiate: there is no template named \"" + std::string(templateName) + "\"");
    return nullptr;
  }
  // The parent's scene comes first, then the active scene, and the persistent one when no scene is
  // loaded.
  Scene& scene = parent ? parent->gameObject().scene() : (activeScene() ? *activeScene() : *persistent_);
  BeginConstruction();
  GameObject& root = scene.CreateObject(std::string(templateName), parent);
  found->second(root);
  // Name and placement are set after the builder has run, so they override what it set on the
  // root, yet before the handlers run, which see the final values.
  root.SetName(std::string(templateName) + "(Clone)");
  root.transform().SetPositionAndRotation(position, rotation);
  // Handlers delivered by EndConstruction may destroy the new object, so a handle is kept across
  // the call instead of a bare pointer, and the result can be null.
  Handle<GameObject> created(root);
  EndConstruction();
  return created.get();
}

GameObject* Engine::Instantiate(std::string_view templateName, Transform* parent) {
  return Instantiate(templateName, parent ? parent->position() : Vector3::zero(),
                     parent ? parent->rotation() : Quaternion::identity(), parent);
}

void Engine::OnObjectCreated(GameObject& object) {
  // Outside a construction nothing is collected, and the object is not held back.
  if (constructionDepth_ == 0) return;
  object.underConstruction_ = true;
  constructed_.emplace_back(object);
}

void Engine::EndConstruction() {
  // Constructions nest. A template instantiated by a scene builder goes from depth 2 to 1 here and
  // returns; its objects get their handlers when the scene's own construction ends.
  if (--constructionDepth_ > 0) return;
  // Taken out before any handler runs, so a handler that instantiates something fills a fresh list
  // and not the one being walked.
  auto created = std::move(constructed_);
  constructed_.clear();
  // All flags are cleared before the first delivery, so no handler meets an object of the same
  // batch that still counts as under construction.
  for (const Handle<GameObject>& object : created) {
    if (GameObject* alive = object.get()) alive->underConstruction_ = false;
  }
  for (const Handle<GameObject>& object : created) {
    GameObject* alive = object.get();
    if (!alive || !alive->activeInHierarchy_) continue;
    // Walked by index, with the size read anew, because a handler may add components. It may also
    // deactivate or destroy the object, which ends the deliveries to it.
    for (std::size_t i = 0; i < alive->components_.size(); ++i) {
      if (!alive->activeInHierarchy_ || !alive->IsAlive()) break;
      alive->Deliver(*alive->components_[i], true);
    }
  }
}

// A component enters only the lists of handlers its class overrides, so the others cost nothing
// per frame. The order of attaching is the order of calling.
void Engine::OnComponentAttached(Component& component) {
  const ClassInfo& info = component.GetClass();
  if (info.hasUpdate) updaters_.push_back(&component);
  if (info.hasFixedUpdate) fixedUpdaters_.push_back(&component);
  if (info.hasLateUpdate) lateUpdaters_.push_back(&component);
}

void Engine::QueueStart(Component& component) {
  if (component.started_ || component.startQueued_) return;
  component.startQueued_ = true;
  pendingStarts_.push_back(&component);
}

void Engine::RunPendingStarts() {
  // Starts may add components; they are started in the same pass.
  for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* component = pendingStarts_[i];
    component->startQueued_ = false;
    // A component that is disabled by now leaves the queue unstarted, and with startQueued_
    // cleared it can be queued again.
    if (component->IsAlive() && !component->started_ && component->enableCalled_) {
      component->started_ = true;
      component->Start();
    }
  }
  pendingStarts_.clear();
}

// Without a delay the subtree is marked dead at once, but its memory stays until FreeDestroyed, so
// pointers held by running handlers remain valid for the rest of the frame. A delay counts in game
// time and so stands still while time is held.
void Engine::Destroy(GameObject& object, float delay) {
  if (!object.IsAlive()) return;
  if (delay > 0) {
    delayedDestroys_.push_back({Handle<GameObject>(object), {}, time_.time + delay});
    return;
  }
  object.MarkSubtreeDestroyed();
  destroyedObjects_.push_back(&object);
}

void Engine::Destroy(Component& component, float delay) {
  if (!component.IsAlive()) return;
  if (&component == &component.transform()) {
    Log::Warning("Destroy: a transform goes only with its object (" + component.gameObject().name() + ")");
    return;
  }
  if (delay > 0) {
    delayedDestroys_.push_back({{}, Handle<Component>(component), time_.time + delay});
    return;
  }
  component.MarkDestroyed();
  // Timed calls and routines stop now, not when the memory goes, so none of them runs on a dead
  // component later in the frame.
  invocations_.Cancel(component);
  routines_.StopAll(component);
  destroyedComponents_.push_back(&component);
}

void Engine::RunDelayedDestroys() {
  if (delayedDestroys_.empty()) return;
  std::vector<DelayedDestroy> due;
  std::erase_if(delayedDestroys_, [&](DelayedDestroy& entry) {
    // Entries whose target has already gone by another way are dropped. With a delay of 2 asked
    // for at time 10, the rest fall due in the first frame whose time reaches 12.
    if (!entry.object && !entry.component) return true;
    if (entry.due > time_.time) return false;
    due.push_back(std::move(entry));
    return true;
  });
  for (DelayedDestroy& entry : due) {
    if (GameObject* object = entry.object.get()) Destroy(*object);
    if (Component* component = entry.component.get()) Destroy(*component);
  }
}

void Engine::Finalise(Component& component) {
  if (component.finalised_) return;
  // Set before the handlers, because a component can be reached twice: through its own Destroy and
  // through its object's.
  component.finalised_ = true;
  // OnDisable answers only an enable that was delivered, and OnDestroy only an awake, so a
  // component that never woke goes silently.
  if (component.enableCalled_) {
    component.enableCalled_ = false;
    component.OnDisable();
  }
  if (component.awoken_) component.OnDestroy();
}

void Engine::FinaliseTree(GameObject& root) {
  for (std::size_t i = 0; i < root.components_.size(); ++i) Finalise(*root.components_[i]);
  // A snapshot, because the handlers may attach or detach children during the walk.
  const detail::ChildSnapshot children(root.transform());
  for (Transform* child : children.children()) FinaliseTree(child->gameObject());
}

void Engine::FreeDestroyed() {
  // Handlers may destroy further objects, which land in the emptied queues and are taken in
  // another round.
  while (!destroyedObjects_.empty() || !destroyedComponents_.empty()) {
    auto components = std::move(destroyedComponents_);
    auto roots = std::move(destroyedObjects_);
    destroyedComponents_.clear();
    destroyedObjects_.clear();

    // Last handlers first, while every object is still in memory.
    for (Component* component : components) Finalise(*component);
    for (GameObject* root : roots) FinaliseTree(*root);

    std::vector<GameObject*> objects;
    for (GameObject* root : roots) CollectTree(*root, objects);
    // A child destroyed before its parent is listed both as a root of its own and inside the
    // parent's tree; the set reduces it to one entry.
    std::unordered_set<const void*> freed(objects.begin(), objects.end());
    // Stays limited to objects, while freed goes on to gather their components as well. The tests
    // below on owners, parents and scene entries need the objects alone.
    std::unordered_set<const void*> freedObjects = freed;
    for (GameObject* object : objects) {
      for (const auto& component : object->components_) {
        component->MarkDestroyed();  // also those added by the handlers above
        freed.insert(component.get());
      }
    }
    for (Component* component : components) freed.insert(component);

    routines_.Collect();  // frames of dead owners go before the owners' memory does
    // These lists hold bare pointers, so they are cleared while the addresses still belong to the
    // dying components.
    EraseAll(updaters_, freed);
    EraseAll(fixedUpdaters_, freed);
    EraseAll(lateUpdaters_, freed);
    EraseAll(pendingStarts_, freed);

    for (Component* component : components) {
      GameObject& owner = component->gameObject();
      if (freedObjects.contains(&owner)) continue;  // goes with its object
      std::erase_if(owner.components_, [&](const auto& owned) { return owned.get() == component; });
      owner.RefillInterfaces();
    }
    std::unordered_set<Scene*> touched;
    for (GameObject* root : roots) {
      if (!freedObjects.contains(root)) continue;
      Transform& transform = root->transform();
      if (Transform* parent = transform.parent_) {
        // Only a surviving parent needs its child list mended; a parent that is going too takes
        // the list with it.
        if (!freedObjects.contains(&parent->gameObject())) std::erase(parent->children_, &transform);
      } else {
        std::erase(root->scene().rootOrder_, &transform);
      }
      touched.insert(&root->scene());
    }
    for (Scene* scene : touched) {
      // Here the scene's owning pointers go and the memory is released, which is why all other
      // records were cleared first.
      std::erase_if(scene->objects_, [&](const auto& owned) { return freedObjects.contains(owned.get()); });
    }
  }
}

// Walks all objects, loaded scenes in order and the persistent scene last, and gives the first
// match. Inactive objects are not found.
GameObject* Engine::Find(std::string_view name) const {
  for (GameObject* object : AllObjects()) {
    if (object->IsAlive() && object->activeInHierarchy() && object->name() == name) return object;
  }
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (GameObject* object : AllObjects()) {
    if (object->IsAlive() && object->activeInHierarchy() && object->tag() == tag) return object;
  }
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (GameObject* object : AllObjects()) {
    if (object->IsAlive() && object->activeInHierarchy() && object->tag() == tag) found.push_back(object);
  }
  return found;
}

std::vector<GameObject*> Engine::AllObjects() const {
  std::vector<GameObject*> all;
  auto add = [&](const Scene& scene) {
    for (const auto& object : scene.objects_) all.push_back(object.get());
  };
  for (const auto& scene : scenes_) add(*scene);
  add(*persistent_);
  return all;
}

// ---- Frames -------------------------------------------------------------------------------

void Engine::Dispatch(std::vector<Component*>& list, void (Component::*handler)()) {
  // By index: handlers may add components, which start next frame.
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* component = list[i];
    // Having started is required, so a component added during this pass is skipped until
    // RunPendingStarts has reached it.
    if (component->started_ && component->enableCalled_ && component->IsAlive()) (component->*handler)();
  }
}

void Engine::RunFrame() { RunFrame(options_.frameStep); }

void Engine::RunFrame(float realDelta) {
  inFrame_ = true;
  Time& t = time_;
  ++t.frameCount;
  t.unscaledDeltaTime = realDelta;
  t.realtimeSinceStartup += realDelta;
  const float scale = timeHeld_ ? 0.f : t.timeScale;
  // The cap applies before the scale: a real delta of 1 with a maximum of 0.1 and a scale of 2
  // gives 0.2. Unscaled time keeps the full 1.
  const float frameDelta = std::min(realDelta, t.maximumDeltaTime) * scale;
  t.deltaTime = frameDelta;
  t.time += frameDelta;

  RunPendingStarts();
  // At scale 0 no fixed steps run, but Update and LateUpdate below still do, with a delta of 0.
  if (scale > 0 && t.fixedDeltaTime > 0) {
    fixedAccumulator_ += frameDelta;
    // The remainder carries over: with steps of 0.02, a frame of 0.05 runs two and keeps 0.01, and
    // the next such frame runs three. The small tolerance keeps rounding from putting off a step
    // that is due.
    while (fixedAccumulator_ + 1e-7 >= t.fixedDeltaTime) {
      fixedAccumulator_ -= t.fixedDeltaTime;
      ++t.fixedStepCount;
      t.inFixedStep = true;
      // Handlers in the step read the fixed length as deltaTime; the frame's own value is put back
      // afterwards for Update.
      t.deltaTime = t.fixedDeltaTime;
      Dispatch(fixedUpdaters_, &Component::FixedUpdate);
      for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFixedStep();
      routines_.ResumeFixedStepWaits();
      t.inFixedStep = false;
      t.deltaTime = frameDelta;
      // Components created in this step are started before the next one, so they can take part in
      // it.
      RunPendingStarts();
    }
  }

  Dispatch(updaters_, &Component::Update);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnUpdate();
  invocations_.RunDue();
  RunDelayedDestroys();
  routines_.ResumeFrameWaits();

  Dispatch(lateUpdaters_, &Component::LateUpdate);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnLateUpdate();

  // Still counts as inside the frame, so destroy handlers and scene builders run from here cannot
  // use LoadSceneNow.
  EndOfFrame();
  inFrame_ = false;
}

void Engine::EndOfFrame() {
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnEndOfFrame();
  // Objects destroyed during the frame go before scenes are loaded, so a new scene does not start
  // beside them.
  FreeDestroyed();
  ProcessLoadRequests();
  input_.EndFrame();
  routines_.Collect();
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count; ++i) RunFrame();
}

void Engine::RunFor(double seconds) {
  const double step = options_.frameStep;
  // Rounds up to whole frames: 0.6 seconds at a step of 0.25 is 2.4, so three frames run. The tiny
  // subtraction keeps a rounding error just above a whole number from adding a frame.
  const auto frames = static_cast<long long>(std::ceil(seconds / step - 1e-9));
  for (long long i = 0; i < frames; ++i) RunFrame();
}

void Engine::SetApplicationPaused(bool paused) {
  prefs_->Save();
  // Works on a snapshot, so handlers may create objects, which are not told. Those destroyed on
  // the way are skipped by the IsAlive test.
  for (GameObject* object : AllObjects()) {
    if (object->IsAlive()) object->SendMessage("OnApplicationPause", Value{paused});
  }
}

}  // namespace engine
