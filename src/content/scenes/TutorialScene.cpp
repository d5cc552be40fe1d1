// "Tutorial": the entry name, then six pages that teach in pictures and few words: digging and
// numbers, Ng marks, sparks, stamina and recovery items, the stairs, and the controls.
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/Sounds.h"
#include "content/scenes/LayoutKit.h"
#include "presentation/AudioHolderComponent.h"
#include "scenes/TutorialSceneController.h"

namespace Content {

namespace {

using namespace LayoutKit;
using Script::TutorialScene::TutorialSceneController;
using B = TutorialSceneController::ButtonName;

constexpr float MID_X = 0.5f;
// Tile multiplies its column and row by this, so the pictures below are written in cells and not
// in pixels.
constexpr float TILE = 24;
constexpr float PICTURE_Y = 46;
constexpr float TEXT_Y = -24;
// The controls page lists five buttons and keeps one line of text under them.
constexpr float CONTROLS_TEXT_Y = -56;
// The layers rise from tile to number or item, then Dibo, then arrows and sparks. All lie above
// the page's sheet, which is drawn from ORDER_CONTENT.
constexpr int ORDER_TILE = ORDER_CONTENT + 2;
constexpr int ORDER_ON_TILE = ORDER_CONTENT + 3;
constexpr int ORDER_DIBO = ORDER_CONTENT + 4;
constexpr int ORDER_MARK = ORDER_CONTENT + 5;

// Rows count upwards and fractions are allowed: column -1.5, row 0.5 gives x -36, y 12. A number
// is drawn for counts above 0 only, so 0 and the default -1 look the same.
GameObject& Tile(GameObject& parent, float column, float row, const std::string& mark, int count = -1) {
  GameObject& tile = Child(parent, "Tile", Vec3{column * TILE, row * TILE, 0});
  Picture(tile, "tile/grassland/" + mark, ORDER_TILE);
  if (count > 0) Picture(Child(tile, "Num", Vec3{}), "tile/num/" + std::to_string(count), ORDER_ON_TILE);
  return tile;
}

// Placed at the parent's origin. The parent need not be a tile; the name page uses a bare child
// object.
GameObject& Dibo(GameObject& tile, const std::string& pose = "dibo/wait_0") {
  GameObject& dibo = Child(tile, "Dibo", Vec3{});
  Picture(dibo, pose, ORDER_DIBO);
  return dibo;
}

// One layer above the marks, so the hand is never hidden by an arrow or a spark.
void Hand(GameObject& parent, Vec3 at) {
  Picture(Child(parent, "Hand", at), "tutorial/hand", ORDER_MARK + 1);
}

// A page: a framed sheet with its number and title, a picture area and a few lines of text, and
// the button that goes on. Returns the picture area (centred at PICTURE_Y).
GameObject& Page(GameObject& ui, TutorialSceneController& controller, Engine::GameObject*& field, int index,
                 const std::string& title, const std::string& lines, const std::string& buttonText,
                 float textY = TEXT_Y) {
  // The index counts from 0, while the page number shown is index + 1, so index 5 reads "6/6".
  GameObject& page = Child(ui, "Description" + std::to_string(index), Vec3{});
  GameObject& sheet = Child(page, "Sheet", Vec3{MID_X, 8, 0});
  Panel(sheet, 128, 200, ORDER_CONTENT);
  Text(Child(page, "Number", Vec3{58, 98, 0}), std::to_string(index + 1) + "/6", Engine::TextAlign::Right, MIST,
       ORDER_CONTENT + 2);
  Text(Child(page, "Title", Vec3{0, 98, 0}), title, Engine::TextAlign::Center, GOLD, ORDER_CONTENT + 2);
  // With no text given, no label is made at all.
  if (!lines.empty()) {
    auto& text =
        Text(Child(page, "Text", Vec3{0, textY, 0}), lines, Engine::TextAlign::Center, BONE, ORDER_CONTENT + 2);
    // A little narrower than the 128 wide sheet, so long lines break before its border.
    text.wrapWidth = 120;
  }
  auto press = [&controller](int v) { controller.OnTouchButton(v); };
  // The touch value is Description0Decide + index, so the six page values in ButtonName must
  // follow each other without a gap. The last page, index 5, gets its own colour and icon because
  // it leaves the tutorial pages.
  FramedButton(page, "Next", buttonText, Vec3{MID_X, -106, 0}, 80, index == 5 ? LEAF : SEA, ORDER_BUTTON, press,
               static_cast<int>(B::Description0Decide) + index, index == 5 ? "ui/icon/play" : "ui/icon/next");
  // Each page starts hidden, and all of them share one position, so two active pages would be
  // drawn over each other.
  page.SetActive(false);
  // The field is a reference to one of the controller's pointers, so this assignment gives the
  // controller its page.
  field = &page;
  return Child(page, "Picture", Vec3{0, PICTURE_Y, 0});
}

void PictureDig(GameObject& p) {
  // Dibo has dug up from the bottom row; the numbers count the mines next to each dug tile.
  const char* marks[3][5] = {{"none", "none", "none", "none", "none"},
                             {"none", "dug", "dug", "dug", "none"},
                             {"none", "dug", "dug", "dug", "none"}};
  // Undug tiles hold -1 and dug tiles with no mine beside them hold 0. Tile draws no number for
  // either, so the difference serves the reader of the table.
  const int counts[3][5] = {{-1, -1, -1, -1, -1}, {-1, 1, 0, 2, -1}, {-1, 1, 0, 1, -1}};
  GameObject* diboTile = nullptr;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) {
      // The tables are written from the top row down, while Tile counts rows upwards. So r 0
      // becomes row 1, and c 0 becomes column -2.
      GameObject& t = Tile(p, static_cast<float>(c - 2), static_cast<float>(1 - r), marks[r][c], counts[r][c]);
      // The loops pass r 1, c 2 exactly once, so the pointer is set by the time Dibo is placed.
      if (r == 1 && c == 2) diboTile = &t;
    }
  Dibo(*diboTile);
  Picture(Child(*diboTile, "Arrow", Vec3{0, 14, 0}), "dibo/arrow/up", ORDER_MARK);
  Hand(p, Vec3{10, 20, 0});
}

// Four tiles in a row have no middle one, so half columns from -1.5 to 1.5 keep the row centred.
void PictureNg(GameObject& p) {
  GameObject& from = Tile(p, -1.5f, 0.5f, "dug");
  Dibo(from);
  Picture(Child(from, "Arrow", Vec3{14, 0, 0}), "dibo/arrow/right", ORDER_MARK);
  Tile(p, -0.5f, 0.5f, "ng");
  Tile(p, 0.5f, 0.5f, "none");
  Tile(p, 1.5f, 0.5f, "none");
  GameObject& button = Child(p, "NgButton", Vec3{0, -24, 0});
  Picture(button, "ui/button/round", ORDER_TILE);
  Picture(Child(button, "Icon", Vec3{}), "ui/icon/ng", ORDER_ON_TILE);
  Hand(p, Vec3{16, -30, 0});
}

// The grid is moved 14 to the left. Its tiles then end at x 22, which leaves room for the spark
// button at 46.
void PictureSpark(GameObject& p) {
  GameObject& grid = Child(p, "Grid", Vec3{-14, 0, 0});
  for (int r = -1; r <= 1; ++r)
    for (int c = -1; c <= 1; ++c) {
      const bool centre = r == 0 && c == 0;
      // Here r goes to Tile unflipped, so r 1 is the top row. The two mines lie in the upper left
      // and lower right corners.
      const bool mine = (r == 1 && c == -1) || (r == -1 && c == 1);
      GameObject& t = Tile(grid, static_cast<float>(c), static_cast<float>(r),
                           centre ? "dug"
                           : mine ? "exposed"
                                  : "none");
      // Dibo takes the middle tile, and each of the other eight gets a spark, the two with mines
      // included.
      if (centre)
        Dibo(t, "dibo/spark_0");
      else
        Picture(Child(t, "Spark", Vec3{}), "effect/spark_0", ORDER_MARK);
    }
  GameObject& button = Child(p, "SparkButton", Vec3{46, -10, 0});
  Picture(button, "ui/button/round", ORDER_TILE);
  Picture(Child(button, "Icon", Vec3{}), "ui/icon/spark", ORDER_ON_TILE);
  Hand(p, Vec3{54, -24, 0});
}

void PictureStamina(GameObject& p) {
  GameObject& meter = Child(p, "Meter", Vec3{8, 24, 0});
  Text(Child(meter, "Label", Vec3{-32, 0, 0}), "スタミナ", Engine::TextAlign::Right, BONE, ORDER_MARK);
  Picture(meter, "ui/stamina_frame", ORDER_TILE);
  auto& fill = Solid(Child(meter, "Fill", Vec3{-24, 0, 0}), Vec2{14, 4}, AMBER, ORDER_ON_TILE);
  // The pivot at the left edge makes -24 the bar's left end, so its 14 units reach to -10.
  // Changing the width moves the right end alone.
  fill.pivot = Vec2{0, 0.5f};
  GameObject& from = Tile(p, -1, -0.6f, "dug");
  Dibo(from);
  Picture(Child(from, "Arrow", Vec3{14, 0, 0}), "dibo/arrow/right", ORDER_MARK);
  GameObject& item = Tile(p, 0, -0.6f, "dug");
  Picture(Child(item, "Item", Vec3{}), "tile/item/recovery_0", ORDER_ON_TILE);
  // Its height of -14 matches the tiles, whose row -0.6 gives -14.4, so the gain reads as part of
  // the same line.
  Text(Child(p, "Plus", Vec3{34, -14, 0}), "+8", Engine::TextAlign::Center, LIME, ORDER_MARK, 2);
}

void PictureStairs(GameObject& p) {
  GameObject& from = Tile(p, -1, 0.4f, "dug");
  Dibo(from);
  Picture(Child(from, "Arrow", Vec3{14, 0, 0}), "dibo/arrow/right", ORDER_MARK);
  Tile(p, 0, 0.4f, "dug");
  Tile(p, 1, 0.4f, "stairs");
  Text(Child(p, "Floors", Vec3{0, -22, 0}), "B1F → B2F → ・・・", Engine::TextAlign::Center, GOLD, ORDER_MARK);
}

// Five rows need more height than the other pictures, which is why this page is laid out with
// CONTROLS_TEXT_Y.
void PictureControls(GameObject& p) {
  struct Row {
    const char* icon;
    const char* label;
  } rows[] = {
      {"ui/icon/arrow_up", "むきを かえる・ほる"},
      {"ui/icon/ng", "Ngの しるしを つける"},
      {"ui/icon/spark", "スパーク"},
      {"ui/icon/eye", "おすと すけて みえる"},
      {"ui/icon/retire", "リタイア"},
  };
  // Rows stand at 26, 3, -20, -43 and -66 within the picture area. With PICTURE_Y added, the last
  // is at -20 on the page, above the text at -56.
  float y = 26;
  for (const Row& r : rows) {
    GameObject& row = Child(p, "Row", Vec3{0, y, 0});
    GameObject& icon = Child(row, "Icon", Vec3{-48, 0, 0});
    Solid(icon, Vec2{20, 20}, INK, ORDER_TILE);
    // The face is 2 units smaller than the square behind it, which leaves a dark rim of 1 unit on
    // each side.
    Solid(Child(icon, "Face", Vec3{}), Vec2{18, 18}, DUSK, ORDER_ON_TILE);
    Picture(Child(icon, "Picture", Vec3{}), r.icon, ORDER_MARK);
    Text(Child(row, "Label", Vec3{-34, 0, 0}), r.label, Engine::TextAlign::Left, BONE, ORDER_MARK);
    y -= 23;
  }
}

// This page is not switched off as those from Page are, so it is the one in view when the scene
// opens.
void LayoutNameInput(GameObject& ui, TutorialSceneController& controller) {
  auto press = [&controller](int v) { controller.OnTouchButton(v); };
  GameObject& page = Child(ui, "InputEntryName", Vec3{});
  GameObject& sheet = Child(page, "Sheet", Vec3{MID_X, 8, 0});
  Panel(sheet, 128, 200, ORDER_CONTENT);
  Text(Child(page, "Title", Vec3{0, 96, 0}), "ようこそ！", Engine::TextAlign::Center, GOLD, ORDER_CONTENT + 2);
  auto& hint = Text(Child(page, "Hint", Vec3{0, 72, 0}), "きろくに のる\n4もじの なまえを\nきめてね。",
                    Engine::TextAlign::Center, BONE, ORDER_CONTENT + 2);
  hint.wrapWidth = 120;
  // As the name is held in four separate fields, their addresses are gathered here for the loop to
  // fill.
  Engine::TextLabel** labels[] = {&controller.entryName0Text, &controller.entryName1Text, &controller.entryName2Text,
                                  &controller.entryName3Text};
  for (int i = 0; i < 4; ++i) {
    const float x = MID_X - 36 + static_cast<float>(i) * 24;
    const std::string n = std::to_string(i);
    // Up and down send 1 and 2 for the first letter, through 7 and 8 for the last, the same
    // numbering as in the menu's settings. ButtonName must keep these values for the letters.
    IconButton(page, "Up" + n, "ui/icon/letter_up", Vec3{x, 30, 0}, Vec2{22, 22}, ORDER_BUTTON, press, 1 + i * 2);
    GameObject& letter = Child(page, "Letter" + n, Vec3{x, 6, 0});
    Solid(letter, Vec2{20, 22}, INK, ORDER_CONTENT + 1);
    *labels[i] = &Text(Child(letter, "Text", Vec3{}), "A", Engine::TextAlign::Center, GOLD, ORDER_CONTENT + 2, 2);
    IconButton(page, "Down" + n, "ui/icon/letter_down", Vec3{x, -18, 0}, Vec2{22, 22}, ORDER_BUTTON, press, 2 + i * 2);
  }
  Dibo(Child(page, "Greeter", Vec3{0, -52, 0}));
  FramedButton(page, "Decide", "けってい", Vec3{MID_X, -106, 0}, 80, LEAF, ORDER_BUTTON, press,
               static_cast<int>(B::EntryNameDecide), "ui/icon/next");
  controller.inputEntryName = &page;
}

}  // namespace

