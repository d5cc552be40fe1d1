// What keeps making and destroying objects cheap: pooled memory, shared animation tables, the
// animator's sprite lookup, batched removal, and GUID keys that sort without their text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Recorder.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"

using namespace Engine;
using EngineTest::Log;
using EngineTest::Recorder;

namespace {

// Built by appending: GCC 12 warns falsely about "literal" + std::string at -O2.
std::string Named(const char* prefix, int i) {
  std::string s = prefix;
  s += std::to_string(i);
  return s;
}

const char* const XPM[] = {"8 8 1 1", ". c #000000", "........"};
const Image A{"a", XPM}, B{"b", XPM}, C{"c", XPM};

TEST(Pool, BlocksOfEverySizeStayApartWhileTheyAreReused) {
  std::mt19937 rng(7);
  struct Block {
    unsigned char* p;
    size_t size;
    unsigned char mark;
  };
  std::vector<Block> live;
  auto take = [&](size_t size) {
    auto* p = static_cast<unsigned char*>(PoolAllocate(size));
    const auto mark = static_cast<unsigned char>(live.size() * 31 + 1);
    std::memset(p, mark, size);
    live.push_back({p, size, mark});
  };
  auto intact = [&] {
    for (const Block& b : live)
      for (size_t i = 0; i < b.size; ++i)
        if (b.p[i] != b.mark) return false;
    return true;
  };
  // Sizes across the pooled range and past it, including the edges of a grain.
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 1500; ++i) take(std::uniform_int_distribution<size_t>(1, 1400)(rng));
    for (size_t s : {size_t{0}, size_t{15}, size_t{16}, size_t{17}, size_t{1024}, size_t{1025}}) take(s);
    ASSERT_TRUE(intact()) << "round " << round;
    std::shuffle(live.begin(), live.end(), rng);
    for (size_t i = 0; i < live.size() / 2; ++i) PoolFree(live[i].p, live[i].size);
    live.erase(live.begin(), live.begin() + static_cast<std::ptrdiff_t>(live.size() / 2));
    ASSERT_TRUE(intact()) << "round " << round;
  }
  for (const Block& b : live) PoolFree(b.p, b.size);
}

TEST(AnimationTable, SharedTableIsNotCopiedAndFillingOneAnimatorCopiesOnlyForIt) {
  static const AnimationTable::Map table = {{0, Animation{{&A}, 8, true}}, {1, Animation{{&B}, 8, true}}};
  Scene scene("S");
  GameObject& x = scene.CreateObject("X");
  GameObject& y = scene.CreateObject("Y");
  x.AddComponent<Sprite>();
  y.AddComponent<Sprite>();
  Animator& ax = x.AddComponent<Animator>();
  Animator& ay = y.AddComponent<Animator>();
  ax.states = AnimationTable::Share(table);
  ay.states = AnimationTable::Share(table);
  EXPECT_TRUE(ax.states.SharesWith(ay.states));
  EXPECT_EQ(&ax.states.Get(), &table);

  ay.states[1] = Animation{{&C}, 8, true};  // a change of its own
  EXPECT_FALSE(ax.states.SharesWith(ay.states));
  EXPECT_EQ(table.at(1).frames.front(), &B);
  EXPECT_EQ(ax.states.find(1)->second.frames.front(), &B);
  EXPECT_EQ(ay.states.find(1)->second.frames.front(), &C);
  EXPECT_EQ(ay.states.find(0)->second.frames.front(), &A);  // the rest came along

  scene.Activate();
  ax.SetInteger("StateType", 1);
  ay.SetInteger("StateType", 1);
  EXPECT_EQ(x.GetComponent<Sprite>()->image, &B);
  EXPECT_EQ(y.GetComponent<Sprite>()->image, &C);

  // Filled by hand from nothing, and assigned from a map: both private.
  Animator& az = scene.CreateObject("Z").AddComponent<Animator>();
  EXPECT_TRUE(az.states.empty());
  az.states[3] = Animation{{&A}, 8, true};
  az.states.erase(3);
  EXPECT_TRUE(az.states.empty());
  az.states = table;
  EXPECT_FALSE(az.states.SharesWith(ax.states));
  EXPECT_EQ(az.states.size(), 2u);
}

