#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/menu/MenueScreen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/spline/Spline.h"
#include "services/BannerPanels.h"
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
  // The whole game, the city's story too.
  WiringTest() { scenes::RegisterAll(*engine); }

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

// The methods the game's code names in a string: invoked after a delay or repeatedly on its own
// component, or sent as a message or an animation event to the components of an object.
struct NamedCall {
  std::string file;
  int line = 0;
  std::string caller;  // the class whose method holds the call
  std::string kind;    // what names the method
  std::string method;
};

// The call to the engine that takes a method by name, and whether it goes to the caller's own
// class (an invocation) or to whatever components an object has (a message).
struct CallForm {
  std::regex pattern;
  bool ownClass;
};

std::vector<NamedCall> NamedCallsInCode(const std::filesystem::path& root) {
  static const std::vector<CallForm> forms{
      {std::regex(R"(\b(Invoke|InvokeRepeating|CancelInvoke|IsInvoking)\(\s*"(\w+)\")"), true},
      {std::regex(R"(\b(SendMessage|SendMessageUpwards|FireEvent|CallMethod)\(\s*"(\w+)\")"), false},
  };
  // A member function's definition at the start of a line: Class::Method(.
  static const std::regex definition(R"(^[A-Za-z_][\w:<>,&\*\s]*?\b(\w+)::~?\w+\()");
  std::vector<NamedCall> calls;
  for (const char* folder : {"core", "vehicles", "city", "jobs", "services", "customiser", "scenes", "app"}) {
    if (!std::filesystem::exists(root / folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      std::string text;
      std::string caller;
      for (int number = 1; std::getline(in, text); ++number) {
        std::smatch found;
        if (std::regex_search(text, found, definition)) caller = found[1];
        for (const CallForm& form : forms) {
          for (auto it = std::sregex_iterator(text.begin(), text.end(), form.pattern); it != std::sregex_iterator(); ++it) {
            const std::string relative = std::filesystem::relative(entry.path(), root).string();
            calls.push_back({relative, number, form.ownClass ? caller : std::string(), (*it)[1], (*it)[2]});
          }
        }
      }
    }
  }
  return calls;
}

TEST_F(WiringTest, EveryMethodTheCodeInvokesOrSendsByNameIsInAClassTable) {
  // The class tables of every component in every scene and template, with their bases.
  std::map<std::string, const engine::ClassInfo*> classes;
  auto collect = [&classes](const engine::GameObject& object) {
    for (const auto& component : object.components()) {
      for (const engine::ClassInfo* info = &component->GetClass(); info; info = info->base()) classes[info->name()] = info;
    }
  };
  for (const std::string& name : engine->SceneNames()) {
    ASSERT_NE(engine->LoadSceneNow(name), nullptr) << name;
    for (engine::GameObject* object : engine->AllObjects()) collect(*object);
  }
  ASSERT_NE(engine->LoadSceneNow("MainPlay"), nullptr);
  for (const std::string& name : engine->TemplateNames()) {
    engine::GameObject* made = engine->Instantiate(name);
    ASSERT_NE(made, nullptr) << name;
    std::vector<engine::GameObject*> objects{made};
    for (std::size_t i = 0; i < objects.size(); ++i) {
      for (engine::Transform* child : objects[i]->transform().children()) objects.push_back(&child->gameObject());
      collect(*objects[i]);
    }
  }
  // Components that no scene places yet.
  for (const engine::ClassInfo* info : {&StartupBB::StaticClass()}) classes[info->name()] = info;

  const std::vector<NamedCall> calls = NamedCallsInCode(std::filesystem::path(KORVIN_TESTS_DIR).parent_path());
  EXPECT_GT(calls.size(), 20u);  // the game names some thirty
  std::vector<std::string> faults;
  for (const NamedCall& call : calls) {
    const std::string where = call.file + ":" + std::to_string(call.line) + ": " + call.kind + " \"" + call.method + "\"";
    if (!call.caller.empty()) {
      const auto own = classes.find(call.caller);
      if (own == classes.end()) {
        faults.push_back(where + ": " + call.caller + " is in no scene or template");
      } else if (!own->second->FindMethod(call.method)) {
        faults.push_back(where + ": " + call.caller + " has no such method");
      }
      continue;
    }
    const bool anywhere = std::any_of(classes.begin(), classes.end(),
                                      [&call](const auto& entry) { return entry.second->FindMethod(call.method); });
    if (!anywhere) faults.push_back(where + ": no class has such a method");
  }
  std::string listed;
  for (const std::string& fault : faults) listed += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << "methods named in the code that no class table resolves:" << listed;
}

}  // namespace
