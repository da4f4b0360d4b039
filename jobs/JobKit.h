#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Ui.h"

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

// point's position minus steps times its right direction: beside the point, on its left.
engine::Vector3 BesidePoint(const engine::Transform& point, int steps);

// The hub's guide line to one point and its screen indicator at another; a missing one is skipped.
void GuideTo(engine::Transform* lineTarget, engine::Transform* indicatorTarget);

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
