/*
 * Builds three full-screen panels as siblings under one root that carries the RateGame component:
 * stars, feedback form and store prompt. Each builder creates its panel, stores the handles
 * RateGame needs and wires the buttons to RateGame by method name, so taps are handled there and
 * not here. The builders have to run first, because hiding the panels and connecting RatingManager
 * both rely on what they stored.
 */
#include <string>

#include "platform/engine/Ui.h"
#include "scenes/MainMenuParts.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "services/RateGame.h"

namespace scenes::mainmenu {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using menukit::Panel;
using menukit::Picture;
using menukit::TextButton;

// Opens before the first prompt, and the step a postponement adds.
constexpr int kRemindRating = 3;
constexpr int kStars = 5;
constexpr float kStarSize = 84;
// Distance between star centres, not the space between them: 104 less the 84 of a star leaves 20
// clear.
constexpr float kStarGap = 104;
const Color kDim{0, 0, 0, 0.55f};
const Color kDialogBack{0.08f, 0.1f, 0.16f, 0.97f};
const Color kStarEmpty{0.35f, 0.37f, 0.42f, 1};
const Color kStarFilled{1, 0.8f, 0.15f, 1};

// A panel that dims the menu, with the dialog's box in the middle; the box is what gets filled.
GameObject& Dialog(engine::Scene& scene, const std::string& name, Transform& parent, const Vector2& size,
                   engine::Handle<GameObject>& shown) {
  GameObject& panel = menukit::FullScreen(scene, name, parent);
  Picture(panel, "Dim", kDim);
  GameObject& dialog = menukit::DialogBox(scene, "Dialog", panel.transform(), size, kDialogBack);
  // Keeps the full-screen panel, not the returned box, so hiding it takes the dimming away
  // together with the dialog.
  shown = panel;
  return dialog;
}

// A line of text as wide as its dialog.
engine::Text& Line(engine::Scene& scene, const std::string& name, Transform& parent, const std::string& text,
                   float y, int size, float width) {
  engine::Text& label = kit::Label(scene, name, parent, text, {0.5f, 1}, {0, y}, size);
  // The height follows the font size, so size 36 gets a rect 57.6 high. A label without a
  // RectTransform keeps the size it came with.
  if (auto* rect = label.gameObject().GetComponent<engine::RectTransform>()) rect->sizeDelta = {width, size * 1.6f};
  label.raycastTarget = false;
  return label;
}

// A text box hung from the dialog's top centre like the lines of text, so a more negative y sits
// lower.
engine::InputField& Field(engine::Scene& scene, const std::string& name, Transform& parent, const Vector2& offset,
                          const Vector2& size, int limit) {
  GameObject& object = Panel(scene, name, parent, {0.5f, 1}, offset, size);
  auto& field = object.AddComponent<engine::InputField>();
  field.SetCharacterLimit(limit);
  return field;
}

void BuildStarPanel(engine::Scene& scene, Transform& root, RateGame& rate) {
  GameObject& panel = Dialog(scene, "RatePanel", root, {780, 420}, rate.mainPanel);
  Transform& at = panel.transform();
  Line(scene, "Title", at, "ENJOYING KORVIN CITY?", -36, 36, 740);
  Line(scene, "Ask", at, "Tap a star to rate the game", -96, 24, 740);
  GameObject& stars = Panel(scene, "Stars", at, {0.5f, 0.5f}, {0, 10}, {kStarGap * kStars, kStarSize});
  for (int i = 0; i < kStars; ++i) {
    // Centres the row on its parent: with five stars the middle one, i = 2, is at 0 and the outer
    // ones at -208 and 208. Dividing by 2.f keeps the half step an even count would need.
    const float x = (static_cast<float>(i) - (kStars - 1) / 2.f) * kStarGap;
    GameObject& star = Panel(scene, "Star" + std::to_string(i + 1), stars.transform(), {0.5f, 0.5f}, {x, 0},
                             {kStarSize, kStarSize});
    Picture(star, "StarEmpty", kStarEmpty);
    auto& button = star.AddComponent<engine::Button>();
    // Passes the rating from 1 to 5, while the same star's index in starButton runs from 0 to 4.
    // The method is named by a string, so renaming it in RateGame means changing it here too.
    menukit::Wire(button, rate, "RateApplication", engine::Value{i + 1});
    GameObject& filled = Panel(scene, "Filled", star.transform(), {0.5f, 0.5f}, {0, 0}, {kStarSize - 12, kStarSize - 12});
    // Lies over the empty star, 6 smaller on each side, and lets taps through to the object that
    // holds the button.
    Picture(filled, "StarFilled", kStarFilled).raycastTarget = false;
    rate.starButton.emplace_back(button);
  }
  TextButton(scene, "LaterButton", at, "LATER", {0.5f, 0}, {-250, 40}, &rate, "RateLater");
  rate.acceptButton = TextButton(scene, "AcceptButton", at, "RATE", {0.5f, 0}, {0, 40}, &rate, "AcceptRating");
  TextButton(scene, "CloseButton", at, "NO THANKS", {0.5f, 0}, {250, 40}, &rate, "CloseWindow", engine::Value{true});
}

void BuildFeedbackForm(engine::Scene& scene, Transform& root, RateGame& rate) {
  GameObject& panel = Dialog(scene, "FeedbackPanel", root, {760, 520}, rate.feedBackPanel);
  Transform& at = panel.transform();
  Line(scene, "Title", at, "TELL US WHAT TO IMPROVE", -36, 34, 720);
  Line(scene, "MailCaption", at, "Your mail address", -92, 22, 620);
  // The handle lets RateGame reach the typed text when SendMail runs, since the button itself
  // passes no value.
  rate.userMail = Field(scene, "UserMail", at, {0, -124}, {620, 56}, 254);
  Line(scene, "MessageCaption", at, "Your message", -200, 22, 620);
  rate.userMessage = Field(scene, "UserMessage", at, {0, -232}, {620, 140}, 2000);
  TextButton(scene, "SendButton", at, "SEND", {0.5f, 0}, {-130, 44}, &rate, "SendMail");
  TextButton(scene, "CloseButton", at, "CLOSE", {0.5f, 0}, {130, 44}, &rate, "CloseWindow", engine::Value{true});
}

void BuildMarketPanel(engine::Scene& scene, Transform& root, RateGame& rate) {
  GameObject& panel = Dialog(scene, "RateMarketPanel", root, {640, 300}, rate.ratingMarketPanel);
  Transform& at = panel.transform();
  Line(scene, "Title", at, "RATE US IN THE STORE", -50, 34, 600);
  TextButton(scene, "RateButton", at, "RATE", {0.5f, 0}, {-130, 44}, &rate, "RateMarket");
  TextButton(scene, "CloseButton", at, "CLOSE", {0.5f, 0}, {130, 44}, &rate, "CloseWindow", engine::Value{true});
}

}  // namespace

void BuildRatingDialog(engine::Scene& scene) {
  // Over the menu's screens, under the black blend.
  GameObject& layer = kit::Canvas(scene, "RatingCanvas", 50);
  GameObject& root = menukit::FullScreen(scene, "RateGame", layer.transform());
  // One RateGame serves all three panels, so the builders below share it and each fills its own
  // fields.
  auto& rate = root.AddComponent<RateGame>();
  rate.remindRating = kRemindRating;
  BuildStarPanel(scene, root.transform(), rate);
  BuildFeedbackForm(scene, root.transform(), rate);
  BuildMarketPanel(scene, root.transform(), rate);
  // Every panel starts hidden; the counter decides which one shows when the menu starts.
  for (GameObject* panel : {rate.mainPanel.get(), rate.feedBackPanel.get(), rate.ratingMarketPanel.get()}) {
    // Reads the handles the builders stored, so a panel added later must be built above and listed
    // here, or it starts visible.
    panel->SetActive(false);
  }
  // Sits on the root, which stays active while the panels under it are hidden.
  root.AddComponent<RatingManager>().rateGame = rate;
}

}  // namespace scenes::mainmenu
