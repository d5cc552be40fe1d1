// A look at the board: one floor of the chosen level, the whole board in view, with a strip of
// dug tiles showing every count and a few tiles forced to the other marks, for screenshots.
// Right arrow (or a tap) shows the next floor, Up the next level.
#include <string>

#include "board/TileController.h"
#include "board/TileGenerator.h"
#include "content/Content.h"
#include "content/templates/TileTemplates.h"
#include "core/GameDefine.h"
#include "core/LevelConfigurator.h"
#include "core/ValueManager.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Input.h"
#include "platform/Runtime.h"
#include "platform/TextLabel.h"
#include "presentation/CameraFitController.h"

namespace Content {

namespace {

using Script::ModeSelect;
using Script::ValueManager;
using Script::AdventureScene::LevelConfigurator;
using Script::Tile::Mark;
using Script::Tile::TileController;

constexpr const char* SCENE_NAME_BOARD = "Board";
constexpr float MARGIN = 12.0f;  // world units left free around the board
constexpr float LABEL_SPACE = 20.0f;

// Shows every look a tile can have on the generated floor.
void ForceLooks(uint32_t rowTileNum) {
  const auto& board = *ValueManager::GetTileControllers();
  // Row 1: dug tiles counting 0 to 8.
  for (uint32_t n = 0; n <= 8 && n < rowTileNum; ++n) {
    TileController& t = *board[rowTileNum + n];
    t.mark = Mark::Dug;
    t.aroundMineNum = static_cast<int32_t>(n);
    t.hasRecoveryItem = false;
  }
  // Row 2: the flag, a fallen mine, an exposed mine and a recovery item.
  const uint32_t row2 = 2 * rowTileNum;
  const Mark looks[] = {Mark::Ng, Mark::Mine, Mark::Exposed, Mark::None};
  for (uint32_t k = 0; k < 4; ++k) {
    TileController& t = *board[row2 + k];
    t.mark = looks[k];
    t.hasMine = looks[k] == Mark::Mine || looks[k] == Mark::Exposed;
    t.hasRecoveryItem = looks[k] == Mark::None;
  }
}

ModeSelect NextLevel(ModeSelect level) {
  return level == ModeSelect::Ex ? ModeSelect::Easy : static_cast<ModeSelect>(static_cast<int>(level) + 1);
}

// Steps through floors and levels by reloading the scene with the store moved on.
class BoardPreview : public Engine::Component {
 public:
  void OnFrame() override {
    if (Engine::Input::GetKeyDown(Engine::Key::Up)) {
      ValueManager::SetModeSelect(NextLevel(ValueManager::GetModeSelect()));
      ValueManager::Init();
      Reload();
    } else if (Engine::Input::GetKeyDown(Engine::Key::Right)) {
      NextFloor();
    }
  }
  static void NextFloor() {
    if (ValueManager::GetFloorNum() >= LevelConfigurator::GetClearFloorNum())
      ValueManager::Init();
    else
      ValueManager::IncreaseFloorNum();
    Reload();
  }

 private:
  static void Reload() { Engine::Runtime::Current().Scenes().Load(SCENE_NAME_BOARD); }
};

}  // namespace

void LayoutBoard(Engine::Scene& scene) {
  const uint32_t rowTileNum = LevelConfigurator::GetRowTileNum();
  const uint32_t columnTileNum = LevelConfigurator::GetColumnTileNum();
  const float boardWidth = static_cast<float>(rowTileNum * Script::GameDefine::SPRITE_WIDTH);
  const float boardHeight = static_cast<float>(columnTileNum * Script::GameDefine::SPRITE_HEIGHT);

  auto& generatorObject = scene.CreateObject("TileGenerator");
  auto& generator = generatorObject.AddComponent<Script::AdventureScene::TileGenerator>();
  generator.tileTemplates = TileTemplates();
  generator.Generate(LevelConfigurator::GetMineNum(), rowTileNum, columnTileNum);
  ForceLooks(rowTileNum);
  generatorObject.AddComponent<BoardPreview>();

  // Tiles are centred on their positions: the board spans from -12 to width - 12.
  const float half = static_cast<float>(Script::GameDefine::SPRITE_WIDTH) / 2;
  const float centreX = boardWidth / 2 - half;
  const float centreY = -(boardHeight / 2 - half) - LABEL_SPACE / 2;
  auto& camera = scene.CreateObject(Script::GameDefine::OBJECT_NAME_CAMERA);
  camera.transform.localPosition =
      Engine::Vec3{centreX, centreY, static_cast<float>(Script::GameDefine::CAMERA_POSITION_Z)};
  camera.AddComponent<Engine::Camera>();
  auto& fit = camera.AddComponent<Script::AdjustAspectCameraController>();
  fit.pixelPerUnit = fit.contentsWidth / (boardWidth + 2 * MARGIN);

  // A tap anywhere shows the next floor.
  auto& tapArea = camera.CreateChild("TapArea");
  tapArea.AddComponent<Engine::BoxCollider2D>(Engine::Vec2{4000, 4000});
  tapArea.AddComponent<Engine::TouchButton>().onRelease = [](int) { BoardPreview::NextFloor(); };

  auto& label = scene.CreateObject("Label");
  label.transform.localPosition = Engine::Vec3{centreX, -boardHeight + half - LABEL_SPACE / 2 - MARGIN / 2, 0};
  const std::string text = LevelConfigurator::GetLabel() + "  B" + std::to_string(ValueManager::GetFloorNum()) + "F";
  auto& textLabel = label.AddComponent<Engine::TextLabel>(text);
  textLabel.outline = true;
  textLabel.order = 10;
}

}  // namespace Content
