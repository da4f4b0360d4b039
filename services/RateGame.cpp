/*
 * Counts game opens in the preferences and shows a star dialog once the count reaches a threshold,
 * unless the rated flag is set. The chosen stars wait in ratedApp until AcceptRating sends four or
 * more to the store page and fewer to the feedback form, which is mailed through the web service.
 * Awake has to run before SendMail, because it copies the addresses and password the mail is built
 * from. Opening the store or closing the window sets the rated flag, while postponing only raises
 * the threshold. A separate small dialog opens the same store page under a preference key of its
 * own.
 */
#include "services/RateGame.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/analytics/AnalyticsSdk.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/web/WebRequests.h"
#include "services/ServiceSettings.h"

namespace {

// What the feedback mail says about the running app.
constexpr const char* kCompanyName = "Korvin Games";
constexpr const char* kProductName = "Korvin City";
constexpr const char* kAppVersion = "1.0.0";
constexpr const char* kEngineName = "Korvin Engine";
constexpr const char* kEngineVersion = "1.0";
constexpr const char* kPlatformName = "Linux";
const std::string kRule(58, '-');

// The system language's name, from the locale the game was started in.
std::string SystemLanguage() {
  struct Language {
    const char* code;
    const char* name;
  };
  static constexpr Language kLanguages[] = {
      {"ar", "Arabic"},  {"de", "German"},     {"en", "English"}, {"es", "Spanish"}, {"fr", "French"},
      {"hi", "Hindi"},   {"it", "Italian"},    {"ja", "Japanese"}, {"ko", "Korean"}, {"nl", "Dutch"},
      {"pl", "Polish"},  {"pt", "Portuguese"}, {"ru", "Russian"}, {"tr", "Turkish"}, {"zh", "Chinese"},
  };
  // POSIX precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG. The first one set and
  // not empty decides, even when its language is not in the table.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] == '\0') continue;
    const std::string_view locale(value);
    for (const Language& language : kLanguages) {
      // Only the first two characters count: "de_DE.UTF-8" gives "de" and so "German", while "C"
      // matches no entry and ends as "Unknown".
      if (locale.substr(0, 2) == language.code) return language.name;
    }
    return "Unknown";
  }
  return "Unknown";
}

}  // namespace

void AnalyticsManager::ReportRateApp(int stars) {
  // A static method has no component to ask for its engine, so the running one is taken from
  // Engine::current().
  engine::Engine::current().Service<analytics::AnalyticsSdk>().CustomEvent(
      "rate_app", {{"rate_app", static_cast<std::int64_t>(stars)}});
}

void AnalyticsManager::ReportRateType(const std::string& type) {
  engine::Engine::current().Service<analytics::AnalyticsSdk>().CustomEvent("rate_type", {{"rate_type", type}});
}

// ---- RatingManager ----------------------------------------------------------------------------

void RatingManager::Describe(engine::ClassBuilder<RatingManager>& c) { c.Method("Init", &RatingManager::Init); }

void RatingManager::Start() { Init(); }

void RatingManager::Init() {
  engine::PreferenceStore& prefs = engine().prefs();
  // A missing counter reads as 0, so the first open is number 1. The saturating add keeps a huge
  // count from wrapping to a negative one, which would fall below the threshold.
  const int opens = engine::SaturatingAdd(prefs.GetInt(kGameOpenCounterKey, 0), 1);
  prefs.SetInt(kGameOpenCounterKey, opens);
  // The open is already stored here, so it counts even in a scene without a dialog.
  if (RateGame* dialog = rateGame.get()) dialog->Init(opens);
}

// ---- RateGame ---------------------------------------------------------------------------------

engine::Handle<RateGame> RateGame::Instance;

void RateGame::Describe(engine::ClassBuilder<RateGame>& c) {
  c.Method("RateApplication", &RateGame::RateApplication);
  c.Method("AcceptRating", &RateGame::AcceptRating);
  c.Method("RateLater", &RateGame::RateLater);
  c.Method("CloseWindow", &RateGame::CloseWindow);
  c.Method("SendMail", &RateGame::SendMail);
  c.Method("ShowFeedBack", &RateGame::ShowFeedBack);
  c.Method("ShowRateMarket", &RateGame::ShowRateMarket);
  c.Method("RateMarket", &RateGame::RateMarket);
  c.Method("OpenRateUS", &RateGame::OpenRateUS);
  c.Method("OpenRateUSRandom", &RateGame::OpenRateUSRandom);
}

