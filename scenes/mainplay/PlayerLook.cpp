#include <string>

#include "customiser/CleanManager.h"
#include "customiser/GameGlue.h"
#include "customiser/RuntimeSaveManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Rendering.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/ModularCharacterContent.h"

// The player's look in the city: the save manager that reads the customiser's save folder, and
// the modular model, with its manager and loader, that the player wears.
namespace scenes::mainplay {

namespace {

using namespace Vantor;

constexpr int kSlotCount = 9;
// The figure the player template draws itself with, hidden under the modular model.
const char* const kFigureParts[] = {"Body", "Head"};

// Dresses the player the hub placed: the model goes on him at the start, and its loader puts
// save slot 0's look on it.
class PlayerLookFitter : public engine::Component {
  KORVIN_COMPONENT(PlayerLookFitter, engine::Component)

  engine::Handle<KorvinController> hub;
  engine::Handle<RuntimeSaveManager> saves;

  void Start() override {
    KorvinController* city = hub.get();
    engine::Transform* player = city ? city->player.get() : nullptr;
    if (!player) return;
    if (!engine().HasTemplate(kStylizedMaleModel)) {
      engine::Log::Warning("PlayerLook: no modular character to dress the player in");
      return;
    }
    engine::GameObject* model = engine().Instantiate(std::string(kStylizedMaleModel), player);
    if (!model) return;
    model->SetName("PlayerModel");
    for (const char* part : kFigureParts) {
      if (engine::Transform* shape = player->Find(part)) {
        if (auto* renderer = shape->gameObject().GetComponent<engine::Renderer>()) renderer->SetEnabled(false);
      }
    }
    auto& manager = model->AddComponent<CleanManager>();
    manager.wearableCharAnim = model->GetComponent<engine::Animator>();
    auto& loader = model->AddComponent<CustomModularLoader>();
    loader.loadedCharacterManager = manager;
    loader.runtimeSaveManager = saves;
  }
};

}  // namespace

void BuildPlayerLook(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& holder = scene.CreateObject("CharacterSaves");
  auto& saves = holder.AddComponent<RuntimeSaveManager>();
  saves.isMainPlay = true;
  if (auto style = scene.engine().Service<engine::Assets>().Load<CharacterStyle>(kStylizedMaleStyle)) {
    saves.stylesToLoadFrom = {style};
  }
  for (int i = 0; i < kSlotCount; ++i) {
    saves.saveSlots[static_cast<std::size_t>(i)] =
        scene.CreateObject("Slot" + std::to_string(i), &holder.transform()).AddComponent<SaveSlot>();
  }
  city.hub.runtimeSaveManager = saves;

  auto& fitter = scene.CreateObject("PlayerLook").AddComponent<PlayerLookFitter>();
  fitter.hub = city.hub;
  fitter.saves = saves;
}

}  // namespace scenes::mainplay
