#include "scenes/Characters.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Rendering.h"
#include "tests/support/EngineFixture.h"

namespace {

class CharactersTest : public testsupport::EngineFixture {};

// The top of a shape drawn under a figure: a capsule reaches its scale's height above its centre,
// a sphere half of it.
float TopOf(const engine::Transform& part) {
  const auto* renderer = part.gameObject().GetComponent<engine::Renderer>();
  const float reach = renderer && renderer->shape == engine::Shape::Capsule ? 1.f : 0.5f;
  return part.localPosition().y + part.localScale().y * reach;
}

// The figures the menu shows on the character screen: the head sits on the body, most of it above
// the body's top, so the character shows his head and not a bare capsule.
TEST_F(CharactersTest, EveryStandingFigureShowsItsHeadAboveItsBody) {
  scenes::RegisterCharacters(*engine);
  LoadScene([](engine::Scene&) {});
  for (const char* name : {"BoyPlayer", "GirlPlayer", "SwatPlayer", "BoyPlayerCarDriver"}) {
    SCOPED_TRACE(name);
    engine::GameObject* figure = engine->Instantiate(name, engine::Vector3{0, 0, 0}, engine::Quaternion::identity());
    ASSERT_NE(figure, nullptr);
    const engine::Transform* body = figure->transform().Find("Body");
    const engine::Transform* head = figure->transform().Find("Head");
    ASSERT_TRUE(body && head);
    const float headHeight = head->localScale().y;
    EXPECT_GE(TopOf(*head) - TopOf(*body), headHeight * 0.75f) << "the head sunk into the body";
    EXPECT_LE(head->localPosition().y - headHeight * 0.5f, TopOf(*body)) << "the head floating over the body";
  }
}

}  // namespace
