/*
 * Keeps an animated character's parameters, triggers, layers and IK goals as plain data; nothing
 * here moves a bone. Plays, cross-fades and rebinds all go through Enter, which sets the layer's
 * state, restarts its clock and records the state for later plays by hash. Progress is not ticked:
 * each layer holds an anchor place and time, and PlaceOf works out the current place from the
 * engine's clock and the speed. Any change of speed must therefore move the anchors first. Setters
 * given a bad layer or goal warn and do nothing, while getters quietly return a default.
 */
#include "platform/engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {
// A linear search that returns a copy of the value, or the fallback without adding the name to the
// list.
template <class T>
T Read(const std::vector<std::pair<std::string, T>>& list, std::string_view name, T fallback) {
  for (const auto& [key, value] : list) {
    if (key == name) return value;
  }
  return fallback;
}

// The names of the states any animator has entered, one copy each: a name seen anywhere
// before costs nothing to keep again. Engines may run on several threads, hence the lock.
const std::string& SharedStateName(std::string_view name) {
  static std::mutex lock;
  static std::set<std::string, std::less<>> names;
  const std::lock_guard hold(lock);
  // The transparent comparison looks the view up directly, so a string is built only for a new
  // name.
  auto found = names.find(name);
  if (found == names.end()) found = names.emplace(name).first;
  // The reference outlives the lock because set nodes do not move and no name is ever erased or
  // changed. Animators keep pointers to these strings.
  return *found;
}

// FNV-1a, fed piece by piece: the hash of a full path without building it.
constexpr std::uint32_t kHashStart = 2166136261u;
// Hashing pieces in turn equals hashing them joined: "Base Layer", then ".", then "Run" gives the
// hash of "Base Layer.Run". The cast to unsigned char keeps bytes above 127 the same whether char
// is signed or not, and the multiplication wraps at 32 bits by design of the hash.
std::uint32_t HashOn(std::uint32_t hash, std::string_view text) {
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

// Room for the longest state names in use, so that switching among them reuses it.
constexpr std::size_t kStateNameRoom = 48;

// NaN counts as 0 and the rest is clamped, so 1.7 is stored as 1 and -0.2 as 0.
float Weight(float weight) { return std::isnan(weight) ? 0.f : mathf::Clamp01(weight); }

// A parameter's place, made at the end (at T{}) when it is new: most frames of most characters
// write what is already there, and they should cost no key built.
template <class T>
std::size_t Place(std::vector<std::pair<std::string, T>>& list, std::string_view name) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].first == name) return i;
  }
  // New parameters go at the end, so the indices FloatSlot has handed out still point to the same
  // parameters. A reference into the list may not survive this call, an index does.
  list.emplace_back(std::string(name), T{});
  return list.size() - 1;
}

template <class T>
void Write(std::vector<std::pair<std::string, T>>& list, std::string_view name, T value) {
  list[Place(list, name)].second = value;
}
}  // namespace

void Animator::Describe(ClassBuilder<Animator>& c) {
  // These names go to the wrappers that take an owned string and no layer or argument: Play by
  // name acts on layer 0, and FireEvent by name sends an empty Value.
  c.Method("Play", &Animator::PlayState);
  c.Method("SetTrigger", &Animator::SetTriggerByName);
  c.Method("ResetTrigger", &Animator::ResetTriggerByName);
  c.Method("SetSpeed", &Animator::SetSpeed);
  c.Method("FireEvent", &Animator::FireEventByName);
  c.Method("SetEnabled", &Animator::SetEnabled);
}

void Animator::SetBool(std::string_view name, bool value) { Write(bools_, name, value); }
bool Animator::GetBool(std::string_view name) const { return Read(bools_, name, false); }
void Animator::SetInteger(std::string_view name, int value) { Write(integers_, name, value); }
int Animator::GetInteger(std::string_view name) const { return Read(integers_, name, 0); }
void Animator::SetFloat(std::string_view name, float value) { Write(floats_, name, value); }
float Animator::GetFloat(std::string_view name) const { return Read(floats_, name, 0.f); }

int Animator::FloatSlot(std::string_view name) { return static_cast<int>(Place(floats_, name)); }

float Animator::GetFloatAt(int slot) const {
  if (slot < 0 || static_cast<std::size_t>(slot) >= floats_.size()) return 0.f;
  return floats_[static_cast<std::size_t>(slot)].second;
}

void Animator::SetFloatAt(int slot, float value) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= floats_.size()) return;
  floats_[static_cast<std::size_t>(slot)].second = value;
}

// Triggers form a set, so setting one twice before it is consumed still gives a single true from
// ConsumeTrigger.
void Animator::SetTrigger(std::string_view name) { triggers_.emplace(name); }