struct Speaking {
  virtual ~Speaking() = default;
  virtual int Word() const = 0;
};
struct Parrot : Component, Speaking {
  int Word() const override { return 7; }
};
struct FastAnimator : Animator {};

// The lookup finds exact types at once and remembers misses; derived types and interfaces must
// still be found, in component order, whatever was asked before.
TEST(GameObject, GetComponentFindsDerivedTypesAndInterfacesAfterMisses) {
  Scene scene("S");
  GameObject& a = scene.CreateObject("A");
  a.AddComponent<Sprite>();
  FastAnimator& fast = a.AddComponent<FastAnimator>();
  Animator& plain = a.AddComponent<Animator>();
  GameObject& b = scene.CreateObject("B");
  b.AddComponent<Sprite>();
  Parrot& parrot = b.AddComponent<Parrot>();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(a.GetComponent<Animator>(), &fast);  // the first one that is an Animator
    EXPECT_EQ(a.GetComponent<FastAnimator>(), &fast);
    EXPECT_EQ(b.GetComponent<Animator>(), nullptr);
    EXPECT_EQ(b.GetComponent<Speaking>(), static_cast<Speaking*>(&parrot));
    EXPECT_EQ(a.GetComponent<Speaking>(), nullptr);
    EXPECT_EQ(b.GetComponent<Parrot>(), &parrot);
    EXPECT_NE(b.GetComponent<Component>(), nullptr);
  }
  EXPECT_EQ(a.GetComponentsInChildren<Animator>(), (std::vector<Animator*>{&fast, &plain}));
}

TEST(Animator, DrawsOnTheSpriteThatIsThereNowAfterSpritesComeAndGo) {
  Scene scene("S");
  GameObject& o = scene.CreateObject("O");
  Sprite& first = o.AddComponent<Sprite>();
  Animator& anim = o.AddComponent<Animator>();
  anim.states[0] = Animation{{&A}, 8, true};
  anim.states[1] = Animation{{&B}, 8, true};
  anim.states[2] = Animation{{&C}, 8, true};
  scene.Activate();
  EXPECT_EQ(first.image, &A);
  scene.Destroy(first);
  anim.SetInteger("StateType", 1);  // no sprite: nothing to draw on, and no crash
  Sprite& second = o.AddComponent<Sprite>();
  anim.SetInteger("StateType", 2);
  EXPECT_EQ(second.image, &C);
}

TEST(Animator, FirstValueRestartsTheAnimationEvenWhenItIsTheDefault) {
  Scene scene("S");
  GameObject& o = scene.CreateObject("O");
  o.AddComponent<Sprite>();
  Animator& anim = o.AddComponent<Animator>();
  anim.states[0] = Animation{{&A, &B}, 2, true};
  scene.Activate();
  scene.RunFixedStep();
  scene.RunFixedStep();
  EXPECT_EQ(anim.StepInState(), 2);
  anim.SetInteger("StateType", 0);
  EXPECT_EQ(anim.StepInState(), 0);
  scene.RunFixedStep();
  anim.SetInteger("StateType", 0);  // the same value again: no restart
  EXPECT_EQ(anim.StepInState(), 1);
  anim.SetInteger("Speed", 3);  // other names live beside it
  EXPECT_EQ(anim.GetInteger("Speed"), 3);
  EXPECT_EQ(anim.GetInteger("StateType"), 0);
}

