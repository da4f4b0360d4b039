#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

class MenueScreen;
class MenueScreensController;

// Parts of the main menu that live in files of their own.
namespace scenes::mainmenu {

// The rating dialog over the menu, its feedback form and store panel, and the open counter that
// decides when it shows, on a canvas of its own above the screens. Needs and fills nothing else.
void BuildRatingDialog(engine::Scene& scene);

// The two cross-promotion slots on the main panel, each with its tile source and refresher.
// Needs the main panel; fills nothing else.
void BuildPromotionSlots(engine::Scene& scene, engine::Transform& mainPanel);

// The customiser screen: its model on a stage of its own, its pages and save slots, and the
// no-cash popup. Needs the screen stack; gives the two menu screens for the stack's list.
struct CustomiserScreens {
  MenueScreen& customiser;
  MenueScreen& noCashPopup;
};
CustomiserScreens BuildCustomiserScreen(engine::Scene& scene, engine::Transform& canvas,
                                        MenueScreensController& screens);

}  // namespace scenes::mainmenu
