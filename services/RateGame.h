#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

class RateGame;
class ServiceSettings;
namespace web {
struct MailMessage;
struct MailServer;
}  // namespace web

// The engine's analytics events of the rating prompt.
struct AnalyticsManager {
  // "rate_app" with the one value "rate_app" = stars.
  static void ReportRateApp(int stars);
  // "rate_type" with the one value "rate_type" = type.
  static void ReportRateType(const std::string& type);
};

// Counts the game's opens and lets the rating dialog decide whether to ask.
class RatingManager : public engine::Component {
  KORVIN_COMPONENT(RatingManager, engine::Component)
  static void Describe(engine::ClassBuilder<RatingManager>& c);

  static constexpr const char* kGameOpenCounterKey = "gameOpenCounter";

  engine::Handle<RateGame> rateGame;  // the scene's rating dialog

  void Start() override;
  // Counts one open and hands the count to the dialog.
  void Init();
};

// The rating dialog: one to five stars; four or five lead to the store page, fewer to a feedback
// form whose text is mailed to the makers. It can be postponed (it comes back after the same
// number of further opens) or closed for good. Every outcome is reported to analytics.
class RateGame : public engine::Component {
  KORVIN_COMPONENT(RateGame, engine::Component)
  static void Describe(engine::ClassBuilder<RateGame>& c);

  static constexpr const char* kRemindRatingKey = "remindRating";
  static constexpr const char* kIsAppRatedKey = "isAppRated";
  static constexpr const char* kStoreLink = "market://details?id=";

  // The feedback mail's sender, its account's password and the receiving address: read from the
  // service settings when the dialog wakes, never built in.
  std::string mailFrom;
  std::string mailFromPassword;
  std::string mailTo;
  // Opens before the first prompt, and the step a postponement adds.
  std::int32_t remindRating = 0;
  // The star buttons in order; each one's children show it filled.
  std::vector<engine::Handle<engine::Button>> starButton;
  engine::Handle<engine::GameObject> mainPanel;  // the star panel
  engine::Handle<engine::Button> acceptButton;   // confirms the stars
  engine::Handle<engine::GameObject> ratingMarketPanel;
  engine::Handle<engine::GameObject> feedBackPanel;
  engine::Handle<engine::InputField> userMail;
  engine::Handle<engine::InputField> userMessage;
  // The stars chosen.
  std::int32_t ratedApp = 0;

  static engine::Handle<RateGame> Instance;

  void Awake() override;

  // Shows the prompt for the game's open number `openCount`, unless it is too early or the game
  // was rated.
  void Init(int openCount);
  // The star button for `stars` stars was pressed; 0 clears the stars.
  void RateApplication(int stars);
  void AcceptRating();
  void RateLater();
  void CloseWindow(bool report);
  // Mails the feedback form. The dialog closes only once the server took the mail; a mail that
  // cannot be sent leaves the form open and stores nothing.
  void SendMail();
  void ShowFeedBack();
  void ShowRateMarket();
  void RateMarket();
  void OpenRateUS();
  void OpenRateUSRandom();

  // The mail's text for the current form.
  std::string FeedbackBody() const;
  // Whether a mail is on its way.
  bool sending() const { return sending_; }

 private:
  bool IsRated() const;
  void ShowPrompt();
  void OnMailAnswered(bool ok, const std::string& error);
  // The feedback mail from the game's address to the team's, and the server that carries it.
  web::MailMessage FeedbackMail() const;
  web::MailServer FeedbackServer(const ServiceSettings& settings) const;

  bool sending_ = false;
};

// The simple rate dialog: one button to the store page.
class RateUsDialog : public engine::Component {
  KORVIN_COMPONENT(RateUsDialog, engine::Component)
  static void Describe(engine::ClassBuilder<RateUsDialog>& c);

  static constexpr const char* kRateUsKey = "RateUs";

  void RateUs();
};
