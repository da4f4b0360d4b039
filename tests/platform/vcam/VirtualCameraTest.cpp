#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Rendering.h"
#include "platform/vcam/VirtualCamera.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using vcam::VirtualCamera;

class VirtualCameraTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    LoadScene([this](engine::Scene& scene) {
      GameObject& main = scene.CreateObject("Main");
      camera = &main.AddComponent<engine::Camera>();
      brain = &main.AddComponent<vcam::CameraBrain>();
    });
  }
  VirtualCamera& Shot(const std::string& name, const Vector3& at, int priority = 10) {
    GameObject& object = engine->activeScene()->CreateObject(name);
    object.transform().SetPosition(at);
    auto& shot = object.AddComponent<VirtualCamera>();
    shot.priority = priority;
    return shot;
  }
  Vector3 Shown() const { return camera->transform().position(); }

  engine::Camera* camera = nullptr;
  vcam::CameraBrain* brain = nullptr;
};

TEST_F(VirtualCameraTest, TheLiveShotIsTheHighestPriorityAndOnATieTheLatestEnabled) {
  engine->RunFrame();
  EXPECT_EQ(Shown(), Vector3::zero());  // nothing live: the camera stays where it is
  EXPECT_FALSE(brain->activeCamera);

  VirtualCamera& a = Shot("A", {1, 0, 0});
  VirtualCamera& b = Shot("B", {2, 0, 0});
  engine->RunFrame();
  EXPECT_EQ(Shown(), (Vector3{2, 0, 0}));
  EXPECT_TRUE(b.IsLive());

  a.gameObject().SetActive(false);
  a.gameObject().SetActive(true);  // enabled again: the latest now
  engine->RunFrame();
  EXPECT_EQ(Shown(), (Vector3{1, 0, 0}));

  VirtualCamera& low = Shot("Low", {3, 0, 0}, 1);
  engine->RunFrame();
  EXPECT_EQ(Shown(), (Vector3{1, 0, 0}));
  a.SetEnabled(false);
  b.gameObject().SetActive(false);
  engine->RunFrame();
  EXPECT_EQ(Shown(), (Vector3{3, 0, 0}));
  EXPECT_EQ(brain->activeCamera.get(), &low);

  // The shown camera destroyed: the camera keeps its last pose until another goes live.
  engine->Destroy(low.gameObject());
  engine->RunFrame();
  EXPECT_EQ(Shown(), (Vector3{3, 0, 0}));
  EXPECT_FALSE(brain->activeCamera);
  EXPECT_TRUE(vcam::CameraRegistry::Of(*engine).enabled().empty());
}

TEST_F(VirtualCameraTest, AShotFollowsItsTargetAndLooksAtItsSubjectButLeavesTheLensAlone) {
  GameObject& rig = engine->activeScene()->CreateObject("Rig");
  GameObject& subject = engine->activeScene()->CreateObject("Subject");
  subject.transform().SetPosition({0, 1, 10});
  VirtualCamera& shot = Shot("Shot", {50, 50, 50});
  shot.follow = rig.transform();
  shot.followOffset = {0, 1, 0};
  shot.lookAt = subject.transform();
  camera->fieldOfView = 45;
  for (float x : {0.f, 4.f}) {
    rig.transform().SetPosition({x, 0, 0});
    engine->RunFrame();
    EXPECT_EQ(Shown(), (Vector3{x, 1, 0}));
    const Vector3 ahead = camera->transform().forward();
    const Vector3 toSubject = (subject.transform().position() - Shown()).normalized();
    EXPECT_NEAR(Vector3::Dot(ahead, toSubject), 1.f, 1e-5f);
  }
  EXPECT_EQ(camera->fieldOfView, 45.f);

  // Standing on the subject: the shot keeps its own rotation.
  subject.transform().SetPosition({4, 1, 0});
  shot.transform().SetEulerAngles({0, 90, 0});
  engine->RunFrame();
  EXPECT_EQ(camera->transform().rotation(), shot.transform().rotation());
}

// A change of shot blends over the brain's blend time, easing in and out; a shot that goes live
// during the blend blends on from where the view stands; the first shot and a zero blend cut.
TEST_F(VirtualCameraTest, AChangeOfShotBlendsFromWhereTheViewStands) {
  brain->defaultBlend = 1;  // ten frames of 0.1 s
  VirtualCamera& a = Shot("A", {0, 0, 0});
  engine->RunFrame();
  EXPECT_EQ(Shown(), Vector3::zero());  // the first shot is a cut
  EXPECT_FALSE(brain->isBlending());

  VirtualCamera& b = Shot("B", {10, 0, 0});
  engine->RunFrame(0.1f);
  EXPECT_TRUE(brain->isBlending());
  const float first = Shown().x;
  EXPECT_GT(first, 0.f);
  EXPECT_LT(first, 0.5f);  // eased: slow at the start
  for (int i = 0; i < 4; ++i) engine->RunFrame(0.1f);
  EXPECT_NEAR(Shown().x, 5.f, 1e-3f);  // halfway through the time, halfway there

  // Back to A halfway: from x = 5 on, never jumping.
  b.gameObject().SetActive(false);
  engine->RunFrame(0.1f);
  EXPECT_GT(Shown().x, 4.5f);
  EXPECT_LT(Shown().x, 5.f);
  for (int i = 0; i < 9; ++i) engine->RunFrame(0.1f);
  EXPECT_NEAR(Shown().x, 0.f, 1e-4f);
  EXPECT_FALSE(brain->isBlending());
  EXPECT_EQ(brain->activeCamera.get(), &a);

  brain->defaultBlend = 0;
  b.gameObject().SetActive(true);
  engine->RunFrame();
  EXPECT_EQ(Shown(), (Vector3{10, 0, 0}));
}

// The blend time changed while a blend runs counts from the next change of shot on: the blend
// under way goes on as it began, neither cut to nothing nor running off the line between shots.
TEST_F(VirtualCameraTest, ABlendUnderWayKeepsItsTimeWhenTheBlendTimeChanges) {
  std::vector<float> unchanged;
  for (const float newBlend : {1.f, 0.f, 0.2f, 3.f}) {
    SCOPED_TRACE(newBlend);
    brain->defaultBlend = 1;
    VirtualCamera& a = Shot("A", {0, 0, 0}, 20);
    engine->RunFrame(0.1f);
    VirtualCamera& b = Shot("B", {10, 0, 0}, 30);
    for (int i = 0; i < 3; ++i) engine->RunFrame(0.1f);
    ASSERT_TRUE(brain->isBlending());

    brain->defaultBlend = newBlend;
    std::vector<float> shown;
    for (int i = 0; i < 7; ++i) {
      engine->RunFrame(0.1f);
      shown.push_back(Shown().x);
    }
    if (unchanged.empty()) unchanged = shown;
    ASSERT_EQ(shown.size(), unchanged.size());
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(shown[i], unchanged[i], 1e-5f) << "frame " << i;
    EXPECT_EQ(Shown(), (Vector3{10, 0, 0}));
    EXPECT_FALSE(brain->isBlending());
    engine->Destroy(a.gameObject());
    engine->Destroy(b.gameObject());
    engine->RunFrame(0.1f);
  }
}

}  // namespace
