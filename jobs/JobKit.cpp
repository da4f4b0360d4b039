/*
 * Holds the helpers the job classes share. The point functions measure distances through
 * ForEachPoint and return indices into the caller's list, so a result can go straight to EntryAt.
 * The vehicle, trigger, marker and panel helpers accept null for what they act on and then do
 * nothing. The prompt part lets several jobs use the same two buttons: AskOnJobPrompt binds a
 * request through PromptBinding, PromptRecords remembers which request each button carries so a
 * new one can release the old, and Answer wraps each handler so that it runs only while its
 * request is live.
 */
#include "jobs/JobKit.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "core/hub/KorvinController.h"
#include "core/hud/PathGuider.h"
#include "platform/carphysics/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"

namespace jobs {

namespace {

// Calls visit(index, distance from from) for every point but ignoreIndex that still exists.
template <class Visit>
void ForEachPoint(const std::vector<engine::Handle<engine::Transform>>& points, const engine::Vector3& from,
                  int ignoreIndex, Visit visit) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Indices start at 0, so an ignoreIndex of -1 skips nothing. Missing points are passed over
    // but keep their place, so the index given to visit is the one in the list.
    if (static_cast<int>(i) == ignoreIndex) continue;
    const engine::Transform* point = points[i].get();
    if (!point) continue;
    visit(static_cast<int>(i), engine::Vector3::Distance(from, point->position()));
  }
}

}  // namespace

int NearestBeyond(const std::vector<engine::Handle<engine::Transform>>& points, const engine::Vector3& from,
                  float limit, int ignoreIndex, int previous, float* distance) {
  int chosen = -1;
  float best = 0;
  ForEachPoint(points, from, ignoreIndex, [&](int i, float d) {
    if (d <= limit) return;
    // The first point past the limit is taken whatever best holds. With limit 50 and distances 30,
    // 80, 60, 60, the 30 is rejected, index 1 is taken, index 2 replaces it, and index 3 does not
    // because it is no nearer: the result is 2.
    if (chosen < 0 || d < best) {
      chosen = i;
      best = d;
    }
  });
  if (chosen < 0) return previous;
  if (distance) *distance = best;
  return chosen;
}

int Farthest(const std::vector<engine::Handle<engine::Transform>>& points, const engine::Vector3& from,
             int ignoreIndex) {
  int chosen = -1;
  float best = 0;
  ForEachPoint(points, from, ignoreIndex, [&](int i, float d) {
    // Strictly greater, so the first of equal points stays: distances 20, 90, 90 give index 1.
    if (chosen < 0 || d > best) {
      chosen = i;
      best = d;
    }
  });
  return chosen;
}

engine::Vector3 BesidePoint(const engine::Transform& point, int steps) {
  // With the point at (10, 0, 5), its right at (1, 0, 0) and 2 steps, the result is (8, 0, 5). A
  // negative count gives the right side.
  return point.position() - point.right() * static_cast<float>(steps);
}

void VehicleInput(engine::Transform* vehicle, bool on) {
  if (auto* car = ComponentOn<carphysics::CarController>(vehicle)) car->canControl = on;
}

void VehicleObstacle(engine::Transform* vehicle, bool on) {
  auto* obstacle = vehicle ? vehicle->gameObject().GetComponentInChildren<navigation::NavMeshObstacle>(true) : nullptr;
  if (obstacle) obstacle->SetEnabled(on);
}

void PlaceTrigger(engine::Transform* trigger, engine::Transform* at) {
  if (!trigger || !at) return;
  // The pose is set before the trigger is switched on, so it never becomes active at its former
  // place.
  trigger->SetPositionAndRotation(at->position(), at->rotation());
  trigger->gameObject().SetActive(true);
}

bool HeldWith(bool holding, const engine::Handle<engine::Transform>& current, const engine::Transform& vehicle) {
  return holding && current.get() == &vehicle;
}

bool HeldWithAnother(bool holding, const engine::Handle<engine::Transform>& current,
                     const engine::Transform& vehicle) {
  // The middle test matters once the job's vehicle is destroyed: the handle is then empty, and the
  // job counts as held neither with this vehicle nor with another.
  return holding && current && current.get() != &vehicle;
}

void TintTrigger(engine::Renderer* render, const engine::Color& color) {
  if (render) render->material()->color = color;
}

void ColorMarker(engine::GameObject& object, engine::Handle<minimap::MinimapMarker>& marker,
                 const engine::Color& color) {
  // The lookup runs only while the handle is empty; on an object without a marker it is repeated
  // at each call.
  if (!marker) marker = object.GetComponent<minimap::MinimapMarker>();
  if (minimap::MinimapMarker* icon = marker.get()) icon->SetIconColor(color);
}

void ShowMarker(minimap::MinimapMarker* marker, bool shown) {
  if (!marker) return;
  marker->SetEnabled(shown);
  marker->gameObject().SetActive(shown);
}

void GuideTo(engine::Transform* lineTarget, engine::Transform* indicatorTarget) {
  KorvinController* hub = KorvinController::manager.get();
  if (hub && lineTarget) {
    if (PathGuider* guider = hub->pathGuider.get()) guider->SetPath(lineTarget->position());
  }
  hub = KorvinController::manager.get();  // the line's owner may have gone meanwhile
  if (hub && indicatorTarget) hub->UpdateScreenIndicator(indicatorTarget);
}

void ShowReward(engine::GameObject* panel, engine::Text* label, std::int32_t amount) {
  if (label) label->SetText("$" + std::to_string(amount));
  ShowJobPanel(panel);
}

