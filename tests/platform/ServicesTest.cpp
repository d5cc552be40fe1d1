/*
 * Each test drives one platform service through its public calls and checks the result at its
 * boundaries: random seeding, key names and input edges, sprite animation, image headers, HTTP
 * requests, tracing and audio. Several of these services keep process-wide state, such as the
 * random seed, the input state, the current HTTP client and the trace sink. Tests that change such
 * state put it back before they end, so that they can run in any order. Time moves only when a
 * test calls a step, a frame or a pump, which makes exact step counts checkable.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/HttpClient.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Time.h"

using namespace Engine;

namespace {

// A process seed must replay the whole series of draws, not just the first one. Both passes
// therefore draw in the same order, a GUID and then a default seed. Drawing them the other way
// round in the second pass would compare different positions in the sequence.
TEST(Guid, StandardVersion4FormAndDeterministicWhenSeeded) {
  // The fixed 4 opening the third group is the UUID version, and the 8, 9, a or b opening the
  // fourth is the variant. Both must survive the random fill.
  const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string g = Guid::NewGuid();
    EXPECT_TRUE(std::regex_match(g, form)) << g;
    seen.insert(g);
  }
  EXPECT_EQ(seen.size(), 200u);

  Random::SeedProcess(42);
  std::string first = Guid::NewGuid();
  uint64_t seed = Random::NextDefaultSeed();
  Random::SeedProcess(42);
  EXPECT_EQ(Guid::NewGuid(), first);
  EXPECT_EQ(Random::NextDefaultSeed(), seed);
  Random::SeedProcess(43);
  EXPECT_NE(Guid::NewGuid(), first);
  // Leaving the process seeded would make later tests draw repeatable values without asking for
  // them.
  Random::UnseedProcess();
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
  Random::SeedProcess(7);
  Random a;
  Random::SeedProcess(7);
  Random b;
  // Both generators took their seed when they were constructed, so ending the process seeding here
  // does not disturb the draws compared below.
  Random::UnseedProcess();
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextU64(), b.NextU64());

  Random r(1);
  std::set<int> values;
  for (int i = 0; i < 1000; ++i) {
    int v = r.Range(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 3);
    values.insert(v);
  }
  // The upper bound is exclusive, so Range(-3, 3) has six possible results, -3 to 2. With 1000
  // draws, missing one of them by chance is practically impossible.
  EXPECT_EQ(values.size(), 6u);
  // Empty ranges give a defined result instead of failing: a zero or negative limit yields 0, and
  // equal bounds yield the lower bound.
  EXPECT_EQ(r.Next(0), 0);
  EXPECT_EQ(r.Next(-5), 0);
  EXPECT_EQ(r.Range(4, 4), 4);
}

// Matching ignores case but not spacing: "left shift" is found while "LeftShift" is not. Names
// outside the supported set, including the empty one, map to Key::Unknown.
TEST(Input, KeyFromNameTakesSdlNamesInAnyCase) {
  struct Case {
    const char* name;
    Key key;
  } cases[] = {
      {"Left", Key::Left},       {"right", Key::Right},  {"UP", Key::Up},           {"Down", Key::Down},
      {"a", Key::A},             {"Z", Key::Z},          {"0", Key::Digit0},        {"9", Key::Digit9},
      {"space", Key::Space},     {"Escape", Key::Escape}, {"Return", Key::Return},  {"left shift", Key::LeftShift},
      {"Right Shift", Key::RightShift}, {"Backspace", Key::Backspace}, {"tab", Key::Tab}, {"F11", Key::F11},
      {"", Key::Unknown},        {"LeftShift", Key::Unknown}, {"F12", Key::Unknown}, {"AA", Key::Unknown},
  };
  for (auto& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << '"' << c.name << '"';
  EXPECT_STREQ(KeyName(Key::LeftShift), "Left Shift");
}

// Input::State() is one shared object, so whatever is pressed here must be released again before
// the test ends.
TEST(Input, ButtonsAxesAndReleaseAll) {
  Input& in = Input::State();
  in.SetButton(13, true);
  in.SetButton(14, true);  // no such button: ignored
  in.SetAxis("Horizontal", -1);
  EXPECT_TRUE(Input::GetButtonDown(13));
  EXPECT_FALSE(Input::GetButton(14));
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
  EXPECT_EQ(Input::GetAxis("Nonexistent"), 0);
  // The new frame ends the "went down" edge of button 13. Releasing after it places the "went up"
  // edge in the current frame, where GetButtonUp can see it.
  in.BeginFrame();
  in.ReleaseAll();
  EXPECT_FALSE(Input::GetButton(13));
  EXPECT_TRUE(Input::GetButtonUp(13));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  // One more frame clears the release edge, which would otherwise still be visible to the next
  // user of the shared state.
  in.BeginFrame();
}

// The three pictures have the same content on purpose. The animator tests compare image addresses,
// so only the identity of I0, I1 and I2 matters.
const char* const F0[] = {"8 6 1 1", ". c #000000", "........"};
const char* const F1[] = {"8 6 1 1", ". c #000000", "........"};
const char* const F2[] = {"8 6 1 1", ". c #000000", "........"};
const Image I0{"f0", F0}, I1{"f1", F1}, I2{"f2", F2};

// Member order matters: the object lives in the scene, and both components live on the object, so
// each reference is bound after the thing it depends on.
struct AnimatorFixture : ::testing::Test {
  Scene scene{"S"};
  GameObject& o = scene.CreateObject("Dibo");
  Sprite& sprite = o.AddComponent<Sprite>();
  Animator& anim = o.AddComponent<Animator>();
  AnimatorFixture() {
    // The number after the frame list is how many fixed steps each frame lasts, and the flag says
    // whether the animation loops. State 0 changes image every 2 steps and wraps, state 1 changes
    // after 3 steps and holds its last image, and state 2 has no images at all.
    anim.states[0] = Animation{{&I0, &I1}, 2, true};
    anim.states[1] = Animation{{&I1, &I2}, 3, false};
    anim.states[2] = Animation{{}, 8, true};
    // Activation comes after the states are filled in, because it already shows the first frame of
    // state 0.
    scene.Activate();
  }
  // Samples the sprite after each step, so the first entry is the image after one step, not the
  // one shown before it.
  std::vector<const Image*> Run(int steps) {
    std::vector<const Image*> seen;
    for (int i = 0; i < steps; ++i) {
      scene.RunFixedStep();
      seen.push_back(sprite.image);
    }
    return seen;
  }
};

TEST_F(AnimatorFixture, LoopsOrHoldsAndRestartsWhenTheValueChanges) {
  EXPECT_EQ(sprite.image, &I0);  // applied on activation
  // With 2 steps per frame, the image index is step / 2 modulo 2: steps 1 to 5 give 0, 1, 1, 0, 0.
  EXPECT_EQ(Run(5), (std::vector<const Image*>{&I0, &I1, &I1, &I0, &I0}));
  anim.SetInteger("StateType", 1);
  EXPECT_EQ(sprite.image, &I1);  // at once, from frame 0
  // The count restarts with the new state. Steps 1 and 2 are still in the first frame, step 3
  // enters the second, and from step 6 on the index stays at the last frame because this state
  // does not loop.
  EXPECT_EQ(Run(8), (std::vector<const Image*>{&I1, &I1, &I2, &I2, &I2, &I2, &I2, &I2}));
  anim.SetInteger("StateType", 1);  // same value: no restart
  EXPECT_EQ(sprite.image, &I2);
  anim.SetInteger("StateType", 2);
  EXPECT_EQ(sprite.image, nullptr);
  // A value without a matching state clears the sprite just as an empty animation does, yet the
  // value itself is stored and can be read back.
  anim.SetInteger("StateType", 9);
  EXPECT_EQ(sprite.image, nullptr);
  EXPECT_EQ(anim.GetInteger("StateType"), 9);
  EXPECT_EQ(anim.GetInteger("Other"), 0);
}

// Setting a value while the animator is disabled must not touch the sprite. The change is not
// lost: the first step after enabling applies state 2, whose empty frame list clears the image.
TEST_F(AnimatorFixture, DisabledAnimatorFreezesTheSprite) {
  Run(2);
  ASSERT_EQ(sprite.image, &I1);
  anim.enabled = false;
  anim.SetInteger("StateType", 2);
  Run(4);
  EXPECT_EQ(sprite.image, &I1);
  anim.enabled = true;
  Run(1);
  EXPECT_EQ(sprite.image, nullptr);
}

// An XPM header holds width, height, colour count and characters per pixel, so "24 16 2 1" gives
// 24 by 16. The size is available even though this array has no pixel rows.
TEST(Image, SizeComesFromTheXpmHeader) {
  const char* const xpm[] = {"24 16 2 1", ". c #000000", "# c #ffffff"};
  Image img{"x", xpm};
  EXPECT_EQ(img.Width(), 24);
  EXPECT_EQ(img.Height(), 16);
  Image none{"none", nullptr};
  EXPECT_EQ(none.Width(), 0);
}

// Without an installed client the request comes back already finished, so a caller that waits for
// isDone cannot hang. It counts as a network error and not an HTTP error, because no server ever
// answered.
TEST(Http, DefaultClientFailsAsANetworkError) {
  auto r = HttpClient::Get("https://records.example/Prod/queryAll?Level=1");
  EXPECT_TRUE(r->isDone);
  EXPECT_TRUE(r->isNetworkError);
  EXPECT_FALSE(r->isHttpError);
  EXPECT_EQ(r->error, "no network client");
}

TEST(Http, FakeClientRecordsRequestsAndAnswersAfterItsPumps) {
  FakeHttpClient fake;
  // An answer lists status, body, network failure flag, error text and the number of pumps before
  // delivery. Zero pumps finishes the request inside the send call.
  fake.handler = [](const HttpRequest& r) {
    if (r.url.find("fail") != std::string::npos) return FakeHttpClient::Answer{500, "{\"error\":\"x\"}", false, "", 0};
    return FakeHttpClient::Answer{200, "{\"result\":true}", false, "", 2};
  };
  HttpClient::SetCurrent(&fake);
  auto ok = HttpClient::Put("http://h/Prod/putClear", "{\"Level\":1}");
  auto bad = HttpClient::Get("http://h/fail");
  // The client is uninstalled before the first ASSERT, which may leave the function early and
  // would otherwise keep a pointer to a destroyed local. The pending request still belongs to the
  // fake and completes through its pumps.
  HttpClient::SetCurrent(nullptr);
  ASSERT_EQ(fake.sent.size(), 2u);
  EXPECT_EQ(fake.sent[0].method, HttpRequest::Method::Put);
  EXPECT_EQ(fake.sent[0].body, "{\"Level\":1}");
  EXPECT_TRUE(bad->isDone);
  EXPECT_TRUE(bad->isHttpError);
  EXPECT_EQ(bad->error, "HTTP 500");
  EXPECT_EQ(bad->text, "{\"error\":\"x\"}");
  fake.Pump();
  EXPECT_FALSE(ok->isDone);
  fake.Pump();
  EXPECT_TRUE(ok->isDone);
  EXPECT_FALSE(ok->isHttpError || ok->isNetworkError);
  EXPECT_EQ(ok->responseCode, 200);
  EXPECT_EQ(ok->text, "{\"result\":true}");
}

// The HTTP error range starts at 400, so 399 still passes. A network failure keeps the transport's
// own text and leaves the HTTP flag unset, although its status of 0 is no success code either.
TEST(Http, CompleteRequestSetsTheFlags) {
  struct Case {
    long status;
    bool network;
    std::string error;
    bool httpError;
    std::string expectError;
  } cases[] = {
      {200, false, "", false, ""},
      {399, false, "", false, ""},
      {400, false, "", true, "HTTP 400"},
      {503, false, "", true, "HTTP 503"},
      {0, true, "Timeout was reached", false, "Timeout was reached"},
  };
  for (auto& c : cases) {
    HttpRequest r;
    CompleteRequest(r, c.status, "body", c.network, c.error);
    EXPECT_TRUE(r.isDone);
    EXPECT_EQ(r.isHttpError, c.httpError) << c.status;
    EXPECT_EQ(r.isNetworkError, c.network) << c.status;
    EXPECT_EQ(r.error, c.expectError) << c.status;
  }
}

TEST(Application, TraceWritesOneEscapedJsonObjectPerLine) {
  std::vector<std::string> lines;
  Application::EnableTrace([&](std::string_view l) { lines.emplace_back(l); });
  Time::Reset();
  Time::CountFixedStep();
  Application::Trace("scene", "Menu");
  // The third argument is JSON text added as it stands after the name, whereas the name is
  // escaped. In the raw literal expected below, \" and \n are therefore two characters each.
  Application::Trace("sound", "say \"hi\"\n", "\"index\":67");
  // Switching the trace off also drops the callback, which holds a reference to the local vector.
  Application::EnableTrace(nullptr);
  Application::Trace("scene", "ignored");
  EXPECT_EQ(lines, (std::vector<std::string>{R"({"step":1,"event":"scene","name":"Menu"})",
                                             R"({"step":1,"event":"sound","name":"say \"hi\"\n","index":67})"}));
  EXPECT_FALSE(Application::Version().empty());
}

TEST(Audio, SourcePlaysThroughTheRuntimeAtItsGroupsVolumeAndStopsWithItsObject) {
  RecordingAudioDevice device;
  // The device is declared before the runtime that points to it, so it is destroyed after it.
  Runtime rt(Runtime::Services{nullptr, nullptr, &device});
  AudioClip clip{"Decide", 22050, {}};
  MixerGroup effects{"Effects", 0.5f};
  rt.Scenes().Register("S", [&](Scene& s) {
    GameObject& o = s.CreateObject("Sound");
    auto& a = o.AddComponent<AudioSource>();
    a.clip = &clip;
    a.mixerGroup = &effects;
    a.volume = 0.8f;
    auto& b = o.AddComponent<AudioSource>();
    b.clip = &clip;
    b.loop = true;
  });
  rt.Scenes().Load("S");
  GameObject& o = *rt.Scenes().Active()->Find("Sound");
  auto* a = o.GetComponentsInChildren<AudioSource>()[0];
  auto* b = o.GetComponentsInChildren<AudioSource>()[1];
  a->Play();
  b->Play();
  ASSERT_EQ(device.events.size(), 2u);
  EXPECT_NE(device.events[0].voice, device.events[1].voice);
  // The voice gets the source volume times the group volume: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(device.VolumeOf(device.events[0].voice), 0.4f);
  EXPECT_TRUE(device.events[1].loop);
  EXPECT_TRUE(b->IsPlaying());
  // Hiding the object must stop both sources, the looping one too, which would otherwise have no
  // end of its own.
  o.SetActive(false);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_FALSE(b->IsPlaying());
  EXPECT_EQ(device.Played(), (std::vector<std::string>{"Decide", "Decide"}));
  EXPECT_EQ(device.events.size(), 4u);  // two stops
}

// No runtime exists in this test, so there is no device to play on. Play must tolerate that and
// leave the source stopped.
TEST(Audio, SourceWithoutARuntimeDoesNothing) {
  Scene scene("S");
  auto& a = scene.CreateObject("Sound").AddComponent<AudioSource>();
  AudioClip clip{"Decide", 22050, {}};
  a.clip = &clip;
  a.Play();
  EXPECT_FALSE(a.IsPlaying());
}

}  // namespace
