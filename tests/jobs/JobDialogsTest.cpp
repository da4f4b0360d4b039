/*
 * Checks that a job can still put up its dialog once the game has been paused and resumed. The
 * tests press the real HUD and dialog buttons by scene path, ask the job component for its dialog
 * and look at the result a frame later. The first test runs its cases through one table in a
 * single city, so each case has to undo what it opened; the second follows the pizza cut-scene
 * until it is skipped.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "jobs/BusManager.h"
#include "jobs/CraneDealer.h"
#include "jobs/ForkLifter.h"
#include "jobs/PizzaBike.h"
#include "jobs/PizzaDealer.h"
#include "platform/engine/Ui.h"
#include "tests/support/CityFixture.h"

// The jobs' own dialogs on the city's dialog canvas, which the pause dialog hides as it closes.
namespace {

class JobDialogsTest : public testsupport::CityFixture {
 protected:
  void SetUp() override {
    hub = &LoadCity();
    engine->RunFrame();
  }

  engine::GameObject* Object(const std::string& path) const { return engine->activeScene()->FindByPath(path); }
  // Asks for activeInHierarchy, because a dialog that is itself active stays unseen while its
  // canvas is hidden. A missing object counts as not shown.
  bool Shown(const std::string& path) const {
    engine::GameObject* object = Object(path);
    return object && object->activeInHierarchy();
  }
  void Press(const std::string& path) {
    engine::GameObject* object = Object(path);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(object, nullptr) << path;
    object->GetComponent<engine::Button>()->Press();
  }
  // The game paused from the HUD and resumed.
  void PauseAndResume() {
    Press("HUD/PauseButton");
    engine->RunFrame();
    ASSERT_TRUE(Shown("DialogCanvas/PauseDialog"));
    Press("DialogCanvas/PauseDialog/ResumeButton");
    engine->RunFrame();
  }
  template <class T>
  T& Find() const {
    T* found = engine->FindObjectOfType<T>(true);
    EXPECT_NE(found, nullptr);
    return *found;
  }

  KorvinController* hub = nullptr;
};

TEST_F(JobDialogsTest, AJobsPromptLeaveDialogAndCutSceneShowAfterTheGameWasPaused) {
  struct Case {
    const char* name;
    const char* dialog;
    std::function<void()> open;
  };
  // Copies ask into the lambda it returns, which runs after this call has ended. The flag is set
  // first because a leave dialog belongs to a running job.
  const auto leaving = [](std::function<void()> ask) {
    return [ask] {
      MGameManager::Instance().isInMission = true;  // as the running job set it
      ask();
    };
  };
  const Case cases[] = {
      {"the forklift's prompt", "DialogCanvas/JobPermissionDialog", [&] { Find<ForkLifter>().AskForPermission(); }},
      {"the crane's prompt", "DialogCanvas/JobPermissionDialog", [&] { Find<CraneDealer>().AskForPermission(); }},
      {"the bus's prompt", "DialogCanvas/JobPermissionDialog", [&] { Find<BusManager>().AskForPermission(); }},
      {"the forklift's leave dialog", "DialogCanvas/LeaveJobDialog",
       leaving([&] { Find<ForkLifter>().AskedLeaveJobDialog(); })},
      {"the crane's leave dialog", "DialogCanvas/LeaveJobDialog",
       leaving([&] { Find<CraneDealer>().AskedLeaveJobDialog(); })},
      {"the bus's leave dialog", "DialogCanvas/LeaveJobDialog",
       leaving([&] { Find<BusManager>().AskedLeaveJobDialog(); })},
      {"the pizza order's cut-scene", "DialogCanvas/PizzaCutScene",
       [&] {
         Find<PizzaBike>().AskForPermission();
         // The cut-scene comes with accepting the order, not with the request for it.
         Press("HUD/PizzaStartPanel/AcceptButton");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Paused anew for each case, since the case before brought the canvas back.
    PauseAndResume();
    c.open();
    engine->RunFrame();
    EXPECT_TRUE(Shown(c.dialog));
    EXPECT_FALSE(Shown("DialogCanvas/PauseDialog"));  // nothing else of the canvas came back with it

    // Put away again for the next case.
    if (Find<PizzaDealer>().hold() == PizzaDealer::Hold::Running) Find<PizzaDealer>().OnJobLeftDone();
    Object(c.dialog)->SetActive(false);
    // Left true, it would carry a leave case's mission into the next case.
    MGameManager::Instance().isInMission = false;
    engine->RunFrame();
  }
}

// The cut-scene, shown, takes the HUD away while its lines play and gives it back as it ends.
TEST_F(JobDialogsTest, ThePizzaCutSceneStartedAfterAPauseHidesTheHudUntilItIsSkipped) {
  PauseAndResume();
  Find<PizzaBike>().AskForPermission();
  Press("HUD/PizzaStartPanel/AcceptButton");
  engine->RunFrame();
  EXPECT_FALSE(Object("HUD")->activeSelf());
  Press("DialogCanvas/PizzaCutScene/SkipButton");
  engine->RunFrame();
  EXPECT_TRUE(Object("HUD")->activeSelf());
  EXPECT_FALSE(Object("DialogCanvas/PizzaCutScene")->activeSelf());
}

}  // namespace
