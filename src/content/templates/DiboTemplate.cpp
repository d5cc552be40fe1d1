/*
 * Assembles Dibo's object tree and hands it out as one shared template. Build works on an empty
 * root: it adds the controller and the clip list, then children for the body, arrows, bubble,
 * alert, recovery sparkle and spark flashes, and points the controller at the animator and sprites
 * that have no other link to it here. The animation tables are function-local statics, so their
 * images are first asked for when a Dibo is built, not when the program loads.
 */
#include "content/templates/DiboTemplate.h"

#include <map>
#include <string>

#include "character/AudioName.h"
#include "character/DiboController.h"
#include "character/CharacterConstants.h"
#include "content/Sounds.h"
#include "content/Sprites.h"
#include "core/GameDefine.h"
#include "platform/Animator.h"
#include "platform/Sprite.h"
#include "presentation/AudioHolderComponent.h"

namespace Content {

namespace {

using Script::Dibo::DiboController;
using Script::Dibo::SpecificDefine;

// Above the board (tiles use 0-2): the spark flashes sit on the neighbouring tiles, under Dibo.
constexpr int ORDER_SPARK = 9;
constexpr int ORDER_BODY = 10;
constexpr int ORDER_ARROW = 11;
constexpr int ORDER_BUBBLE = 12;
constexpr int ORDER_BUBBLE_NUM = 13;
constexpr int ORDER_RECOVER = 14;

constexpr float TILE = static_cast<float>(Script::GameDefine::SPRITE_WIDTH);
constexpr float HALF_TILE = TILE / 2;
constexpr float ARROW_HALF = 4;                         // arrows are 8 x 8
// With 24-unit tiles this is 12 + 4 = 16, so an arrow centred there spans 12 to 20 and its inner
// edge touches the tile's edge.
constexpr float ARROW_OFFSET = HALF_TILE + ARROW_HALF;  // just outside the tile edge

constexpr const char* OBJECT_NAME_RECOVER = "Recover";
constexpr const char* OBJECT_NAME_SPARK = "Spark";

// Clip names in AudioName order.
constexpr const char* CLIP_NAMES[] = {"dig", "set_ng", "unset_ng", "dibo_recover", "fall", "hungry", "spark", "move"};
// Stops the build when a clip is added or dropped without the enumeration following. It checks the
// length only: two swapped names still compile and would play each other's sound.
static_assert(sizeof(CLIP_NAMES) / sizeof(CLIP_NAMES[0]) == static_cast<size_t>(Script::Dibo::AudioName::Move) + 1);

// One direction of movement, fed to two objects at the same spot. `dx` and `dy` are signs, scaled
// by ARROW_OFFSET in Build, with positive y pointing up.
struct Arrow {
  const char* activeName;  // object feeding the active arrow
  const char* selectName;  // object feeding the select arrow
  const char* sprite;
  float dx, dy;
};

const Arrow ARROWS[] = {
    {SpecificDefine::OBJECT_NAME_ARROW_LEFT, SpecificDefine::OBJECT_NAME_ARROW_LEFT_ACTIVE, "left", -1, 0},
    {SpecificDefine::OBJECT_NAME_ARROW_LEFT_DOWN, SpecificDefine::OBJECT_NAME_ARROW_LEFT_DOWN_ACTIVE, "left_down", -1,
     -1},
    {SpecificDefine::OBJECT_NAME_ARROW_LEFT_UP, SpecificDefine::OBJECT_NAME_ARROW_LEFT_UP_ACTIVE, "left_up", -1, 1},
    {SpecificDefine::OBJECT_NAME_ARROW_RIGHT, SpecificDefine::OBJECT_NAME_ARROW_RIGHT_ACTIVE, "right", 1, 0},
    {SpecificDefine::OBJECT_NAME_ARROW_RIGHT_DOWN, SpecificDefine::OBJECT_NAME_ARROW_RIGHT_DOWN_ACTIVE, "right_down", 1,
     -1},
    {SpecificDefine::OBJECT_NAME_ARROW_RIGHT_UP, SpecificDefine::OBJECT_NAME_ARROW_RIGHT_UP_ACTIVE, "right_up", 1, 1},
    {SpecificDefine::OBJECT_NAME_ARROW_DOWN, SpecificDefine::OBJECT_NAME_ARROW_DOWN_ACTIVE, "down", 0, -1},
    {SpecificDefine::OBJECT_NAME_ARROW_UP, SpecificDefine::OBJECT_NAME_ARROW_UP_ACTIVE, "up", 0, 1},
};

// Neighbour offsets in tiles, in the order the spark sprites must have.
struct Offset {
  float dx, dy;
};
// Row by row from the top, leaving out the centre. The index becomes both the child's number and
// its place in sparkSpriteList: entry 4 is {1, 0}, so "Spark4" sits at (24, 0), on the right-hand
// neighbour.
constexpr Offset SPARK_OFFSETS[] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};

using States = std::map<int, Engine::Animation>;

const Engine::Image* Img(const std::string& name) {
  return SpriteImage(name);
}

// Numbers the frames from 0 after the prefix: "dibo/wait_" with a count of 2 takes "dibo/wait_0"
// and "dibo/wait_1". One pass lasts count x stepsPerFrame steps.
Engine::Animation Frames(const std::string& prefix, int count, int stepsPerFrame, bool loop) {
  Engine::Animation a;
  for (int i = 0; i < count; ++i) a.frames.push_back(Img(prefix + std::to_string(i)));
  a.stepsPerFrame = stepsPerFrame;
  a.loop = loop;
  return a;
}

// Falling and hunger last 41 steps: their poses play through and then hold on the last one.
const States& BodyStates() {
  // The keys are StateType values. Falling (4 x 9) and hunger (3 x 12) both play for 36 steps,
  // which leaves the last pose held for the remaining 5 of the 41.
  static const States states = {
      {0, Frames("dibo/wait_", 2, 30, true)},
      {5, Frames("dibo/fall_", 4, 9, false)},
      {7, Frames("dibo/hungry_", 3, 12, false)},
      {8, Frames("dibo/spark_", 2, 5, true)},
  };
  return states;
}

const States& SpeechNumStates() {
  static const States states = [] {
    States s;
    // The key is the number shown, so the state can be set straight from a count of 0 to 8.
    for (int n = 0; n <= 8; ++n) s[n] = Engine::Animation{{Img("dibo/speech_num/" + std::to_string(n))}, 8, true};
    return s;
  }();
  return states;
}

// 0 draws nothing; 1 sparkles once and then draws nothing again (a null last frame).
const States& RecoverStates() {
  static const States states = [] {
    // Three frames of 6 steps make 18 steps of sparkle. As it does not loop, it rests on the null
    // frame, so the sparkle vanishes even while the state stays Recovering.
    Engine::Animation sparkle = Frames("dibo/recover_", 3, 6, false);
    sparkle.frames.push_back(nullptr);
    return States{{static_cast<int>(DiboController::RecoverAnimatorStateType::None), Engine::Animation{}},
                  {static_cast<int>(DiboController::RecoverAnimatorStateType::Recovering), sparkle}};
  }();
  return states;
}

const States& SparkStates() {
  static const States states = {{0, Frames("effect/spark_", 2, 4, true)}};
  return states;
}

// Hands back the new sprite so that callers can switch it off or keep its address.
Engine::Sprite& AddSprite(Engine::GameObject& object, const Engine::Image* image, int order) {
  return object.AddComponent<Engine::Sprite>(image, order);
}

void Build(Engine::GameObject& root) {
  auto& controller = root.AddComponent<DiboController>();
  auto& ahc = root.AddComponent<Script::Common::AudioHolderComponent>();
  for (const char* clip : CLIP_NAMES) {
    // Clip and mixer group are pushed together so that both lists stay the same length and share
    // the AudioName index.
    ahc.audioClips.push_back(SoundClip(clip));
    ahc.audioMixerGroups.push_back(EffectsGroup());
  }

  auto& body = root.CreateChild(SpecificDefine::OBJECT_NAME_SPRITE);
  AddSprite(body, Img("dibo/wait_0"), ORDER_BODY);
  body.AddComponent<Engine::Animator>().states = BodyStates();

  for (const Arrow& a : ARROWS) {
    const Engine::Vec3 at{a.dx * ARROW_OFFSET, a.dy * ARROW_OFFSET, 0};
    const std::string sprite = std::string("dibo/arrow/") + a.sprite;
    auto& active = root.CreateChild(a.activeName);
    active.transform.localPosition = at;
    // Only the sprites are switched off here; the arrow objects stay active, unlike the bubble and
    // the alert, which are deactivated whole.
    AddSprite(active, Img(sprite), ORDER_ARROW).enabled = false;
    auto& select = root.CreateChild(a.selectName);
    select.transform.localPosition = at;
    AddSprite(select, Img(sprite + "_select"), ORDER_ARROW).enabled = false;
  }

  // Above-right of Dibo, clear of its face; the number sits inside the bubble.
  auto& speech = root.CreateChild(SpecificDefine::OBJECT_NAME_SPEECH);
  speech.transform.localPosition = Engine::Vec3{HALF_TILE + 5, HALF_TILE + 7, 0};
  AddSprite(speech, Img("dibo/speech"), ORDER_BUBBLE);
  // A child of the bubble rather than of the root, so it follows the bubble's position and is
  // hidden along with it.
  auto& num = speech.CreateChild(SpecificDefine::OBJECT_NAME_SPEECH_NUM);
  AddSprite(num, Img("dibo/speech_num/0"), ORDER_BUBBLE_NUM);
  num.AddComponent<Engine::Animator>().states = SpeechNumStates();
  speech.SetActive(false);

  // Over the head, between the up and left-up arrows.
  auto& alert = root.CreateChild(SpecificDefine::OBJECT_NAME_DSV_ALERT);
  // The up arrow spans x from -4 to 4 and the left-up arrow from -20 to -12, so -8 is the middle
  // of the 8-unit gap between them.
  alert.transform.localPosition = Engine::Vec3{-8, HALF_TILE + ARROW_HALF, 0};
  AddSprite(alert, Img("dibo/dsv_alert"), ORDER_ARROW);
  alert.SetActive(false);  // the first step shows it if the stamina is low

  auto& recover = root.CreateChild(OBJECT_NAME_RECOVER);
  // Starts without an image, since nothing is drawn until the animator enters Recovering.
  AddSprite(recover, nullptr, ORDER_RECOVER);
  auto& recoverAnimator = recover.AddComponent<Engine::Animator>();
  recoverAnimator.states = RecoverStates();
  controller.recoverAnimator = &recoverAnimator;

  for (size_t i = 0; i < sizeof(SPARK_OFFSETS) / sizeof(SPARK_OFFSETS[0]); ++i) {
    auto& spark = root.CreateChild(OBJECT_NAME_SPARK + std::to_string(i));
    spark.transform.localPosition = Engine::Vec3{SPARK_OFFSETS[i].dx * TILE, SPARK_OFFSETS[i].dy * TILE, 0};
    auto& sprite = AddSprite(spark, Img("effect/spark_0"), ORDER_SPARK);
    sprite.enabled = false;
    spark.AddComponent<Engine::Animator>().states = SparkStates();
    // Appended in SPARK_OFFSETS order; the list position is what tells the controller's entries
    // apart by tile.
    controller.sparkSpriteList.push_back(&sprite);
  }
}

}  // namespace

// Creating the template only stores Build; each call returns the same object, so its address can
// be kept.
const Engine::Template& DiboTemplate() {
  static const Engine::Template t{"Dibo", Build};
  return t;
}

}  // namespace Content
