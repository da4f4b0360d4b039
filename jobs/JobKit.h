#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "platform/minimap/Minimap.h"
#include "vehicles/VehicleHooks.h"

// What every job shares: choosing the next point, placing somebody beside it, the pay display and
// the hub's shared job prompt.
namespace jobs {

// Among points strictly farther than limit from from, the nearest (the first in order on a tie),
// skipping ignoreIndex and missing points. previous when none qualifies. The chosen point's
// distance goes to distance when given (left alone when none qualifies).
int NearestBeyond(const std::vector<engine::Handle<engine::Transform>>& points, const engine::Vector3& from,
                  float limit, int ignoreIndex, int previous, float* distance = nullptr);
// The point farthest from from other than ignoreIndex; -1 when there is none.
int Farthest(const std::vector<engine::Handle<engine::Transform>>& points, const engine::Vector3& from,
             int ignoreIndex);

// The entry at index, or nullptr for an index outside the list or an entry since destroyed.
template <class T>
T* EntryAt(const std::vector<engine::Handle<T>>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

// The component T on at's object; nullptr without at or without one.
template <class T>
T* ComponentOn(const engine::Transform* at) {
  return at ? at->gameObject().template GetComponent<T>() : nullptr;
}

// The job's hook on vehicle: the one in cache when it is that vehicle's, else looked up anew
// into cache. nullptr without a vehicle.
template <class Hook>
Hook* HookOn(engine::Transform* vehicle, engine::Handle<Hook>& cache) {
  if (!vehicle) return nullptr;
  if (Hook* hook = cache.get(); hook && &hook->transform() == vehicle) return hook;
  cache = ComponentOn<Hook>(vehicle);
  return cache.get();
}

// point's position minus steps times its right direction: beside the point, on its left.
engine::Vector3 BesidePoint(const engine::Transform& point, int steps);

// The hub's guide line to one point and its screen indicator at another; a missing one is skipped.
void GuideTo(engine::Transform* lineTarget, engine::Transform* indicatorTarget);

// A job vehicle's controls take the player's input or not (its car controller), and its
// navigation obstacle keeps walkers off it or not; a missing vehicle or part is skipped.
void VehicleInput(engine::Transform* vehicle, bool on);
void VehicleObstacle(engine::Transform* vehicle, bool on);

// Moves a job's trigger onto at and shows it; nothing when either is missing.
void PlaceTrigger(engine::Transform* trigger, engine::Transform* at);

// Whether a job that holds a vehicle (asked for or running) holds it with vehicle, or with
// another one than vehicle.
bool HeldWith(bool holding, const engine::Handle<engine::Transform>& current, const engine::Transform& vehicle);
bool HeldWithAnother(bool holding, const engine::Handle<engine::Transform>& current,
                     const engine::Transform& vehicle);

// A job trigger's colour on its renderer; a missing renderer is skipped.
void TintTrigger(engine::Renderer* render, const engine::Color& color);
// The icon colour of object's minimap marker, looked up once into marker.
void ColorMarker(engine::GameObject& object, engine::Handle<minimap::MinimapMarker>& marker,
                 const engine::Color& color);

// The places on a job vehicle its hook gives the job: where somebody gets in, the door's
// animator (bool "Open"), and the vehicle's home pose, which its drive source waits to be clear.
struct VehiclePoints : HomePoseHook {
  engine::Handle<engine::Transform> passengerEnterPosition;
  engine::Handle<engine::Animator> taxiDoorAnim;
  engine::Handle<engine::Transform> fixedPosition;

  const engine::Transform* HomePose() const override { return fixedPosition.get(); }
};

// What a job's one trigger shows and remembers: whether the vehicle pulled up at the pickup and
// whether the drop is due, the renderer whose colour tells the player which, and its minimap
// marker (looked up on first use where the scene gives none).
struct TriggerState {
  static constexpr engine::Color kWaiting{1, 0.92156863f, 0.015686275f, 1};

  bool picked = false;
  bool drop = false;
  engine::Handle<engine::Renderer> render;
  engine::Handle<minimap::MinimapMarker> marker;
};

// A job trigger shown anew: nothing picked or due to drop, in its waiting colour.
template <class Trigger>
void ResetTrigger(Trigger& trigger) {
  trigger.picked = false;
  trigger.drop = false;
  trigger.ChangeColor(Trigger::kWaiting.r, Trigger::kWaiting.g, Trigger::kWaiting.b, Trigger::kWaiting.a);
  trigger.SetMarkerColor(Trigger::kWaiting);
}

// The player enters the one trigger of a pickup-and-drop job: the first entry tells the dealer
// the vehicle is parked at the pickup; once the drop is due the next one tells it the vehicle is
// at the drop and hides the trigger. The dealer may take the trigger down meanwhile.
template <class Trigger, class Dealer>
void EnterPickupOrDrop(Trigger& trigger, Dealer* dealer) {
  if (!trigger.picked) {
    engine::Handle<Trigger> self(&trigger);
    if (dealer) dealer->OnParked();
    if (self) trigger.picked = true;
  } else if (trigger.drop) {
    trigger.drop = false;
    engine::Handle<Trigger> self(&trigger);
    if (dealer) dealer->OnExit();
    if (self) trigger.gameObject().SetActive(false);
  }
}

// Shows or hides a dealer's minimap marker, the component and its object; a missing one is skipped.
void ShowMarker(minimap::MinimapMarker* marker, bool shown);

// Shows a job's panel; the police radio's panel gives way to it.
void ShowJobPanel(engine::GameObject* panel);

// Shows a job's dialog. One on the hub's dialog canvas shows the canvas too: the pausing dialogs
// hide it as they close, and it would hold the dialog out of sight.
void ShowDialog(engine::GameObject* dialog);

// Shows the pay panel with "$" and the amount.
void ShowReward(engine::GameObject* panel, engine::Text* label, std::int32_t amount);

// One request on the hub's shared job prompt (its start and close buttons). Binding a new
// request replaces any earlier one on the same buttons, whoever made it, so a request that was
// closed or never answered cannot act on a later press. A press answers the request: the first
// press of either button runs its handler once and unbinds both. With an owner given, nothing
// runs once the owner is destroyed.
class PromptBinding {
 public:
  PromptBinding() = default;
  PromptBinding(const PromptBinding&) = delete;
  PromptBinding& operator=(const PromptBinding&) = delete;
  ~PromptBinding();

  void Bind(engine::Button* start, engine::Button* close, std::function<void()> onStart,
            std::function<void()> onClose, const engine::Trackable* owner = nullptr);
  // Removes this request's handlers if they are still the bound ones.
  void Unbind();
  // This request is bound and not yet answered or replaced.
  bool bound() const;

  struct Request;  // one bound request, shared with the buttons' listeners

 private:
  std::shared_ptr<Request> request_;
};

// Asks the player on the hub's shared job prompt: opens it with the title and info and binds its
// buttons through `prompt`; either answer hides the prompt before its handler runs. False, and
// nothing bound, without a hub.
bool AskOnJobPrompt(PromptBinding& prompt, const std::string& title, const std::string& info,
                    std::function<void()> onStart, std::function<void()> onClose,
                    const engine::Trackable* owner);

}  // namespace jobs
