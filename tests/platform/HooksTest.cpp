/*
 * Pins down when components get their hooks and in what order. Recorder components write a line
 * such as a1:fixed to a shared log for each hook they receive, and can run a callback from inside
 * a hook to change the scene in the middle of a pass. The tests activate a scene, run fixed steps
 * or frames, and then compare the logged names. Additions, hiding and destruction during a pass
 * are the delicate cases, since the pass is still walking the objects being changed. The last
 * tests cover lookup by name and transforms.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Recorder.h"
#include "platform/Scene.h"

using namespace Engine;
using EngineTest::Log;
using EngineTest::Recorder;
using Strings = std::vector<std::string>;

namespace {

// A scene tree: A (a1, a2) with child A/B (b), then root C (c).
struct Tree {
  // Declaration order matters. The scene is built after the log and destroyed before it, so the
  // recorders never outlive the log they write to, and the references below need scene and a to
  // exist already.
  Log log;
  Scene scene{"Test"};
  GameObject& a = scene.CreateObject("A");
  GameObject& b = a.CreateChild("B");
  GameObject& c = scene.CreateObject("C");
  Tree() {
    a.AddComponent<Recorder>(log, "a1");
    a.AddComponent<Recorder>(log, "a2");
    b.AddComponent<Recorder>(log, "b");
    c.AddComponent<Recorder>(log, "c");
  }
};

TEST(Hooks, BuildingRunsNoHooksAndActivateGoesDepthFirstInCreationOrder) {
  Tree t;
  EXPECT_TRUE(t.log.lines.empty());
  t.scene.Activate();
  EXPECT_EQ(t.log.Only("activate"), (Strings{"a1", "a2", "b", "c"}));
  t.scene.RunFixedStep();
  EXPECT_EQ(t.log.Only("first"), (Strings{"a1", "a2", "b", "c"}));
  EXPECT_EQ(t.log.Only("fixed"), (Strings{"a1", "a2", "b", "c"}));
}

TEST(Hooks, FirstFrameRunsOnceBeforeTheFirstHookOfAnyKind) {
  Tree t;
  t.scene.Activate();
  t.scene.RunFrame();
  t.scene.RunFixedStep();
  t.scene.RunLateFrame();
  // Three passes of different kinds have run by now, and the first hook still counts once.
  EXPECT_EQ(t.log.Count("a1:first"), 1);
  auto& l = t.log.lines;
  auto first = std::find(l.begin(), l.end(), "a1:first");
  auto frame = std::find(l.begin(), l.end(), "a1:frame");
  EXPECT_LT(first, frame);
}

TEST(Hooks, ComponentAddedDuringAPassGetsItsFirstHookInTheNextPass) {
  Tree t;
  t.scene.Activate();
  bool added = false;
  t.a.GetComponent<Recorder>()->onFixed = [&](Recorder& r) {
    // The callback runs in both steps; without this guard the second step would add another
    // late-comer and the counts below would no longer describe a single component.
    if (added) return;
    added = true;
    r.gameObject().AddComponent<Recorder>(t.log, "late-comer");
  };
  t.scene.RunFixedStep();
  // Activated at once (its object is active), but no step in the pass that created it.
  EXPECT_EQ(t.log.Count("late-comer:activate"), 1);
  EXPECT_EQ(t.log.Count("late-comer:fixed"), 0);
  t.scene.RunFixedStep();
  EXPECT_EQ(t.log.Count("late-comer:first"), 1);
  EXPECT_EQ(t.log.Count("late-comer:fixed"), 1);
}

TEST(Hooks, ComponentAddedInOnActivateIsActivatedOnce) {
  // Sound holders add their sources while being activated.
  Log log;
  Scene scene("S");
  auto& holder = scene.CreateObject("Holder").AddComponent<Recorder>(log, "holder");
  // The source is added while activation is still walking this object, so it could be reached
  // twice, once by the add and once by the walk.
  holder.onActivate = [&](Recorder& r) { r.gameObject().AddComponent<Recorder>(log, "source"); };
  scene.Activate();
  EXPECT_EQ(log.Only("activate"), (Strings{"holder", "source"}));
}

TEST(Hooks, SetActiveHooksOnlyComponentsWhoseHierarchyStateChanges) {
  Tree t;
  t.scene.Activate();
  t.b.SetActive(false);
  // Drops the lines from the set-up, so B's own deactivate does not mix with those checked next.
  t.log.lines.clear();
  t.a.SetActive(false);  // B is already hidden: only A's own components change
  EXPECT_EQ(t.log.Only("deactivate"), (Strings{"a1", "a2"}));
  t.b.SetActive(true);  // still hidden by A
  EXPECT_TRUE(t.log.Only("activate").empty());
  EXPECT_FALSE(t.b.ActiveInHierarchy());
  t.a.SetActive(true);
  // B's own flag was set while A hid it; showing A is what finally activates b.
  EXPECT_EQ(t.log.Only("activate"), (Strings{"a1", "a2", "b"}));
}

TEST(Hooks, InactiveObjectsAndDisabledComponentsGetNoHooks) {
  Tree t;
  t.scene.Activate();
  t.b.SetActive(false);
  // GetComponent returns the first match, a1. Disabling it silences that component alone, so a2 on
  // the same object keeps its hooks.
  t.a.GetComponent<Recorder>()->enabled = false;
  t.log.lines.clear();
  t.scene.RunFixedStep();
  t.scene.RunFrame();
  EXPECT_EQ(t.log.Only("fixed"), (Strings{"a2", "c"}));
  EXPECT_EQ(t.log.Only("frame"), (Strings{"a2", "c"}));
}

TEST(Hooks, ObjectHiddenByAnEarlierHookInThePassIsSkipped) {
  Tree t;
  t.scene.Activate();
  // C comes after A in the pass, so hiding it from a1 takes effect before its turn.
  t.a.GetComponent<Recorder>()->onFixed = [&](Recorder&) { t.c.SetActive(false); };
  t.scene.RunFixedStep();
  EXPECT_EQ(t.log.Only("fixed"), (Strings{"a1", "a2", "b"}));
  EXPECT_EQ(t.log.Count("c:deactivate"), 1);
}

TEST(Hooks, InstantiateBuildsTheWholeTemplateBeforeAnyOnActivate) {
  Log log;
  Scene scene("S");
  scene.Activate();
  bool childSeenAtActivate = false;
  Template tmpl{"Popup", [&](GameObject& root) {
                  auto& r = root.AddComponent<Recorder>(log, "root");
                  // FindChild gives a pointer, so this records whether the child, created after
                  // this component, was already there when the hook ran.
                  r.onActivate = [&](Recorder& self) { childSeenAtActivate = self.gameObject().FindChild("Label"); };
                  root.CreateChild("Label").AddComponent<Recorder>(log, "label");
                  EXPECT_TRUE(log.lines.empty());  // activation is held while building
                }};
  GameObject& made = scene.Instantiate(tmpl, Vec3{4, 5, 0});
  EXPECT_EQ(log.Only("activate"), (Strings{"root", "label"}));
  EXPECT_TRUE(childSeenAtActivate);
  EXPECT_EQ(made.transform.WorldPosition(), (Vec3{4, 5, 0}));
  EXPECT_EQ(scene.Find("Label"), made.FindChild("Label"));
}

TEST(Hooks, TemplateThatHidesItsRootStaysHidden) {
  Log log;
  Scene scene("S");
  scene.Activate();
  Template tmpl{"Hidden", [&](GameObject& root) {
                  root.AddComponent<Recorder>(log, "root");
                  // Hidden while activation is still held, so the root has nothing to activate
                  // when the hold ends; its first activate comes from SetActive below.
                  root.SetActive(false);
                }};
  GameObject& made = scene.Instantiate(tmpl);
  EXPECT_FALSE(made.ActiveInHierarchy());
  EXPECT_TRUE(log.lines.empty());
  made.SetActive(true);
  EXPECT_EQ(log.Only("activate"), (Strings{"root"}));
}

TEST(Hooks, DestroyWaitsForTheEndOfThePass) {
  Tree t;
  t.scene.Activate();
  bool stillThere = false;
  t.a.GetComponent<Recorder>()->onFixed = [&](Recorder&) {
    t.scene.Destroy(t.c);
    t.scene.Destroy(*t.b.GetComponent<Recorder>());
    // Evaluated inside the hook, right after both Destroy calls: the root list and B's component
    // list must be untouched until the pass ends.
    stillThere = t.scene.Roots().size() == 2 && t.b.Components().size() == 1;
  };
  t.scene.RunFixedStep();
  EXPECT_TRUE(stillThere);
  EXPECT_EQ(t.log.Only("fixed"), (Strings{"a1", "a2"}));  // doomed ones get no more hooks
  EXPECT_EQ(t.log.Count("c:deactivate"), 1);
  EXPECT_EQ(t.log.Count("b:deactivate"), 1);
  ASSERT_EQ(t.scene.Roots().size(), 1u);
  EXPECT_TRUE(t.b.Components().empty());
  EXPECT_EQ(t.scene.Find("C"), nullptr);
}

TEST(Hooks, DestroyingAParentAndItsChildInOnePassIsSafe) {
  Tree t;
  t.scene.Activate();
  // C runs last and survives, so the hook does not destroy its own object. B is asked for twice
  // and also goes with its parent, yet b must log one deactivate; the expected order is that of
  // the tree, not of the calls.
  t.c.GetComponent<Recorder>()->onFixed = [&](Recorder&) {
    t.scene.Destroy(t.b);
    t.scene.Destroy(t.a);
    t.scene.Destroy(t.b);
  };
  t.scene.RunFixedStep();
  EXPECT_EQ(t.log.Only("deactivate"), (Strings{"a1", "a2", "b"}));
  ASSERT_EQ(t.scene.Roots().size(), 1u);
  EXPECT_EQ(t.scene.Roots()[0]->name, "C");
}

TEST(Hooks, FindWalksPathsAndIncludesInactiveObjects) {
  Tree t;
  GameObject& num = t.b.CreateChild("Num");
  t.b.SetActive(false);
  EXPECT_EQ(t.a.FindChild("B/Num"), &num);
  EXPECT_EQ(t.a.FindChild("B/Nope"), nullptr);
  // FindChild starts at direct children and needs the full path, whereas Find on the scene reaches
  // any depth. Find on an object is not limited to its subtree either: C finds B, which sits under
  // A.
  EXPECT_EQ(t.a.FindChild("Num"), nullptr);
  EXPECT_EQ(t.scene.Find("Num"), &num);
  EXPECT_EQ(t.c.Find("B"), &t.b);
}

TEST(Transform, WorldPositionAddsParentsAndScaleMultiplies) {
  Scene scene("S");
  GameObject& p = scene.CreateObject("P");
  GameObject& c = p.CreateChild("C");
  p.transform.localPosition = {10, 20, -1};
  p.transform.localScale = {2, 0.5f};
  c.transform.localPosition = {1, 2, 0};
  c.transform.localScale = {3, 4};
  // The child's offset is added without the parent's scale: 10 + 1 = 11, where scaling by 2 would
  // give 12.
  EXPECT_EQ(c.transform.WorldPosition(), (Vec3{11, 22, -1}));
  EXPECT_EQ(c.transform.WorldScale(), (Vec2{6, 2}));
  c.transform.SetWorldPosition({0, 0, 0});
  // Setting a world position subtracts the parent's: 0 - 10, 0 - 20 and 0 - (-1) = 1.
  EXPECT_EQ(c.transform.localPosition, (Vec3{-10, -20, 1}));
}

}  // namespace
