// Component lifecycle order, enabling, destruction and singletons.
#include "platform/scene/component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/singleton_component.h"
#include "platform/testing/test_host.h"

namespace tinto {
namespace {

// Has components write a word for each lifecycle hook into a log, then compares the words, joined
// with single spaces, with the expected order. The log belongs to the test, and each Lifecycle
// only points at it. Tests mostly clear it between steps, so a comparison shows just the hooks of
// the last step. Hooks called by adding, enabling or activating show up at once, while Start,
// Update and destruction need a frame to run. The singleton test compares pointers and keeps no
// log.
std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& e : v) s += (s.empty() ? "" : " ") + e;
  return s;
}

struct Lifecycle : Component {
  TINTO_COMPONENT(Lifecycle)
  std::vector<std::string>* log = nullptr;
  // Off by default because the number of ticks depends on the frame's length: a frame of 1/60 s
  // may have none, which would make the logs harder to predict.
  bool logFixed = false;
  // Awake runs inside AddComponent, so the log has to come in through the constructor. Set
  // afterwards, it would still be null at the first push.
  explicit Lifecycle(std::vector<std::string>* l = nullptr) : log(l) {}

 protected:
  void Awake() override { log->push_back("Awake"); }
  void OnEnable() override { log->push_back("OnEnable"); }
  void OnDisable() override { log->push_back("OnDisable"); }
  void Start() override { log->push_back("Start"); }
  void Update() override { log->push_back("Update"); }
  void FixedUpdate() override {
    if (logFixed) log->push_back("Fixed");
  }
  void OnDestroy() override { log->push_back("OnDestroy"); }
  void OnPause(bool p) override { log->push_back(p ? "Pause" : "Resume"); }
  void OnQuit() override { log->push_back("Quit"); }
};

TEST(Component, HooksRunInTheDocumentedOrder) {
  std::vector<std::string> log;  // outlives the world, which logs while tearing down
  TestHost t;
  Node* n = t.root()->CreateChild("n");
  auto* c = n->AddComponent<Lifecycle>(&log);
  c->logFixed = true;
  EXPECT_EQ(Join(log), "Awake OnEnable");
  log.clear();

  // 20 ms holds exactly one fixed tick, so the log has one "Fixed" between Start and Update.
  t.Frame(0.02);
  EXPECT_EQ(Join(log), "Start Fixed Update");
  log.clear();

  c->SetEnabled(false);
  t.Frame(0.02);
  c->SetEnabled(true);
  // The frame in between left no Fixed or Update, and enabling again does not bring back Start,
  // which runs once.
  EXPECT_EQ(Join(log), "OnDisable OnEnable");
  log.clear();

  t.host.SetPaused(true);
  // Repeated on purpose, as is Quit below: the hooks follow a change of state, not each call.
  t.host.SetPaused(true);
  t.host.SetPaused(false);
  t.host.Quit();
  t.host.Quit();
  EXPECT_EQ(Join(log), "Pause Resume Quit");
  log.clear();

  c->Destroy();
  // Destroy only marks the component; its hooks wait for the end of a frame.
  EXPECT_TRUE(log.empty());
  t.Frame(0.02);
  // Destroyed this frame: no more Update, and goodbye at the end of the frame.
  EXPECT_EQ(Join(log), "OnDisable OnDestroy");
  EXPECT_EQ(n->GetComponent<Lifecycle>(), nullptr);
}

TEST(Component, InactiveComponentsWaitForActivation) {
  std::vector<std::string> log;  // outlives the world, which logs while tearing down
  TestHost t;
  Node* parent = t.root()->CreateChild("parent");
  // Switched off before the child exists, so the component is added to a node that is inactive
  // through its parent. Awake still runs at once, but OnEnable, Start and Update wait.
  parent->SetActive(false);
  Node* n = parent->CreateChild("n");
  n->AddComponent<Lifecycle>(&log);
  t.Frames(3);
  EXPECT_EQ(Join(log), "Awake");
  log.clear();

  parent->SetActive(true);
  EXPECT_EQ(Join(log), "OnEnable");
  t.Frame(1.0 / 60);
  EXPECT_EQ(Join(log), "OnEnable Start Update");
}

TEST(Component, ComponentsAddedDuringAFrameStartOnTheNextOne) {
  struct Spawner : Component {
    TINTO_COMPONENT(Spawner)
    std::vector<std::string>* log = nullptr;
    bool spawned = false;

   protected:
    void Update() override {
      // Spawns once only; a second child would add its own words to the log in the next frame.
      if (spawned) return;
      spawned = true;
      node()->CreateChild("child")->AddComponent<Lifecycle>(log);
    }
  };
  std::vector<std::string> log;  // outlives the world, which logs while tearing down
  TestHost t;
  // Setting the log after AddComponent works here, because Spawner first uses it in Update.
  t.root()->AddComponent<Spawner>()->log = &log;
  t.Frame(1.0 / 60);
  // The child is awake and enabled but gets no Start or Update in the frame that created it.
  EXPECT_EQ(Join(log), "Awake OnEnable");
  t.Frame(1.0 / 60);
  EXPECT_EQ(Join(log), "Awake OnEnable Start Update");
}

TEST(Component, DestroyingANodeDestroysItsSubtreeAtTheEndOfTheFrame) {
  std::vector<std::string> log;  // outlives the world, which logs while tearing down
  TestHost t;
  Node* a = t.root()->CreateChild("a");
  Node* b = a->CreateChild("b");
  b->AddComponent<Lifecycle>(&log);
  t.Frames(1);
  log.clear();
  a->Destroy();
  // The mark reaches the whole subtree immediately, while the root keeps its child until the frame
  // ends.
  EXPECT_TRUE(b->destroyed());
  EXPECT_EQ(t.root()->childCount(), 1u);
  t.Frames(1);
  EXPECT_EQ(Join(log), "OnDisable OnDestroy");
  EXPECT_EQ(t.root()->childCount(), 0u);
}

struct Controller : SingletonComponent<Controller> {
  int id = 0;
};

// Registering does not depend on being active: first sits on an inactive node and still wins over
// the active second because it came earlier.
TEST(SingletonComponent, FirstRegisteredWinsAndTheSceneIsSearchedWhenNoneIs) {
  TestHost t;
  Node* hidden = t.root()->CreateChild("hidden");
  hidden->SetActive(false);
  auto* first = hidden->AddComponent<Controller>();
  first->id = 1;
  auto* second = t.root()->CreateChild("b")->AddComponent<Controller>();
  second->id = 2;
  EXPECT_EQ(Controller::Instance(&t.world()), first);
  EXPECT_EQ(second->Instance(), first);

  // Once the registered one is gone, the search finds the other and keeps it.
  first->node()->Destroy();
  t.Frames(1);
  // The destroyed singleton leaves the slot empty. second takes it only when Instance() searches
  // the scene, as the next two lines show.
  EXPECT_EQ(t.world().RegisteredSingleton(typeid(Controller)), nullptr);
  EXPECT_EQ(Controller::Instance(&t.world()), second);
  EXPECT_EQ(t.world().RegisteredSingleton(typeid(Controller)), second);

  // Another world has its own registry.
  TestHost other;
  // Null although the first world has a registered Controller at this moment.
  EXPECT_EQ(Controller::Instance(&other.world()), nullptr);
}

}  // namespace
}  // namespace tinto
