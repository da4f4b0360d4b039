#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/menu/MenueScreen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/spline/Spline.h"
#include "services/RewardedAdButton.h"
#include "tests/support/CityFixture.h"
#include "vehicles/CarDriveSource.h"

namespace {

// Every method the scene content wires by name on one component, each checked against the class
// table of the component it names.
class WiringCheck {
 public:
  void Component(const engine::Component& component, const std::string& where) {
    if (auto* button = dynamic_cast<const engine::Button*>(&component)) Listeners(button->onClick, where + " click");
    if (auto* slider = dynamic_cast<const engine::Slider*>(&component)) Listeners(slider->onValueChanged, where + " slide");
    if (auto* toggle = dynamic_cast<const engine::Toggle*>(&component)) Listeners(toggle->onValueChanged, where + " toggle");
    if (auto* field = dynamic_cast<const engine::InputField*>(&component)) {
      Listeners(field->onValueChanged, where + " typing");
      Listeners(field->onEndEdit, where + " end of typing");
    }
    if (auto* ad = dynamic_cast<const RewardedAdButton*>(&component)) {
      Listeners(ad->onRewardedAdCompleted, where + " rewarded ad");
    }
    if (auto* screen = dynamic_cast<const MenueScreen*>(&component)) {
      Listeners(screen->onEnableEvents, where + " screen shown");
      Listeners(screen->onDisableEvents, where + " screen hidden");
    }
    if (auto* mover = dynamic_cast<const spline::SplineMover*>(&component)) Listeners(mover->onPathEnd, where + " path end");
    if (auto* car = dynamic_cast<const CarDriveSource*>(&component)) {
      SiblingHooks(*car, car->onEnterEvent, where + " getting in");
      SiblingHooks(*car, car->onExitEvent, where + " getting out");
    }
  }

  const std::vector<std::string>& faults() const { return faults_; }
  int checked() const { return checked_; }

 private:
  template <class... Args>
  void Listeners(const engine::UiEvent<Args...>& event, const std::string& where) {
    for (const auto& listener : event.persistentListeners()) {
      ++checked_;
      const engine::Component* target = listener.target.get();
      if (!target) {
        faults_.push_back(where + ": \"" + listener.method + "\" has no target");
      } else if (!target->GetClass().FindMethod(listener.method)) {
        faults_.push_back(where + ": " + target->GetClass().name() + " has no \"" + listener.method + "\"");
      }
    }
  }

  // A drive source's hooks are called on the other components of its vehicle.
  void SiblingHooks(const CarDriveSource& car, const std::vector<std::string>& methods, const std::string& where) {
    for (const std::string& method : methods) {
      ++checked_;
      bool found = false;
      for (const auto& component : car.gameObject().components()) {
        found = found || (component.get() != &car && component->GetClass().FindMethod(method));
      }
      if (!found) faults_.push_back(where + ": nothing on the vehicle has \"" + method + "\"");
    }
  }

  std::vector<std::string> faults_;
  int checked_ = 0;
};

class WiringTest : public testsupport::CityFixture {
 protected:
  void CheckAllObjects(const std::string& context) {
    for (engine::GameObject* object : engine->AllObjects()) {
      for (const auto& component : object->components()) check.Component(*component, context + ": " + engine::PathOf(*object));
    }
  }
  WiringCheck check;
};

TEST_F(WiringTest, EveryWiredMethodOfEverySceneAndTemplateIsInItsClassTable) {
  const std::vector<std::string> sceneNames = engine->SceneNames();
  ASSERT_FALSE(sceneNames.empty());
  for (const std::string& name : sceneNames) {
    ASSERT_NE(engine->LoadSceneNow(name), nullptr) << name;
    CheckAllObjects(name);
  }
  // The templates, each made once inside the city they are made in.
  ASSERT_NE(engine->LoadSceneNow("MainPlay"), nullptr);
  const std::vector<std::string> templateNames = engine->TemplateNames();
  ASSERT_FALSE(templateNames.empty());
  for (const std::string& name : templateNames) {
    engine::GameObject* made = engine->Instantiate(name);
    ASSERT_NE(made, nullptr) << name;
    std::vector<engine::GameObject*> objects{made};
    for (std::size_t i = 0; i < objects.size(); ++i) {
      for (engine::Transform* child : objects[i]->transform().children()) objects.push_back(&child->gameObject());
      for (const auto& component : objects[i]->components()) {
        check.Component(*component, "template " + name + ": " + engine::PathOf(*objects[i]));
      }
    }
  }
  EXPECT_GT(check.checked(), 50);  // the menu and the city wire some eighty
  std::string listed;
  for (const std::string& fault : check.faults()) listed += "\n  " + fault;
  EXPECT_TRUE(check.faults().empty()) << "methods wired by name that no class table resolves:" << listed;
}

}  // namespace
