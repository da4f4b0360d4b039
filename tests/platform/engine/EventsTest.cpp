/*
 * Checks how a static event calls its subscribers when handlers unsubscribe or destroy one another
 * in the middle of a raise. Listener components subscribe on enable and unsubscribe on disable,
 * and write what they hear to a shared list that the tests compare in order. The event and the
 * list are globals, so the fixture clears them before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Component;
using engine::Scene;

engine::StaticEvent<int> scored;
std::vector<std::string> heard;

class Listener : public Component {
  KORVIN_COMPONENT(Listener, Component)
  std::string label;
  bool unsubscribeWhenHeard = false;
  engine::Handle<Listener> destroyWhenHeard;

  void OnEnable() override { scored.Add(this, &Listener::OnScored); }
  void OnDisable() override { scored.Remove(this, &Listener::OnScored); }
  void OnScored(int amount) {
    heard.push_back(label + ":" + std::to_string(amount));
    // Runs inside the raise itself, so the event must bear a change to its subscribers while it
    // calls them.
    if (unsubscribeWhenHeard) scored.Remove(this, &Listener::OnScored);
    if (Listener* target = destroyWhenHeard.get()) engine().Destroy(target->gameObject());
  }
};

class EventsTest : public testsupport::EngineFixture {
 protected:
  EventsTest() {
    scored.Clear();
    heard.clear();
    LoadScene([](Scene&) {});
  }
  // The event outlives the fixture, and some tests add lambdas that hold references to their own
  // locals, so no handler may stay behind.
  ~EventsTest() override { scored.Clear(); }
  Listener& Make(std::string label) {
    auto& listener = engine->activeScene()->CreateObject(label).AddComponent<Listener>();
    listener.label = std::move(label);
    return listener;
  }
};

TEST_F(EventsTest, RaiseGoesOverASnapshotSoHandlersMayUnsubscribe) {
  Listener& a = Make("a");
  Make("b");
  a.unsubscribeWhenHeard = true;
  scored.Raise(1);
  scored.Raise(2);
  // a still hears 1, and b is not skipped when a leaves; a is gone by the second raise.
  EXPECT_EQ(heard, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
}

TEST_F(EventsTest, HandlerWhoseOwnerWasDestroyedDuringTheRaiseIsNotCalled) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  a.destroyWhenHeard = b;
  scored.Raise(7);
  // b was subscribed when the raise began, yet it is skipped because a destroyed its object first.
  EXPECT_EQ(heard, (std::vector<std::string>{"a:7"}));
  engine->RunFrame();
  scored.Raise(8);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:7", "a:8"}));
}

TEST_F(EventsTest, DisableUnsubscribesByIdentityAndRaiseIfAnyTellsWhetherAnyoneListened) {
  Listener& a = Make("a");
  EXPECT_TRUE(scored.RaiseIfAny(1));
  a.gameObject().SetActive(false);
  EXPECT_TRUE(scored.empty());
  EXPECT_FALSE(scored.RaiseIfAny(2));
  EXPECT_EQ(heard, (std::vector<std::string>{"a:1"}));
}

TEST_F(EventsTest, AHandlerWhoseOwnerIsGoneNoLongerCountsAsAListener) {
  Listener& owner = Make("owner");
  owner.gameObject().SetActive(false);  // its member handler is off; the free one stays
  int calls = 0;
  scored.Add("tied", [&](int) { ++calls; }, &owner);
  EXPECT_EQ(scored.size(), 1u);
  engine->Destroy(owner.gameObject());
  // The handler stops counting as soon as its owner is destroyed, before the frame that frees the
  // object.
  EXPECT_TRUE(scored.empty());
  EXPECT_FALSE(scored.RaiseIfAny(3));
  engine->RunFrame();
  EXPECT_FALSE(scored.RaiseIfAny(4));
  EXPECT_EQ(calls, 0);
}

TEST_F(EventsTest, FreeHandlersAreRemovedByTheirIdentity) {
  int calls = 0;
  scored.Add("counter", [&](int) { ++calls; });
  scored.Raise(1);
  // The text given to Add serves as the key, since a lambda has no identity to compare.
  scored.Remove("counter");
  scored.Raise(1);
  EXPECT_EQ(calls, 1);
}

}  // namespace