void Animator::ResetTrigger(std::string_view name) {
  auto found = triggers_.find(name);
  if (found != triggers_.end()) triggers_.erase(found);
}

bool Animator::IsTriggerSet(std::string_view name) const { return triggers_.contains(name); }

bool Animator::ConsumeTrigger(std::string_view name) {
  auto found = triggers_.find(name);
  if (found == triggers_.end()) return false;
  triggers_.erase(found);
  return true;
}

// ---- Layers ---------------------------------------------------------------------------------

int Animator::AddLayer(std::string name, float weight) {
  // The layer starts with no state and no default state, its clock anchored at the present. Adding
  // may move the other layers in memory, so a Layer pointer must not be kept across this call.
  layers_.push_back(Layer{std::move(name), Weight(weight), {}, 0, {}, 0, Now()});
  return layerCount() - 1;
}

// Where two layers share a name, the one added first is found.
int Animator::GetLayerIndex(std::string_view name) const {
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (layers_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The lookup for setters; what is the public method's name, used in the warning.
Animator::Layer* Animator::LayerAt(int layer, std::string_view what) {
  if (layer >= 0 && layer < layerCount()) return &layers_[static_cast<std::size_t>(layer)];
  Log::Warning("Animator." + std::string(what) + ": no layer " + std::to_string(layer) + " on " +
               gameObject().name());
  return nullptr;
}

const Animator::Layer* Animator::LayerAt(int layer) const {
  return layer >= 0 && layer < layerCount() ? &layers_[static_cast<std::size_t>(layer)] : nullptr;
}

std::string Animator::GetLayerName(int layer) const {
  const Layer* found = LayerAt(layer);
  return found ? found->name : std::string();
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (Layer* found = LayerAt(layer, "SetLayerWeight")) found->weight = Weight(weight);
}

float Animator::GetLayerWeight(int layer) const {
  const Layer* found = LayerAt(layer);
  return found ? found->weight : 0.f;
}

// Without a current engine the clock reads 0.
double Animator::Now() const {
  const Engine* running = Engine::currentOrNull();
  return running ? running->time().time : 0.0;
}

// An infinite or NaN speed plays as 0, so it cannot spoil a layer's place; speed() still returns
// the value as it was set.
float Animator::Rate() const { return std::isfinite(speed_) ? speed_ : 0.f; }

float Animator::PlaceOf(const Layer& layer) const {
  // The elapsed time is taken in double and narrowed last, so small steps survive a large clock
  // value. A layer anchored at place 0 at time 10 and played at speed 1 is at 2 when the clock
  // reads 12.
  return layer.anchorPlace + static_cast<float>((Now() - layer.anchorTime) * static_cast<double>(Rate()));
}

void Animator::SetSpeed(float value) {
  // Each place has to be worked out at the old rate, so speed_ changes only after the loop. Going
  // from speed 1 to 0.5 at place 2 and time 12 anchors the layer there, and at time 14 it is at 3
  // rather than jumping back.
  for (Layer& layer : layers_) {
    layer.anchorPlace = PlaceOf(layer);
    layer.anchorTime = Now();
  }
  speed_ = value;
}

int Animator::StringToHash(std::string_view name) {
  // The same number on every machine and run.
  return static_cast<int>(HashOn(kHashStart, name));
}

void Animator::Enter(Layer& layer, std::string_view state, float normalizedTime) {
  // In the room it has: a walker enters states every few frames.
  if (layer.state.capacity() < kStateNameRoom) layer.state.reserve(kStateNameRoom);
  layer.state.assign(state);
  // Entering clears the last blend length, which is why CrossFade writes its own only after Enter.
  layer.crossFadeDuration = 0;
  layer.anchorPlace = std::isfinite(normalizedTime) ? normalizedTime : 0.f;
  layer.anchorTime = Now();
  if (!layer.state.empty()) Remember(layer, layer.state);
}

void Animator::Remember(const Layer& layer, std::string_view state) {
  // This must match the path hashed in GetCurrentAnimatorStateInfo, or a fullPathHash read there
  // could not be given back to Play.
  const int hash = static_cast<int>(HashOn(HashOn(HashOn(kHashStart, layer.name), "."), state));
  auto place = std::lower_bound(statesByHash_.begin(), statesByHash_.end(), hash,
                                [](const auto& entry, int wanted) { return entry.first < wanted; });
  if (place != statesByHash_.end() && place->first == hash) return;  // seen before: the first name stays
  if (statesByHash_.capacity() == 0) {
    statesByHash_.reserve(kKeptStates);
    // Reserving invalidates the iterator. Zero capacity means the list is empty, so its beginning
    // is the right place to insert.
    place = statesByHash_.begin();
  }
  statesByHash_.emplace(place, hash, &SharedStateName(state));
}

void Animator::AddState(std::string_view state, int layer) {
  // An empty name stands for no state and is not recorded, as in Enter.
  if (state.empty()) return;
  if (const Layer* found = LayerAt(layer, "AddState")) Remember(*found, state);
}

void Animator::Play(std::string_view state, int layer) {
  if (Layer* found = LayerAt(layer, "Play")) Enter(*found, state, 0);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (Layer* found = LayerAt(layer, "Play")) Enter(*found, state, normalizedTime);
}

void Animator::Play(int fullPathHash, int layer, float normalizedTime) {
  Layer* found = LayerAt(layer, "Play");
  if (!found) return;
  auto state = std::lower_bound(statesByHash_.begin(), statesByHash_.end(), fullPathHash,
                                [](const auto& entry, int wanted) { return entry.first < wanted; });
  if (state == statesByHash_.end() || state->first != fullPathHash) {
    Log::Warning("Animator.Play: no state of hash " + std::to_string(fullPathHash) + " on " + gameObject().name());
    return;
  }
  // Only the state's own name is stored, so the layer argument decides where it is entered, even
  // if the hash was made for another layer. The name lives in the shared table, so it stays valid
  // when Enter inserts into statesByHash_.
  Enter(*found, *state->second, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float duration, int layer) {
  if (Layer* found = LayerAt(layer, "CrossFade")) {
    Enter(*found, state, 0);
    // A negative, zero or non-finite duration is kept as 0.
    found->crossFadeDuration = std::isfinite(duration) && duration > 0 ? duration : 0.f;
  }
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  const Layer* found = LayerAt(layer);
  if (!found) return {};
  // The place is not wrapped to one loop, so 2.25 means a quarter into the third.
  return AnimatorStateInfo{found->state, StringToHash(found->name + "." + found->state), PlaceOf(*found)};
}

void Animator::SetDefaultState(int layer, std::string_view state) {
  // This only stores the name; the layer keeps its current state until Rebind.
  if (Layer* found = LayerAt(layer, "SetDefaultState")) found->defaultState = std::string(state);
}

void Animator::Rebind() {
  ++rebindCount_;
  // A layer with no default state ends up with an empty state, also at place 0.
  for (Layer& layer : layers_) Enter(layer, layer.defaultState, 0);
}

std::string Animator::GetCurrentState(int layer) const {
  const Layer* found = LayerAt(layer);
  return found ? found->state : std::string();
}

float Animator::GetCrossFadeDuration(int layer) const {
  const Layer* found = LayerAt(layer);
  return found ? found->crossFadeDuration : 0.f;
}

// ---- Events ---------------------------------------------------------------------------------

void Animator::FireEvent(std::string_view name, const Value& argument) {
  if (!isActiveAndEnabled() || name.empty()) return;
  gameObject().SendMessage(name, argument);
}

// ---- Inverse kinematics ---------------------------------------------------------------------

Animator::IKGoal* Animator::GoalAt(AvatarIKGoal goal, std::string_view what) {
  const auto index = static_cast<int>(goal);
  // An enum can hold a value cast from any int, so the index is checked before it reaches the
  // array.
  if (index >= 0 && index < kIKGoalCount) return &ik_[static_cast<std::size_t>(index)];
  Log::Warning("Animator." + std::string(what) + ": no IK goal " + std::to_string(index));
  return nullptr;
}

const Animator::IKGoal* Animator::GoalAt(AvatarIKGoal goal) const {
  const auto index = static_cast<int>(goal);
  return index >= 0 && index < kIKGoalCount ? &ik_[static_cast<std::size_t>(index)] : nullptr;
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
  if (IKGoal* found = GoalAt(goal, "SetIKPosition")) found->position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
  // The normalized rotation is what is stored, so GetIKRotation may not return the exact numbers
  // passed in.
  if (IKGoal* found = GoalAt(goal, "SetIKRotation")) found->rotation = rotation.normalized();
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  if (IKGoal* found = GoalAt(goal, "SetIKPositionWeight")) found->positionWeight = Weight(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  if (IKGoal* found = GoalAt(goal, "SetIKRotationWeight")) found->rotationWeight = Weight(weight);
}

Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
  const IKGoal* found = GoalAt(goal);
  return found ? found->position : Vector3::zero();
}
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
  const IKGoal* found = GoalAt(goal);
  return found ? found->rotation : Quaternion::identity();
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
  const IKGoal* found = GoalAt(goal);
  return found ? found->positionWeight : 0.f;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
  const IKGoal* found = GoalAt(goal);
  return found ? found->rotationWeight : 0.f;
}

void Animator::SetLookAtWeight(float weight) { lookAtWeight_ = Weight(weight); }

}  // namespace engine