void RateGame::Awake() {
  Instance = this;
  const ServiceSettings& settings = engine().Service<ServiceSettings>();
  mailFrom = settings.mailFrom;
  mailFromPassword = settings.mailFromPassword;
  mailTo = settings.mailTo;
}

// A missing key reads as 0, which means not rated.
bool RateGame::IsRated() const { return engine().prefs().GetInt(kIsAppRatedKey, 0) == 1; }

void RateGame::Init(int openCount) {
  // The remindRating field applies until RateLater first stores a threshold; from then on the
  // stored one wins.
  const int remindAt = engine().prefs().GetInt(kRemindRatingKey, remindRating);
  const bool rated = IsRated();
  engine::Log::Info("Game open: " + std::to_string(openCount) + ", remind rating: " + std::to_string(remindAt) +
                    ", is app rated: " + (rated ? "True" : "False"));
  // Reaching the threshold is enough, equality is not needed: with a threshold of 5, open 5
  // prompts, and so does open 6 if the player neither rated nor postponed.
  if (openCount >= remindAt && !rated) {
    ShowPrompt();
  } else {
    engine::SetActive(mainPanel, false);
  }
  engine::SetActive(ratingMarketPanel, false);
  engine::SetActive(feedBackPanel, false);
}

void RateGame::ShowPrompt() {
  // Clearing the stars leaves the accept button as it was, so it is disabled separately below and
  // stays so until a star is pressed.
  RateApplication(0);
  engine::SetActive(mainPanel, true);
  if (engine::Button* accept = acceptButton.get()) accept->SetInteractable(false);
}

void RateGame::RateApplication(int stars) {
  ratedApp = stars;
  const int count = static_cast<int>(starButton.size());
  if (stars >= 1) {
    if (engine::Button* accept = acceptButton.get()) accept->SetInteractable(true);
  }
  for (int i = 0; i < count; ++i) {
    engine::Button* star = starButton[static_cast<std::size_t>(i)].get();
    if (!star) continue;
    engine::Transform& at = star->transform();
    // The star's children are switched, not the button itself, so an unfilled star can still be
    // pressed. With 3 stars, indices 0 to 2 are filled and the rest cleared; an empty slot is
    // skipped without shifting the others.
    for (int child = 0; child < at.childCount(); ++child) at.GetChild(child)->gameObject().SetActive(i < stars);
  }
}

void RateGame::AcceptRating() {
  AnalyticsManager::ReportRateApp(ratedApp);
  if (ratedApp >= 4) {
    RateMarket();
  } else {
    ShowFeedBack();
  }
}

void RateGame::ShowFeedBack() {
  engine::SetActive(mainPanel, false);
  engine::SetActive(feedBackPanel, true);
}

void RateGame::RateMarket() {
  AnalyticsManager::ReportRateType("Rated and open Google Play");
  engine().app().OpenUrl(std::string(kStoreLink) + engine().Service<ServiceSettings>().AppIdentifier);
  // The flag is set once the link has been handed over; whether the player really leaves a rating
  // is not known here.
  engine().prefs().SetInt(kIsAppRatedKey, 1);
  engine::SetActive(mainPanel, false);
}

void RateGame::ShowRateMarket() {
  engine::SetActive(mainPanel, false);
  engine::SetActive(ratingMarketPanel, true);
}

void RateGame::RateLater() {
  AnalyticsManager::ReportRateType("Rate later");
  engine::PreferenceStore& prefs = engine().prefs();
  // The step is added to the threshold, not to the current open count: with a step of 5,
  // postponing at open 5 stores 10, and postponing again then stores 15.
  prefs.SetInt(kRemindRatingKey, engine::SaturatingAdd(prefs.GetInt(kRemindRatingKey, remindRating), remindRating));
  engine::SetActive(mainPanel, false);
}

// Closing counts as rated, so Init no longer prompts. `report` is false after a sent mail, because
// SendMail has already reported that outcome.
void RateGame::CloseWindow(bool report) {
  if (report) AnalyticsManager::ReportRateType("Rated and close");
  engine::SetActive(mainPanel, false);
  engine::SetActive(feedBackPanel, false);
  engine().prefs().SetInt(kIsAppRatedKey, 1);
}

