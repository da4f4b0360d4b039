#include "core/hud/BigMapScreen.h"

#include "core/hub/Hub.h"
#include "core/hub/MTimer.h"
#include "platform/engine/Ui.h"

void BigMapScreen::OnEnable() {
  putAway_.clear();
  PutAwayShownPieces(false);
  LateUpdate();
}

void BigMapScreen::PutAwayShownPieces(bool buttonsOnly) {
  engine::Transform* hud = transform().parent();
  if (!hud) return;
  for (engine::Transform* piece : hud->children()) {
    if (piece == &transform() || !piece->gameObject().activeSelf()) continue;
    // Switched off, a mission's countdown would stand still for as long as the map is open.
    if (piece->gameObject().GetComponent<MTimer>()) continue;
    if (buttonsOnly && !piece->gameObject().GetComponent<engine::Button>()) continue;
    putAway_.emplace_back(piece->gameObject());
    piece->gameObject().SetActive(false);
  }
}

void BigMapScreen::OnDisable() {
  for (const engine::Handle<engine::GameObject>& piece : putAway_) SetActive(piece, true);
  putAway_.clear();
}

void BigMapScreen::LateUpdate() {
  // A button shown while the map is open (a job taken on it shows LEAVE JOB) waits with the
  // others; a dialog opened meanwhile still shows over the map.
  PutAwayShownPieces(true);
  const engine::Camera* camera = view.get();
  engine::Transform* marker = playerMarker.get();
  const engine::Transform* player = hub::Player();
  if (!camera || !marker || !player) return;
  engine::Vector3 at = camera->WorldToScreenPoint(player->position());
  at.z = 0;
  marker->SetPosition(at);
}
