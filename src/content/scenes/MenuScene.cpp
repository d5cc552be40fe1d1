// "Menu": four displays side by side on one sliding root (records | main | play, settings beyond
// play), the menu music, and a shield that takes touches while the root slides.
#include <string>

#include "content/Content.h"
#include "content/Sounds.h"
#include "content/Sprites.h"
#include "content/scenes/LayoutKit.h"
#include "core/GameDefine.h"
#include "platform/Animator.h"
#include "presentation/AudioHolderComponent.h"
#include "presentation/ButtonController.h"
#include "scenes/FramedButtonController.h"
#include "scenes/MainDisplayController.h"
#include "scenes/MenuSceneController.h"
#include "scenes/PlayDisplayController.h"
#include "scenes/RecordDisplayController.h"
#include "scenes/SettingDisplayController.h"

namespace Content {

namespace {

using namespace LayoutKit;
using namespace Script::MenuScene;

// Where each display stands on the root; sliding the root by minus that brings it into view.
constexpr float DISPLAY_PITCH = 140;
// Main stands at the root's origin, so it is the display in view while the root has not moved.
constexpr Vec3 MAIN_POSITION{0, 0, 0};
constexpr Vec3 PLAY_POSITION{DISPLAY_PITCH, 0, 0};
constexpr Vec3 RECORD_POSITION{-DISPLAY_PITCH, 0, 0};
// Settings stands at 2 * 140 = 280, so it is in view with the root at -280. The root passes play
// at -140 on the way there from main.
constexpr Vec3 SETTING_POSITION{2 * DISPLAY_PITCH, 0, 0};

constexpr float MID_X = 0.5f;  // centres even-width pieces on whole pixels
constexpr float TITLE_Y = 104;

// Music and effects share one holder. The clips and mixer groups are listed in matching order,
// bgm_menu with the music group and decide with the effects group, so a new clip needs its group
// at the same place. LayoutMenu passes the returned reference to the scene's controller and to all
// four displays.
Script::Common::AudioHolderComponent& MenuSounds(GameObject& o) {
  auto& ahc = o.AddComponent<Script::Common::AudioHolderComponent>();
  ahc.audioClips = {SoundClip("bgm_menu"), SoundClip("decide")};
  ahc.audioMixerGroups = {MusicGroup(), EffectsGroup()};
  return ahc;
}

// For titles that stay fixed. The record display builds its own label at the same height, because
// its controller keeps a pointer to it.
void Heading(GameObject& display, const std::string& text) {
  Text(Child(display, "Heading", Vec3{0, TITLE_Y, 0}), text, Engine::TextAlign::Center, GOLD, ORDER_CONTENT + 2);
}

void LayoutMain(GameObject& display, Script::Common::AudioHolderComponent& ahc) {
  auto& controller = display.AddComponent<MainDisplayController>();
  controller.ahc = &ahc;
  // The captured name is itself a reference, so the lambda refers to the component and not to a
  // local. It can still be called after this function returns, for as long as the component lives.
  auto press = [&controller](int v) { controller.OnTouchButton(v); };
  Picture(Child(display, "Logo", Vec3{0, 70, 0}), "title/logo", ORDER_CONTENT);
  using B = MainDisplayController::ButtonName;
  // One row per button. The value is cast to int for the touch callback, and the controller's
  // OnTouchButton receives that number.
  struct Entry {
    const char* name;
    const char* text;
    const char* icon;
    Color fill;
    B value;
  } entries[] = {
      {"PlayButton", "あそぶ", "ui/icon/play", LEAF, B::Play},
      {"RecordButton", "きろく", "ui/icon/records", SEA, B::Record},
      {"SettingButton", "せってい", "ui/icon/settings", DUSK, B::Setting},
  };
  // The buttons go downwards in table order, at y 10, -22 and -54.
  float y = 10;
  for (const Entry& e : entries) {
    FramedButton(display, e.name, e.text, Vec3{MID_X, y, 0}, 96, e.fill, ORDER_BUTTON, press, static_cast<int>(e.value),
                 e.icon)
        .AddComponent<SelectButtonController>();
    y -= 32;
  }
}

// Of the four displays, this is the one that is handed the fade controller, so the cover has to
// exist before this is called.
void LayoutPlay(GameObject& display, Script::Common::AudioHolderComponent& ahc, Script::FadeController& fc) {
  auto& controller = display.AddComponent<PlayDisplayController>();
  controller.ahc = &ahc;
  controller.fadeController = &fc;
  auto press = [&controller](int v) { controller.OnTouchButton(v); };
  Heading(display, "なんいどを えらぼう");
  // Labels, details and fills hold four entries each and are read by level index up to LEVEL_NUM.
  // A further level needs an entry in all three, or the loop reads past their ends.
  const char* labels[] = {"かんたん", "ふつう", "むずい", "げきむず"};
  // Board size and floors of each level, so a closed level says what it holds.
  const char* details[] = {"9x9 5F", "11x11 10F", "13x13 15F", "15x15 20F"};
  const Color fills[] = {LEAF, SEA, CLAY, RUST};
  for (size_t i = 0; i < PlayDisplayController::LEVEL_NUM; ++i) {
    // Levels stand 34 apart, at y 72, 38, 4 and -30, which leaves the bottom free for the return
    // button at -96.
    const float y = 72 - static_cast<float>(i) * 34;
    // The level index is itself the touch value, and the return button below uses the same
    // callback, so Button::Return must stay clear of 0 to 3. Centred at x -7 and 100 wide, the
    // button ends at 43, short of the cleared mark at 55.
    GameObject& button = PlainButton(display, std::string("Level") + labels[i], labels[i], Vec3{-7, y, 0}, 100,
                                     fills[i], ORDER_BUTTON, press, static_cast<int>(i));
    // The detail line sits under the frame, part of the button so it dims with it.
    Text(Child(button, "Detail", Vec3{0, -15, 0}), details[i], Engine::TextAlign::Center, MIST, ORDER_BUTTON + 3);
    // The button, its lock and its cleared mark are stored under the same index, so the controller
    // can reach all three by level.
    controller.buttonControllers[i] = &button.AddComponent<Script::ButtonController>();
    // Beside the button, not in it, so neither dims with a closed level.
    controller.lockSprites[i] = &Picture(Child(display, std::string("Lock") + labels[i], Vec3{-45, y + 1, 0}),
                                         "ui/icon/lock", ORDER_BUTTON + 5);
    controller.clearedSprites[i] = &Picture(Child(display, std::string("Cleared") + labels[i], Vec3{55, y + 1, 0}),
                                            "ui/icon/cleared", ORDER_BUTTON);
  }
  FramedButton(display, "ReturnButton", "もどる", Vec3{MID_X, -96, 0}, 80, DUSK, ORDER_BUTTON, press,
               static_cast<int>(PlayDisplayController::Button::Return), "ui/icon/back")
      .AddComponent<TitleButtonController>();
}

// The list and the loading board are separate children that share one frame, so either can be
// shown without the other. What must stay in view during loading hangs from the display itself and
// not from the board.
void LayoutRecords(GameObject& display, Script::Common::AudioHolderComponent& ahc, GameObject& popupParent) {
  auto& controller = display.AddComponent<RecordDisplayController>();
  controller.ahc = &ahc;
  auto press = [&controller](int v) { controller.OnTouchButton(v); };
  using B = RecordDisplayController::ButtonName;

  // The label starts with the text for one kind of record, and the controller keeps a pointer to
  // it.
  controller.titleText =
      &Text(Child(display, "TitleText", Vec3{0, TITLE_Y, 0}), RecordDisplayController::TITLE_TEXT_ALL,
            Engine::TextAlign::Center, GOLD, ORDER_CONTENT + 2);
  // It starts empty and stands between the two level arrows at the same height. Unlike them it
  // belongs to the display, so hiding the board does not hide it.
  controller.levelText =
      &Text(Child(display, "LevelText", Vec3{0, 86, 0}), "", Engine::TextAlign::Center, BONE, ORDER_CONTENT + 2);

  // The board's frame stands behind both the list and the loading board.
  GameObject& frame = Child(display, "Frame", Vec3{MID_X, 8, 0});
  // Centred at y 8 and 128 high, the frame reaches from 72 down to -56. That holds the header at
  // 64 and ten rows ending at -46.
  Panel(frame, 130, 128, ORDER_CONTENT);

  // It has the same centre height as the frame, so the message appears in the middle of it.
  GameObject& loading = Child(display, "LoadingBoard", Vec3{0, 8, 0});
  Text(Child(loading, "Text", Vec3{0, 0, 0}), "よみこみ中・・・", Engine::TextAlign::Center, MIST, ORDER_CONTENT + 2);

  // The board stands at the display's origin, so positions inside it can be read as display
  // positions.
  GameObject& board = Child(display, "RecordBoard", Vec3{0, 0, 0});
  // One row step of 11 above the first row at 53, so the header keeps the spacing of the list.
  const float headerY = 64;
  Text(Child(board, "HeaderName", Vec3{-36, headerY, 0}), "なまえ", Engine::TextAlign::Center, MIST, ORDER_CONTENT + 2);
  Text(Child(board, "HeaderTime", Vec3{12, headerY, 0}), "タイム", Engine::TextAlign::Center, MIST, ORDER_CONTENT + 2);
  Text(Child(board, "HeaderDigs", Vec3{46, headerY, 0}), "ほった", Engine::TextAlign::Center, MIST, ORDER_CONTENT + 2);
  constexpr int ROW_NUM = 10;
  for (int i = 0; i < ROW_NUM; ++i) {
    // Rows run from y 53 down to 53 - 9 * 11 = -46. The bands are 11 high as well, so each fills
    // its row exactly; change the step and the band height together.
    const float y = 53 - static_cast<float>(i) * 11;
    GameObject& row = Child(board, "Row" + std::to_string(i), Vec3{0, y, 0});
    // Every second row, beginning with the first, gets a band. Its order lies between the frame's
    // panel and the texts, so it covers neither the numbers nor the names.
    if (i % 2 == 0) Solid(Child(row, "Band", Vec3{MID_X, 0, 0}), Vec2{122, 11}, DUSK, ORDER_CONTENT + 1);
    // Right alignment keeps the last digits of 1 to 10 in one column. The first three ranks are
    // gold.
    Text(Child(row, "Rank", Vec3{-52, 0, 0}), std::to_string(i + 1), Engine::TextAlign::Right, i < 3 ? GOLD : MIST,
         ORDER_CONTENT + 2);
    // Each row starts with the placeholder texts of RecordDisplayController, so it is readable
    // before a record has been put in it.
    auto& rc = row.AddComponent<RecordController>();
    rc.userNameText = &Text(Child(row, "Name", Vec3{-36, 0, 0}), RecordDisplayController::EMPTY_USER_NAME_TEXT,
                            Engine::TextAlign::Center, BONE, ORDER_CONTENT + 2);
    rc.timeText = &Text(Child(row, "Time", Vec3{12, 0, 0}), RecordDisplayController::EMPTY_TIME_TEXT,
                        Engine::TextAlign::Center, BONE, ORDER_CONTENT + 2);
    // Right-aligned at 60 while its header is centred at 46, so that numbers of different lengths
    // line up on their last digit.
    rc.invadeNumText = &Text(Child(row, "Digs", Vec3{60, 0, 0}), RecordDisplayController::EMPTY_INVADE_NUM_TEXT,
                             Engine::TextAlign::Right, BONE, ORDER_CONTENT + 2);
    // Pushed from the top row down, so index 0 is rank 1 and index 9 is rank 10. The labels above
    // were set from the loop index and depend on this order.
    controller.recordControllers.push_back(&rc);
  }
  // The level arrows and the kind toggle belong to the list, so none can be touched while a list
  // loads. Left goes to the harder level, right to the easier one.
  controller.increaseLevelButton = &IconButton(board, "IncreaseLevelButton", "ui/icon/prev", Vec3{-48, 86, 0},
                                               Vec2{24, 22}, ORDER_BUTTON, press, static_cast<int>(B::Left));
  controller.decreaseLevelButton = &IconButton(board, "DecreaseLevelButton", "ui/icon/next", Vec3{49, 86, 0},
                                               Vec2{24, 22}, ORDER_BUTTON, press, static_cast<int>(B::Right));
  // At y -70 it stands below the frame's lower edge at -56, though it is still a child of the
  // board.
  FramedButton(board, "ToggleButton", "きりかえ", Vec3{MID_X, -70, 0}, 80, SEA, ORDER_BUTTON, press,
               static_cast<int>(B::ToggleRecordType))
      .AddComponent<SelectButtonController>();
  // A child of the display and not of the board, so the player can still go back while the list is
  // hidden.
  FramedButton(display, "ReturnButton", "もどる", Vec3{MID_X, -98, 0}, 80, DUSK, ORDER_BUTTON, press,
               static_cast<int>(B::ReturnTitle), "ui/icon/back")
      .AddComponent<TitleButtonController>();

  GameObject& popup = Popup(popupParent, "RecordPopup", "きろくを よみこめ\nませんでした。", 76);
  // This relies on Popup naming its inner sheet "Panel". The two buttons become its children, so
  // they show and hide with the popup.
  GameObject& panel = *popup.FindChild("Panel");
  FramedButton(panel, "AbortGet", "やめる", Vec3{-28, -20, 0}, 52, DUSK, ORDER_POPUP + 4, press,
               static_cast<int>(B::AbortGet));
  FramedButton(panel, "ReGet", "もういちど", Vec3{28, -20, 0}, 52, SEA, ORDER_POPUP + 4, press,
               static_cast<int>(B::ReGet));

  controller.loadingBoard = &loading;
  controller.recordBoard = &board;
  controller.popup = &popup;
}

// The letter arrows and the named buttons all report through one callback, so their numbers share
// a single range and must not overlap.
void LayoutSettings(GameObject& display, Script::Common::AudioHolderComponent& ahc) {
  auto& controller = display.AddComponent<SettingDisplayController>();
  controller.ahc = &ahc;
  auto press = [&controller](int v) { controller.OnTouchButton(v); };
  using B = SettingDisplayController::ButtonName;
  Heading(display, "せってい");

  GameObject& nameGroup = Child(display, "EntryName", Vec3{MID_X, 40, 0});
  Panel(nameGroup, 124, 104, ORDER_CONTENT);
  Text(Child(nameGroup, "Caption", Vec3{0, 40, 0}), "なまえ (きろくに のる)", Engine::TextAlign::Center, MIST,
       ORDER_CONTENT + 2);
  // The controller keeps four separate fields and no array. Collecting the addresses of those
  // pointers lets the loop below fill each one in turn.
  Engine::TextLabel** labels[] = {&controller.entryName0Text, &controller.entryName1Text, &controller.entryName2Text,
                                  &controller.entryName3Text};
  for (int i = 0; i < 4; ++i) {
    // The columns stand at -36, -12, 12 and 36, evenly about the group's centre.
    const float x = -36 + static_cast<float>(i) * 24;
    const std::string n = std::to_string(i);
    // Up sends 1 + 2i and the matching down button 2 + 2i, so the first letter uses 1 and 2 and
    // the last 7 and 8. These are plain numbers and not ButtonName values, so a change to that
    // enum must keep 1 to 8 for the letters.
    IconButton(nameGroup, "Up" + n, "ui/icon/letter_up", Vec3{x, 22, 0}, Vec2{22, 22}, ORDER_BUTTON, press, 1 + i * 2);
    GameObject& letter = Child(nameGroup, "Letter" + n, Vec3{x, -2, 0});
    Solid(letter, Vec2{20, 22}, INK, ORDER_CONTENT + 1);
    *labels[i] =
        &Text(Child(letter, "Text", Vec3{0, 0, 0}), "A", Engine::TextAlign::Center, GOLD, ORDER_CONTENT + 2, 2);
    IconButton(nameGroup, "Down" + n, "ui/icon/letter_down", Vec3{x, -26, 0}, Vec2{22, 22}, ORDER_BUTTON, press,
               2 + i * 2);
  }

  // The whole row is the switch: the label and the box.
  GameObject& toggle = Child(display, "TutorialToggle", Vec3{MID_X, -28, 0});
  Panel(toggle, 124, 26, ORDER_CONTENT);
  Text(Child(toggle, "Label", Vec3{-52, 0, 0}), "チュートリアル", Engine::TextAlign::Left, BONE, ORDER_CONTENT + 2);
  GameObject& box = Child(toggle, "Switch", Vec3{48, 0, 0});
  // The sprite is made without an image; the two animation states below hold the pictures for it.
  box.AddComponent<Engine::Sprite>(nullptr, ORDER_CONTENT + 2);
  auto& animator = box.AddComponent<Engine::Animator>();
  animator.parameter = Script::GameDefine::STATE_TYPE;
  // 0: the tutorial runs before an Easy run (checked); 1: it does not.
  animator.states[0] = Engine::Animation{{SpriteImage("ui/icon/check_on")}, 8, true};
  // Each state has a single image, so looping it shows a still picture.
  animator.states[1] = Engine::Animation{{SpriteImage("ui/icon/check_off")}, 8, true};
  // The touch area has the same size as the row's panel, so change both together.
  Tap(toggle, Vec2{124, 26}, ORDER_BUTTON, press, static_cast<int>(B::TutorialToggleSwitch));
  controller.tutorialToggleSwitchAnimator = &animator;

  FramedButton(display, "SaveAndReturn", "ほぞんして もどる", Vec3{MID_X, -66, 0}, 112, LEAF, ORDER_BUTTON, press,
               static_cast<int>(B::SaveAndReturn))
      .AddComponent<SelectButtonController>();
  FramedButton(display, "NoSaveAndReturn", "ほぞんせず もどる", Vec3{MID_X, -96, 0}, 112, DUSK, ORDER_BUTTON, press,
               static_cast<int>(B::NoSaveAndReturn), "ui/icon/back")
      .AddComponent<TitleButtonController>();
}

}  // namespace

// The order matters here: the sounds and the fade cover are made first because the display layouts
// take references to them. The menu controller gets its display pointers at the end, when all of
// them exist.
void LayoutMenu(Engine::Scene& scene) {
  GameObject& camera = CameraObject(scene, NIGHT);
  DriftingBackground(scene, Color{0.55f, 0.55f, 0.7f, 1});

  GameObject& root = scene.CreateObject("MenuRoot");
  auto& ahc = MenuSounds(root);
  auto& menu = root.AddComponent<MenuSceneController>();
  menu.ahc = &ahc;

  // The cover is made from the camera and not from the root, so it does not slide away with the
  // displays.
  auto& fc = FadeInCover(camera);

  // All four are children of the root, so moving that one object slides them together and keeps
  // their distances.
  GameObject& main = Child(root, "MainDisplay", MAIN_POSITION);
  GameObject& play = Child(root, "PlayDisplay", PLAY_POSITION);
  GameObject& records = Child(root, "RecordDisplay", RECORD_POSITION);
  GameObject& settings = Child(root, "SettingDisplay", SETTING_POSITION);
  LayoutMain(main, ahc);
  LayoutPlay(play, ahc, fc);
  // The board's popup stands with the board, so it leaves with it when the player gives up.
  LayoutRecords(records, ahc, records);
  LayoutSettings(settings, ahc);

  // It hangs from the camera, so it stays over the view while the root moves beneath it. It has a
  // collider and no sprite, so it takes touches without being drawn.
  GameObject& shield = Child(camera, "SlideShield", Vec3{});
  shield.AddComponent<Engine::BoxCollider2D>(COVER_SIZE, ORDER_SHIELD);

  // Main alone stays active, which matches the root's starting position.
  play.SetActive(false);
  records.SetActive(false);
  settings.SetActive(false);

  menu.mainDisplay = &main;
  menu.playDisplay = &play;
  menu.recordDisplay = &records;
  menu.settingDisplay = &settings;
  menu.slideShield = &shield;
}

}  // namespace Content
