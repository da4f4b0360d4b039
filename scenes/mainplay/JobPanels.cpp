/*
 * Builds a job's two HUD panels, one that shows a payment and one that offers the job, and
 * connects both to the job's dealer. Each panel is put together first and switched off last, so it
 * stays out of sight until other code activates it. The pay panel is stored in the dealer's own
 * fields, while the start panel is only returned to the caller.
 */
#include "scenes/mainplay/JobPanels.h"

#include "core/hud/ClipOnShow.h"
#include "jobs/JobDealer.h"
#include "jobs/TaxiRewardPanel.h"
#include "platform/engine/Animator.h"
#include "platform/engine/UiWidgets.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"

namespace scenes::mainplay {

void BuildJobPayPanel(CityBuild& city, JobDealer& dealer, const char* name) {
  Scene& scene = city.scene;
  GameObject& pay = menukit::Panel(scene, name, city.hud, {0.5f, 0.72f}, {0, 0}, {360, 110});
  menukit::Picture(pay, "RewardBack", {0.05f, 0.3f, 0.1f, 0.85f});
  dealer.taxiRewardText = kit::Label(scene, "RewardText", pay.transform(), "$0", {0.5f, 0.5f}, {0, 0}, 40);
  pay.AddComponent<TaxiRewardPanel>();
  // The clip and the trigger given to ClipOnShow below share the name "Pay". Change both together,
  // or showing the panel no longer starts the clip that ends by hiding it.
  engine::Animator& animator = menukit::AnimatedWith(pay, {{"Pay", 2.5f, "DeActivate", {}}});
  auto& show = pay.AddComponent<ClipOnShow>();
  show.animator = animator;
  show.trigger = "Pay";
  pay.SetActive(false);
  dealer.rewardPanel = pay;
}

GameObject& BuildJobStartPanel(CityBuild& city, JobDealer& dealer, const JobStartLook& look) {
  Scene& scene = city.scene;
  GameObject& start = menukit::Panel(scene, look.name, city.hud, {0.5f, 0.5f}, {0, 0}, {640, 320});
  start.AddComponent<engine::ModalPanel>();
  menukit::Picture(start, look.backName, look.back);
  kit::Label(scene, "Title", start.transform(), look.title, {0.5f, 1}, {0, -30}, 34).color = look.titleColor;
  kit::Label(scene, "Info", start.transform(), look.info, {0.5f, 0.5f}, {0, 20}, 24);
  // Pinned to the two bottom corners, so they keep apart on a panel of this width.
  engine::Button& accept = menukit::TextButton(scene, "AcceptButton", start.transform(), "START", {0, 0}, {60, 24},
                                               &dealer, "StartMission");
  // A second action on the same click, because this function never hands the panel to the dealer.
  menukit::Wire(accept, menukit::SwitchFor(accept.gameObject(), start), "Hide");
  engine::Button& close = menukit::TextButton(scene, "CloseButton", start.transform(), "CLOSE", {1, 0}, {-60, 24},
                                              &dealer, "CloseDialog");
  menukit::Wire(close, menukit::SwitchFor(close.gameObject(), start), "Hide");
  start.SetActive(false);
  return start;
}

}  // namespace scenes::mainplay
