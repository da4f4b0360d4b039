/*
 * Joins the modular character to the shop, the save slots and the city scene. Item buttons get a
 * lock component: a tap shows the unsaved hooks, while a purchase or a finished rewarded ad stores
 * one preference key per item name. In the city, the model's manager is handed to a save manager
 * that loads a look onto it. The mesh carry-over runs in two steps: SkinMeshesHandler collects
 * meshes into its list, then RebindMesh empties that list onto its own rig.
 */
#include "customiser/GameGlue.h"

#include <algorithm>
#include <array>

#include "core/hub/KorvinController.h"
#include "core/hub/Wallet.h"
#include "core/menu/CharacterCustmization.h"
#include "customiser/DressingPages.h"
#include "customiser/RuntimeSaveManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SkinnedMesh.h"
#include "services/MaxAdManager.h"

namespace Vantor {

using engine::Log;

void ChildLocker::Start() {
  for (engine::Transform* child : transform().children()) {
    engine::GameObject& item = child->gameObject();
    // A child that already carries a lock is skipped, so one button does not end up with two
    // listeners.
    if (!item.GetComponent<ItemLocked>()) item.AddComponent<ItemLocked>();
  }
}

void ItemLocked::Describe(engine::ClassBuilder<ItemLocked>& c) {
  c.Method("CheckItemLocked", &ItemLocked::CheckItemLocked);
  c.Method("Buy", &ItemLocked::Buy);
  c.Method("WatchAdToUnlock", &ItemLocked::WatchAdToUnlock);
  c.Method("OnRewardAdDone", &ItemLocked::OnRewardAdDone);
}

void ItemLocked::Start() {
  auto* button = gameObject().GetComponent<engine::Button>();
  // A non-zero listener_ means the tap is already wired, so it is not added again.
  if (!button || listener_ != 0) return;
  // The lambda holds a handle rather than this, so a tap after the component is gone does nothing.
  const engine::Handle<ItemLocked> self(this);
  listener_ = button->onClick.AddListener([self] {
    if (ItemLocked* lock = self.get()) lock->CheckItemLocked();
  });
}

// Reads no unlock key: the unsaved hooks appear and the start button goes away whether or not the
// item is unlocked.
void ItemLocked::CheckItemLocked() {
  CharacterCustmization* screen = CharacterCustmization::Instance.get();
  if (!screen) return;
  if (engine::AudioSource* click = screen->btnclick.get()) click->Play();
  engine::SetActive(screen->PointingArrow, true);
  engine::SetActive(screen->SettingUnsaved, true);
  if (CustomiserSaveSlot* slot = screen->saveButton.get()) {
    if (engine::Button* overwrite = slot->overwriteButton.get()) overwrite->gameObject().SetActive(true);
  }
  engine::SetActive(screen->startButton, false);
}

// The key's presence is the unlock; its value is not read. Buttons with the same object name share
// one unlock, and renaming a button loses it.
bool ItemLocked::IsUnlocked() const { return engine().prefs().HasKey(UnlockKey()); }

void ItemLocked::Buy() {
  // Paid once: the unlock is stored, so a second tap never charges again.
  if (IsUnlocked()) return;
  if (Wallet::Balance() > kPrice && Wallet::Spend(kPrice)) {
    engine().prefs().SetInt(UnlockKey(), 1);
    engine().prefs().Save();
    return;
  }
  if (CharacterCustmization* screen = CharacterCustmization::Instance.get()) screen->ShowNoCashPopup();
}

void ItemLocked::WatchAdToUnlock() {
  // Nothing is stored yet: the unlock is written in OnRewardAdDone, passed here as the callback.
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->ShowRewardedAd(this, &ItemLocked::OnRewardAdDone);
}

void ItemLocked::OnRewardAdDone() {
  engine().prefs().SetInt(UnlockKey(), 1);
  engine().prefs().Save();
}

void WearableEnablePage::Describe(engine::ClassBuilder<WearableEnablePage>& c) {
  c.Method("Show", &WearableEnablePage::Show);
}

// The method is found by name, so the string has to match the one registered in Describe.
void WearableEnablePage::OnEnable() { Invoke("Show", 0.5f); }

void WearableEnablePage::Show() {
  Demos::BuilderDemoUI* screen = demoUI.get();
  if (screen) screen->ShowPage(wp.get());
}

void CustomModularLoader::Start() {
  RuntimeSaveManager* saves = nullptr;
  if (KorvinController* hub = KorvinController::manager.get()) {
    saves = hub->runtimeSaveManager.As<RuntimeSaveManager>().get();
  }
  // A hub without a save manager of its own falls back to this loader's, as no hub does.
  if (!saves) saves = runtimeSaveManager.get();
  if (!saves) return;
  saves->LoadCharacterManager(loadedCharacterManager.get());
}

void SkinMeshesHandler::Awake() {
  // Only a root object can be kept across loads.
  if (!transform().parent()) engine().MakePersistent(gameObject());
}

void SkinMeshesHandler::Start() {
  if (engine::GameObject* model = engine().Find(kModelName)) character = model->transform();
}

void SkinMeshesHandler::KeepSkinMesh(engine::Transform* _character) {
  if (!_character) return;
  const int count = _character->childCount();
  Log::Info("(SKIN MESHES) children: " + std::to_string(count));
  // Child 0 stays. Each SetParent takes a child out of the model, so the next one slides to index
  // 1. With four children, three passes move the old children 1, 2 and 3.
  for (int pass = 0; pass + 1 < count; ++pass) {
    Log::Info("(SKIN MESHES) pass " + std::to_string(pass));
    engine::Transform* child = _character->GetChild(1);
    if (!child) break;
    skinMeshTransform.emplace_back(child);
    child->SetParent(&transform());
  }
  if (auto* rebind = gameObject().GetComponent<RebindMesh>()) rebind->UpdateSkinMeshes();
}

void RebindMesh::UpdateSkinMeshes() {
  SkinMeshesHandler* handler = smh.get();
  if (!handler) return;
  // The count is taken up front because each pass erases the front entry. Three entries give three
  // passes and an empty list, ready for the next carry-over.
  const std::size_t passes = handler->skinMeshTransform.size();
  for (std::size_t pass = 0; pass < passes && !handler->skinMeshTransform.empty(); ++pass) {
    engine::Transform* mesh = handler->skinMeshTransform.front().get();
    handler->skinMeshTransform.erase(handler->skinMeshTransform.begin());
    if (!mesh) continue;
    if (auto* skinned = mesh->gameObject().GetComponent<engine::SkinnedMeshRenderer>()) {
      skinned->rootBone = hips;
      if (engine::Transform* bones = myParent.get()) engine::RebindBonesByName(*skinned, *bones);
      if (engine::Animator* animator = wearableCharAnim.get()) {
        const int kept = std::min(animator->layerCount(), 2);
        // Rebind resets the animator, so the states of up to two layers are read before it and
        // played again after it at the same time.
        std::array<engine::AnimatorStateInfo, 2> states{};
        for (int layer = 0; layer < kept; ++layer) {
          states[static_cast<std::size_t>(layer)] = animator->GetCurrentAnimatorStateInfo(layer);
        }
        animator->Rebind();
        for (int layer = 0; layer < kept; ++layer) {
          const engine::AnimatorStateInfo& state = states[static_cast<std::size_t>(layer)];
          if (!state.name.empty()) animator->Play(state.fullPathHash, layer, state.normalizedTime);
        }
      }
    }
    // A mesh without a skinned renderer skips the binding but is still moved here.
    mesh->SetParent(&transform());
  }
}

void CharacterSceneHandler::Update() {
  if (!engine().input().GetKeyDown("I")) return;
  engine::GameObject* carrier = character.get();
  SkinMeshesHandler* handler = carrier ? carrier->GetComponent<SkinMeshesHandler>() : nullptr;
  if (handler) handler->KeepSkinMesh(stylizedMale.get());
}

}  // namespace Vantor