// The controller comes first because every page's button refers to it. The pages hang from the
// camera, so they keep their place on screen.
void LayoutTutorial(Engine::Scene& scene) {
  GameObject& camera = CameraObject(scene, NIGHT);
  DriftingBackground(scene, Color{0.55f, 0.55f, 0.7f, 1});

  GameObject& controllerObject = scene.CreateObject("TutorialSceneController");
  auto& ahc = controllerObject.AddComponent<Script::Common::AudioHolderComponent>();
  ahc.audioClips = {SoundClip("bgm_tutorial"), SoundClip("decide")};
  ahc.audioMixerGroups = {MusicGroup(), EffectsGroup()};
  auto& controller = controllerObject.AddComponent<TutorialSceneController>();

  GameObject& ui = Child(camera, "Ui", Vec3{});
  LayoutNameInput(ui, controller);
  // Page builds the sheet, stores it in the controller's field and returns the picture area, which
  // the outer call then fills. The index and the field must name the same page, since the index
  // decides which value the button sends.
  PictureDig(Page(ui, controller, controller.description0, 0, "ほる と すうじ",
                  "やじるしで むきを かえて\nもういちど おすと ほる。\nすうじは まわり 8マスに\nある じらいの かず。",
                  "つぎへ"));
  PictureNg(Page(ui, controller, controller.description1, 1, "Ngマーク",
                 "あやしい マスには\nNgの しるしを つけよう。\nしるしの マスは ほれない。", "つぎへ"));
  PictureSpark(Page(ui, controller, controller.description2, 2, "スパーク",
                    "まわりの じらいが\nみえるように なる。\nスタミナを 8 つかう。", "つぎへ"));
  PictureStamina(Page(ui, controller, controller.description3, 3, "スタミナ",
                      "スタミナは すこしずつ へる。\n0に なると たおれちゃう。\nアイテムで かいふく！", "つぎへ"));
  PictureStairs(Page(ui, controller, controller.description4, 4, "かいだん",
                     "かいだんに つくと\nつぎの フロアへ。\nさいごの フロアの\nかいだんで クリア！", "つぎへ"));
  PictureControls(
      Page(ui, controller, controller.description5, 5, "そうさ", "さあ、ぼうけんへ！", "はじめる", CONTROLS_TEXT_Y));

  auto& fc = FadeCover(camera, true);
  // The sounds and the fade are handed over last; the page and letter pointers were already set
  // while the pages were built.
  controller.ahc = &ahc;
  controller.fadeController = &fc;
}

}  // namespace Content
