#include "scenes/mainplay/JobPanels.h"

#include "core/hud/ClipOnShow.h"
#include "jobs/JobDealer.h"
#include "jobs/TaxiRewardPanel.h"
#include "platform/engine/Animator.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"

namespace scenes::mainplay {

void BuildJobPayPanel(CityBuild& city, JobDealer& dealer, const char* name) {
  Scene& scene = city.scene;
  GameObject& pay = menukit::Panel(scene, name, city.hud, {0.5f, 0.72f}, {0, 0}, {360, 110});
  menukit::Picture(pay, "RewardBack", {0.05f, 0.3f, 0.1f, 0.85f});
  dealer.taxiRewardText = kit::Label(scene, "RewardText", pay.transform(), "$0", {0.5f, 0.5f}, {0, 0}, 40);
  pay.AddComponent<TaxiRewardPanel>();
  engine::Animator& animator = menukit::AnimatedWith(pay, {{"Pay", 2.5f, "DeActivate", {}}});
  auto& show = pay.AddComponent<ClipOnShow>();
  show.animator = animator;
  show.trigger = "Pay";
  pay.SetActive(false);
  dealer.rewardPanel = pay;
}

}  // namespace scenes::mainplay
