#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Value.h"

namespace engine {

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

// Where a layer is: its state, by name and by the hash of "layer name.state name", and how far
// into it, in state lengths (1.5 is halfway through the second loop).
struct AnimatorStateInfo {
  std::string name;
  int fullPathHash = 0;
  float normalizedTime = 0;
};

// The state an animated character exposes: parameters the game sets, the state each layer is in,
// layer weights, inverse-kinematics goals and the look-at target. A later pose pass reads it.
// Animation events come in through FireEvent and go to the object's components by name.
class Animator : public Component {
  KORVIN_COMPONENT(Animator, Component)
  static void Describe(ClassBuilder<Animator>& c);

  static constexpr int kIKGoalCount = 4;

  bool applyRootMotion = false;

  // How fast the states play; 0 holds them where they are. A change keeps each layer at the
  // point it has reached and goes on from there at the new rate.
  float speed() const { return speed_; }
  void SetSpeed(float value);

  // Parameters exist once set; reading one that was never set gives its zero.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  // A float parameter's place, made at zero if it was never set, for a driver that reads and
  // writes the same few every frame: found once, it costs no name compared after. Parameters are
  // never removed, so a place holds for the animator's life; one out of range reads zero.
  int FloatSlot(std::string_view name);
  float GetFloatAt(int slot) const;
  void SetFloatAt(int slot, float value);
  // Triggers stay set until reset or consumed by whoever acts on them.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  // True once for a set trigger, clearing it.
  bool ConsumeTrigger(std::string_view name);

  // Layer 0 is the base layer, weight 1. Layers added later start at weight 0.
  int AddLayer(std::string name, float weight = 0);
  int layerCount() const { return static_cast<int>(layers_.size()); }
  // -1 when there is no layer of that name.
  int GetLayerIndex(std::string_view name) const;
  std::string GetLayerName(int layer) const;
  // Out-of-range layers are ignored with a warning; reads give 0 or "".
  void SetLayerWeight(int layer, float weight);  // clamped to 0..1
  float GetLayerWeight(int layer) const;

  // Both switch at once; a cross-fade only remembers how long the blend should take.
  void Play(std::string_view state, int layer = 0);
  void CrossFade(std::string_view state, float duration, int layer = 0);
  // Enters a state at a point of it: by name, or by the full path hash of a state this animator
  // has been in before (an unknown hash is ignored with a warning).
  void Play(std::string_view state, int layer, float normalizedTime);
  void Play(int fullPathHash, int layer, float normalizedTime);
  // Makes a state known to plays by hash before it is first entered, as a state machine knows
  // its states from the start.
  void AddState(std::string_view state, int layer = 0);
  std::string GetCurrentState(int layer = 0) const;
  float GetCrossFadeDuration(int layer = 0) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The state a layer enters when the animator is (re)bound; empty by default.
  void SetDefaultState(int layer, std::string_view state);
  // Binds the animator again to the hierarchy under it, as after bones were added or swapped:
  // every layer goes back to its default state at its start. Parameters stay.
  void Rebind();
  int rebindCount() const { return rebindCount_; }
  // The stable hash of a name, as full path hashes are made.
  static int StringToHash(std::string_view name);

  // An animation event: sends the name, with its argument, to every component of this object.
  // A disabled or inactive animator fires nothing.
  void FireEvent(std::string_view name, const Value& argument = {});

  void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
  void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);  // clamped to 0..1
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);  // clamped to 0..1
  Vector3 GetIKPosition(AvatarIKGoal goal) const;
  Quaternion GetIKRotation(AvatarIKGoal goal) const;
  float GetIKPositionWeight(AvatarIKGoal goal) const;
  float GetIKRotationWeight(AvatarIKGoal goal) const;

  void SetLookAtPosition(const Vector3& position) { lookAtPosition_ = position; }
  void SetLookAtWeight(float weight);  // clamped to 0..1
  Vector3 lookAtPosition() const { return lookAtPosition_; }
  float lookAtWeight() const { return lookAtWeight_; }

 private:
  struct Layer {
    std::string name;
    float weight = 0;
    std::string state;
    float crossFadeDuration = 0;
    std::string defaultState;
    // The point reached (in state lengths) at a moment of scaled time: the state's start, or
    // the last speed change. Reading the time costs nothing per frame.
    float anchorPlace = 0;
    double anchorTime = 0;
  };
  struct IKGoal {
    Vector3 position = Vector3::zero();
    Quaternion rotation = Quaternion::identity();
    float positionWeight = 0;
    float rotationWeight = 0;
  };

  // By name, for the call-by-name table.
  void PlayState(std::string state) { Play(state); }
  void SetTriggerByName(std::string name) { SetTrigger(name); }
  void ResetTriggerByName(std::string name) { ResetTrigger(name); }
  void FireEventByName(std::string name) { FireEvent(name); }

  Layer* LayerAt(int layer, std::string_view what);
  void Enter(Layer& layer, std::string_view state, float normalizedTime);
  void Remember(const Layer& layer, std::string_view state);
  double Now() const;
  float Rate() const;
  float PlaceOf(const Layer& layer) const;
  const Layer* LayerAt(int layer) const;
  IKGoal* GoalAt(AvatarIKGoal goal, std::string_view what);
  const IKGoal* GoalAt(AvatarIKGoal goal) const;

  // A character has a handful of each: a short list read in order beats a tree of string keys.
  std::vector<std::pair<std::string, bool>> bools_;
  std::vector<std::pair<std::string, int>> integers_;
  std::vector<std::pair<std::string, float>> floats_;
  std::set<std::string, std::less<>> triggers_;
  std::vector<Layer> layers_{Layer{"Base Layer", 1, {}, 0, {}, 0, 0}};
  float speed_ = 1;
  std::array<IKGoal, kIKGoalCount> ik_{};
  Vector3 lookAtPosition_ = Vector3::zero();
  float lookAtWeight_ = 0;
  // Every state entered, for plays by hash: sorted by the full path's hash, each naming its
  // state in a table of names shared by all animators. It is given room for a character's
  // usual states at its first entry, so a walker meeting a state for the first time in the
  // middle of the game makes no allocation.
  static constexpr std::size_t kKeptStates = 16;
  std::vector<std::pair<int, const std::string*>> statesByHash_;
  int rebindCount_ = 0;
};

}  // namespace engine