std::string RateGame::FeedbackBody() const {
  // Without control characters the typed address stays on its one line of the body. The message
  // below keeps its line breaks.
  const std::string mail = web::WithoutControlCharacters(userMail ? userMail->text() : std::string());
  const std::string message = userMessage ? userMessage->text() : std::string();
  const std::string identifier = engine().Service<ServiceSettings>().AppIdentifier;
  std::string body;
  auto line = [&](const std::string& text) { body += text + "\n"; };
  line("Hi");
  line("This is a feedback message sent from your application.");
  line("");
  line("Feedback Data:");
  line(kRule);
  line("User mail: " + mail);
  line("Company Name: " + std::string(kCompanyName));
  line("Product Name: " + std::string(kProductName));
  line("Bundle Identifier: " + identifier);
  line("Application Build Version: " + std::string(kAppVersion));
  line(std::string(kEngineName) + " Build Version: " + kEngineVersion);
  line("Device System Language: " + SystemLanguage());
  line("Platform: " + std::string(kPlatformName));
  line("User Rate: " + std::to_string(ratedApp));
  line(kRule);
  line("");
  line("Feedback Message:");
  line(kRule);
  line(message);
  line(kRule);
  return body;
}

void RateGame::SendMail() {
  // One mail at a time: a second press while the first is on its way sends nothing more.
  if (sending_) return;
  AnalyticsManager::ReportRateType("Rated and send Feedback");
  const ServiceSettings& settings = engine().Service<ServiceSettings>();
  // Returning before sending_ is set leaves the form usable for another press.
  if (settings.MailHost.empty() || mailFrom.empty() || mailTo.empty()) {
    engine::Log::Error("Mail not sent: no mail server or address is configured");
    return;
  }
  // Set before the request is handed over, so that an answer can only clear it afterwards.
  sending_ = true;
  // The answer may come after the dialog is destroyed. The handle then yields null and the answer
  // is dropped, where a captured `this` would dangle.
  engine::Handle<RateGame> self(this);
  engine().Service<web::WebRequests>().SendMail(FeedbackServer(settings), FeedbackMail(),
                                                [self](const web::Response& response) {
                                                  if (RateGame* dialog = self.get()) {
                                                    dialog->OnMailAnswered(response.ok, response.error);
                                                  }
                                                });
}

web::MailMessage RateGame::FeedbackMail() const {
  // The typed address goes into a header: its line breaks and other control characters go, so
  // it can never start a header of its own.
  const std::string typedMail = web::WithoutControlCharacters(userMail ? userMail->text() : std::string());
  web::MailMessage message;
  message.from = mailFrom;
  message.to = mailTo;
  message.subject = "Feedback Mail (" + typedMail + ")";
  message.body = FeedbackBody();
  return message;
}

web::MailServer RateGame::FeedbackServer(const ServiceSettings& settings) const {
  web::MailServer server;
  server.host = settings.MailHost;
  server.port = settings.MailPort;
  server.tls = settings.MailTls;
  server.user = mailFrom;
  server.password = mailFromPassword;
  return server;
}

void RateGame::OnMailAnswered(bool ok, const std::string& error) {
  // Cleared on success and failure alike, otherwise a failed mail would block every later attempt.
  sending_ = false;
  if (!ok) {
    engine::Log::Error("Mail not sent: " + error);
    return;
  }
  // Neither the body nor the player's address goes to the log.
  engine::Log::Info("Mail send");
  CloseWindow(false);
}

void RateGame::OpenRateUS() {
  // Neither the open count nor the reminder threshold matters here; only the rated flag holds the
  // panel back.
  if (!IsRated()) engine::SetActive(mainPanel, true);
}

void RateGame::OpenRateUSRandom() {
  if (engine::Random::Range(0, 2) == 1) OpenRateUS();
}

// ---- RateUsDialog -----------------------------------------------------------------------------

void RateUsDialog::Describe(engine::ClassBuilder<RateUsDialog>& c) { c.Method("RateUs", &RateUsDialog::RateUs); }

void RateUsDialog::RateUs() {
  // This is not the key IsRated reads, so RateGame's own prompt is unaffected.
  engine().prefs().SetInt(kRateUsKey, 1);
  engine().app().OpenUrl(std::string(RateGame::kStoreLink) + engine().Service<ServiceSettings>().AppIdentifier);
  gameObject().SetActive(false);
}