void ShowDialog(engine::GameObject* dialog) {
  if (!dialog) return;
  KorvinController* hub = KorvinController::manager.get();
  engine::GameObject* canvas = hub ? hub->dialogCanvas.get() : nullptr;
  if (canvas && dialog->transform().IsChildOf(canvas->transform())) canvas->SetActive(true);
  dialog->SetActive(true);
}

void ShowJobPanel(engine::GameObject* panel) {
  if (!panel) return;
  panel->SetActive(true);
  if (KorvinController* hub = KorvinController::manager.get()) hub->ClosePoliceRadio();
}

// ---- PromptBinding ------------------------------------------------------------------------

struct PromptBinding::Request {
  // What the button listeners check before they act. The buttons are held by handle, so Release
  // skips one that has been destroyed.
  bool live = true;
  engine::Handle<engine::Button> start;
  engine::Handle<engine::Button> close;
  engine::ListenerId startId = 0;
  engine::ListenerId closeId = 0;

  // Takes this request's handlers off the buttons; later presses find nothing of it.
  void Release() {
    live = false;
    if (engine::Button* button = start.get()) button->onClick.RemoveListener(startId);
    if (engine::Button* button = close.get()) button->onClick.RemoveListener(closeId);
    startId = closeId = 0;
  }
};

namespace {

// Which request each prompt button currently carries, for this run.
struct PromptRecords {
  // The request is referred to weakly: the records must not keep it alive after its PromptBinding
  // is gone.
  struct Entry {
    engine::Handle<engine::Button> button;
    std::weak_ptr<PromptBinding::Request> request;
  };
  std::vector<Entry> entries;

  // Releases whatever request the button carries and records the new one.
  void Claim(engine::Button* button, const std::shared_ptr<PromptBinding::Request>& request) {
    // Entries whose button or request no longer exists are dropped first, so the list does not
    // grow from prompt to prompt.
    std::erase_if(entries, [](const Entry& entry) { return !entry.button || entry.request.expired(); });
    for (Entry& entry : entries) {
      if (entry.button.get() != button) continue;
      // Releasing the earlier request takes it off both of its buttons, not just this one. The
      // comparison covers a start and a close that are the same button: the second claim then
      // finds its own request, which must stay live.
      if (auto earlier = entry.request.lock(); earlier && earlier != request) earlier->Release();
      entry.request = request;
      return;
    }
    entries.push_back(Entry{button, request});
  }
};

std::function<void()> Answer(const std::weak_ptr<PromptBinding::Request>& weak, std::function<void()> handler,
                             std::shared_ptr<engine::detail::Lifeline> owner) {
  return [weak, handler = std::move(handler), owner = std::move(owner)] {
    // The listener holds the request weakly and locks it for the length of the press, so a request
    // whose binding is gone is simply not found.
    std::shared_ptr<PromptBinding::Request> request = weak.lock();
    if (!request || !request->live) return;
    if (owner && !owner->alive) {
      request->Release();
      return;
    }
    // Released before the handler runs, so the other button can no longer answer, and the handler
    // is free to bind a new request on the same buttons.
    request->Release();
    if (handler) handler();
  };
}

}  // namespace

PromptBinding::~PromptBinding() {
  // The buttons may be going down with the scene too; only make the handlers inert.
  if (request_) request_->live = false;
}

void PromptBinding::Bind(engine::Button* start, engine::Button* close, std::function<void()> onStart,
                         std::function<void()> onClose, const engine::Trackable* owner) {
  // One binding carries one request at a time, so its own earlier one goes first, even if that was
  // on other buttons.
  Unbind();
  auto request = std::make_shared<Request>();
  request->start = start;
  request->close = close;
  PromptRecords& records = engine::Engine::current().Service<PromptRecords>();
  if (start) records.Claim(start, request);
  if (close) records.Claim(close, request);
  // Without an owner this stays null, and Answer then skips the check that the owner is alive.
  std::shared_ptr<engine::detail::Lifeline> life = owner ? owner->lifeline() : nullptr;
  if (start) request->startId = start->onClick.AddListener(Answer(request, std::move(onStart), life));
  if (close) request->closeId = close->onClick.AddListener(Answer(request, std::move(onClose), life));
  // The binding keeps the lasting strong reference; the records and the listeners have only weak
  // ones.
  request_ = std::move(request);
}

void PromptBinding::Unbind() {
  if (!request_) return;
  request_->Release();
  request_.reset();
}

// An answered or replaced request may still be stored here, so live has to be tested as well as
// the pointer.
bool PromptBinding::bound() const { return request_ && request_->live; }

bool AskOnJobPrompt(PromptBinding& prompt, const std::string& title, const std::string& info,
                    std::function<void()> onStart, std::function<void()> onClose,
                    const engine::Trackable* owner) {
  KorvinController* hub = KorvinController::manager.get();
  if (!hub) return false;
  // The hub is looked up when the button is pressed, not when the prompt is bound, since it may
  // have gone or changed in between.
  const auto hideThen = [](std::function<void()> handler) {
    return [handler = std::move(handler)] {
      if (KorvinController* current = KorvinController::manager.get()) engine::SetActive(current->jobPermissionDialog, false);
      if (handler) handler();
    };
  };
  prompt.Bind(hub->jobStartButton.get(), hub->jobCloseButton.get(), hideThen(std::move(onStart)),
              hideThen(std::move(onClose)), owner);
  hub->OpenPermissionDialog(title, info);
  return true;
}

}  // namespace jobs