// Many roots destroyed in one pass leave together: the rest keep their order, the destroyed
// ones are deactivated and destroyed in the order they were asked for.
TEST(Scene, ObjectsDestroyedInOnePassLeaveInRequestOrderAndTheRestKeepTheirs) {
  Log log;
  Scene scene("S");
  std::vector<GameObject*> objects;
  for (int i = 0; i < 12; ++i) {
    GameObject& o = scene.CreateObject(Named("O", i));
    o.AddComponent<Recorder>(log, std::to_string(i));
    o.CreateChild("Kid").AddComponent<Recorder>(log, Named("kid", i));
    objects.push_back(&o);
  }
  scene.Activate();
  log.lines.clear();
  const std::vector<int> doomed = {9, 2, 3, 11, 0, 7};
  scene.RunAsPass([&] {
    for (int i : doomed) scene.Destroy(*objects[static_cast<size_t>(i)]);
    EXPECT_EQ(scene.Roots().size(), 12u);  // not in the middle of a pass
  });
  std::vector<std::string> left;
  for (auto& r : scene.Roots()) left.push_back(r->name);
  EXPECT_EQ(left, (std::vector<std::string>{"O1", "O4", "O5", "O6", "O8", "O10"}));
  EXPECT_EQ(log.Only("deactivate"),
            (std::vector<std::string>{"9", "kid9", "2", "kid2", "3", "kid3", "11", "kid11", "0", "kid0", "7", "kid7"}));
  // And one at a time outside a pass, from the back and the front.
  scene.Destroy(*scene.Roots().back());
  scene.Destroy(*scene.Roots().front());
  left.clear();
  for (auto& r : scene.Roots()) left.push_back(r->name);
  EXPECT_EQ(left, (std::vector<std::string>{"O4", "O5", "O6", "O8"}));
}

TEST(Scene, ChildrenOfDifferentParentsDestroyedTogetherLeaveOnlyThemselves) {
  Scene scene("S");
  GameObject& p = scene.CreateObject("P");
  GameObject& q = scene.CreateObject("Q");
  for (int i = 0; i < 4; ++i) {
    p.CreateChild(Named("p", i));
    q.CreateChild(Named("q", i));
  }
  scene.Activate();
  scene.RunAsPass([&] {
    scene.Destroy(*q.Children()[1]);
    scene.Destroy(*p.Children()[3]);
    scene.Destroy(*q.Children()[2]);
    scene.Destroy(*p.Children()[0]);
  });
  auto names = [](const GameObject& o) {
    std::string s;
    for (auto& c : o.Children()) s += c->name + " ";
    return s;
  };
  EXPECT_EQ(names(p), "p1 p2 ");
  EXPECT_EQ(names(q), "q0 q3 ");
}

TEST(Guid, ValuesOrderAsTheirTextsAndSeededGuidsStayTheSame) {
  Random::SeedProcess(42);
  // The first GUIDs of seed 42, as every earlier build made them: seeded runs stay reproducible.
  EXPECT_EQ(Guid::NewGuid(), "7be6ed69-f99d-48f9-a951-c54ccda8c978");
  EXPECT_EQ(Guid::NewValue().ToString(), "b7169666-8674-42f5-aae2-3f61c8a2e531");
  Random::UnseedProcess();

  std::vector<Guid> values;
  for (int i = 0; i < 500; ++i) values.push_back(Guid::NewValue());
  values.push_back(Guid{0x00000000ffffffffull, 0});
  values.push_back(Guid{0x0000000100000000ull, 0});
  values.push_back(Guid{1, 0xffffffffffffffffull});
  values.push_back(Guid{2, 0});
  for (size_t i = 0; i + 1 < values.size(); ++i)
    for (size_t j = i + 1; j < values.size(); j += 37) {
      const std::string a = values[i].ToString(), b = values[j].ToString();
      EXPECT_EQ(values[i] < values[j], a < b) << a << " " << b;
      EXPECT_EQ(values[j] < values[i], b < a) << a << " " << b;
    }
}

}  // namespace
