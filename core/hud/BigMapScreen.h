#pragma once

#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"

// The big map over the HUD: while it is open the HUD pieces beside it on the canvas (the
// minimap, the MAP button, the radio, ...) are put away, so none is drawn over the map, and
// come back as they were when it closes; so are the buttons shown while it is open. The mission
// countdown stays, as the city goes on meanwhile. The player's marker follows him on the map.
class BigMapScreen : public engine::Component {
  KORVIN_COMPONENT(BigMapScreen, engine::Component)

  // The map's camera, looking down on the city.
  engine::Handle<engine::Camera> view;
  // The marker on the map, placed at the player's pixel (its parent is anchored bottom left).
  engine::Handle<engine::Transform> playerMarker;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  // Puts away the HUD pieces beside the map that are shown; only the buttons among them when asked.
  void PutAwayShownPieces(bool buttonsOnly);

  std::vector<engine::Handle<engine::GameObject>> putAway_;
};
