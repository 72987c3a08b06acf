/*
 * Checks the order in which engine::Event calls its handlers and how it copes with handlers that
 * come, go or die. Handlers are added either as an owner with a method, which is also how they are
 * removed, or as a free callable known by the id that Add returns. Listener writes its calls to a
 * shared log, so one comparison shows both who ran and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/event.hpp"
#include "engine/testing/test_app.hpp"

namespace {

struct Listener {
  std::vector<std::string>* log;
  std::string name;
  // Needed only by RemoveSelf and AddOther, which dereference it; listeners that run OnValue alone
  // may leave it null.
  engine::Event<int>* event = nullptr;
  void OnValue(int v) { log->push_back(name + std::to_string(v)); }
  void RemoveSelf(int v) {
    log->push_back(name + "-removes" + std::to_string(v));
    event->Remove(this, &Listener::RemoveSelf);
  }
  void AddOther(int v) {
    log->push_back(name + "-adds" + std::to_string(v));
    event->Add(this, &Listener::OnValue);
  }
};

}  // namespace

TEST(Event, RaiseWithNoHandlerDoesNothing) {
  engine::Event<int> e;
  e.Raise(1);
  EXPECT_TRUE(e.empty());
}

TEST(Event, HandlersRunInOrderAddedAndTwiceWhenAddedTwice) {
  std::vector<std::string> log;
  engine::Event<int> e;
  Listener a{&log, "a"}, b{&log, "b"};
  e.Add(&a, &Listener::OnValue);
  e.Add(&b, &Listener::OnValue);
  e.Add(&a, &Listener::OnValue);
  e.Raise(7);
  EXPECT_EQ(log, (std::vector<std::string>{"a7", "b7", "a7"}));
  log.clear();
  // Of the two entries for a, the later one goes: the next raise gives a, b and not b, a.
  e.Remove(&a, &Listener::OnValue);  // one occurrence
  e.Remove(&b, &Listener::RemoveSelf);  // absent: nothing
  e.Raise(8);
  EXPECT_EQ(log, (std::vector<std::string>{"a8", "b8"}));
}

TEST(Event, ChangesDuringARaiseDoNotDisturbIt) {
  std::vector<std::string> log;
  engine::Event<int> e;
  Listener a{&log, "a", &e}, b{&log, "b", &e}, c{&log, "c", &e};
  e.Add(&a, &Listener::RemoveSelf);
  e.Add(&b, &Listener::AddOther);
  e.Add(&c, &Listener::OnValue);
  // The list may change under the raise, but c still gets its turn after a has removed itself, and
  // the OnValue added by b waits for the next raise.
  e.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a-removes1", "b-adds1", "c1"}));
  log.clear();
  // Adds yet another OnValue for b, but only the one from the first raise runs, so b2 appears
  // once.
  e.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"b-adds2", "c2", "b2"}));
}

TEST(Event, FreeCallablesAreRemovedById) {
  int calls = 0;
  engine::Event<> e;
  auto id = e.Add([&] { ++calls; });
  e.Raise();
  e.Remove(id);
  e.Raise();
  EXPECT_EQ(calls, 1);
}

TEST(Event, SameMethodOfDifferentOwnersAreDifferentHandlers) {
  std::vector<std::string> log;
  engine::Event<int> e;
  Listener a{&log, "a"}, b{&log, "b"};
  e.Add(&a, &Listener::OnValue);
  e.Add(&b, &Listener::OnValue);
  e.Remove(&a, &Listener::OnValue);
  e.Raise(3);
  EXPECT_EQ(log, (std::vector<std::string>{"b3"}));
}

// A component that forgets to unsubscribe, or is destroyed by an earlier handler of the same
// raise, is not called once it is gone.
TEST(Event, DestroyedComponentsAreSkipped) {
  struct Counter : engine::Component {
    int calls = 0;
    void On(int) { ++calls; }
  };
  engine::TestApp t;
  engine::Event<int> e;
  auto& first = t.world().CreateObject("First").AddComponent<Counter>();
  auto& second = t.world().CreateObject("Second").AddComponent<Counter>();
  engine::Ref<Counter> firstRef(&first), secondRef(&second);
  // Added first, so it destroys the second component before that one's turn in the same raise. On
  // the second raise the Ref is empty, and the test keeps the handler from dereferencing it.
  e.Add([&](int) {
    if (secondRef) t.world().DestroyImmediate(&secondRef->object());
  });
  e.Add(&first, &Counter::On);
  e.Add(&second, &Counter::On);
  e.Raise(1);
  ASSERT_TRUE(firstRef);
  EXPECT_EQ(first.calls, 1);
  EXPECT_FALSE(secondRef);
  e.Raise(2);  // still subscribed, never called
  EXPECT_EQ(first.calls, 2);
  // Entries of destroyed components are passed over, not taken out, so all three still count.
  EXPECT_EQ(e.size(), 3u);
}
