/*
 * Plays the rating prompt from the counted game opens to its outcome: postponed, sent to the store
 * page, or a feedback form whose mail goes to a local SMTP server. The state that matters lies in
 * the preferences gameOpenCounter, remindRating and isAppRated, which carry over from one LoadMenu
 * to the next. Tests therefore seed the counter before loading the menu, and write the mail
 * settings first where mail is involved. Results are read from the visible panels, the analytics
 * events, the opened links, the received mails and the log.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/AnalyticsSdk.h"
#include "platform/engine/Log.h"
#include "services/RateGame.h"
#include "tests/core/menu/MenuFixture.h"
#include "tests/support/LocalServers.h"
#include "tests/support/WebWait.h"

namespace {

// Object paths in the menu scene; renaming an object there breaks the lookups built on these.
constexpr const char* kDialog = "RatingCanvas/RateGame";
constexpr const char* kStars = "RatingCanvas/RateGame/RatePanel/Dialog";
constexpr const char* kForm = "RatingCanvas/RateGame/FeedbackPanel/Dialog";
// An unusual text, so that finding it in the log can only mean the password was written there.
constexpr const char* kPassword = "pw-7f3a9c";

class RatingPromptTest : public testsupport::MenuFixture {
 public:
  // Replaces the whole file, so entries from an earlier call are gone. The temporary stream closes
  // at the end of the statement, and the file is complete on return.
  void Settings(nlohmann::json settings) {
    std::ofstream(folder.path() / "services.json") << settings.dump();
  }
  void MailSettings(int port) {
    Settings({{"MailHost", "127.0.0.1"}, {"MailPort", port}, {"MailTls", false}, {"mailFrom", "game@korvin.test"},
              {"mailFromPassword", kPassword}, {"mailTo", "team@korvin.test"}});
  }
  bool PromptShown() const { return Shown(kStars); }
  RateGame& Rate() { return On<RateGame>(kDialog); }
  // Stars are numbered from 1, as their object names are.
  void Star(int k) { Press(std::string(kStars) + "/Stars/Star" + std::to_string(k)); }
  // Keeps only the events of one service; those of others would shift the positions the tests rely
  // on.
  std::vector<analytics::LoggedEvent> EngineEvents() {
    std::vector<analytics::LoggedEvent> found;
    for (const auto& event : engine->Service<analytics::AnalyticsSdk>().events()) {
      if (event.service == "engine") found.push_back(event);
    }
    return found;
  }
  // Gives -1 for a key that was never stored, which tells it apart from a stored 0.
  int Pref(const char* key) { return engine->prefs().GetInt(key, -1); }

  engine::LogCapture log;
};

// The reminder starts at 3, and each postponement moves it on by 3. Open 3 shows the prompt and
// sets 6, open 6 sets 9, open 9 sets 12; open 10 is below 12 and shows nothing.
TEST_F(RatingPromptTest, ThePromptComesAtTheThirdOpenAndEachPostponementMovesItThreeOpensOn) {
  std::vector<int> shownAt;
  for (int open = 1; open <= 10; ++open) {
    LoadMenu();
    if (!PromptShown()) continue;
    shownAt.push_back(open);
    Press(std::string(kStars) + "/LaterButton");
    EXPECT_FALSE(PromptShown());
  }
  EXPECT_EQ(shownAt, (std::vector<int>{3, 6, 9}));
  EXPECT_EQ(Pref("gameOpenCounter"), 10);
  EXPECT_EQ(Pref("remindRating"), 12);
  EXPECT_TRUE(log.Contains("Game open: 3, remind rating: 3, is app rated: False"));
}

TEST_F(RatingPromptTest, WithNoReminderStepThePromptShowsAtEveryOpenUntilClosedForGood) {
  // A small scene of its own is built because the step must be 0 before the component first runs.
  engine->RegisterScene("Prompt", [](engine::Scene& scene) {
    auto& rate = scene.CreateObject("Rate").AddComponent<RateGame>();
    rate.mainPanel = scene.CreateObject("Stars", &rate.transform());
    rate.feedBackPanel = scene.CreateObject("Form", &rate.transform());
    rate.remindRating = 0;
    scene.CreateObject("Counter").AddComponent<RatingManager>().rateGame = rate;
  });
  auto shown = [&] { return engine->activeScene()->FindByPath("Rate/Stars")->activeSelf(); };
  for (int open = 1; open <= 3; ++open) {
    engine->LoadSceneNow("Prompt");
    engine->RunFrame();
    EXPECT_TRUE(shown()) << open;
    // Postponing by a step of 0 moves nothing, so the next open shows the prompt again.
    engine->activeScene()->FindByPath("Rate")->GetComponent<RateGame>()->RateLater();
  }
  // Closing with true stores the game as rated, which outweighs the reminder from then on.
  engine->activeScene()->FindByPath("Rate")->GetComponent<RateGame>()->CloseWindow(true);
  engine->LoadSceneNow("Prompt");
  engine->RunFrame();
  EXPECT_FALSE(shown());
  EXPECT_EQ(Pref("isAppRated"), 1);
  EXPECT_EQ(EngineEvents().back().parameters, (std::vector<analytics::Parameter>{{"rate_type", "Rated and close"}}));
}

TEST_F(RatingPromptTest, FiveStarsOpenTheStorePageAndThePromptNeverComesBack) {
  // With 2 opens stored, loading the menu is the third one, at which the prompt is due.
  engine->prefs().SetInt("gameOpenCounter", 2);
  LoadMenu();
  ASSERT_TRUE(PromptShown());
  const std::string accept = std::string(kStars) + "/AcceptButton";
  EXPECT_FALSE(On<engine::Button>(accept).IsInteractable());
  Press(accept);
  EXPECT_TRUE(EngineEvents().empty()) << "a disabled accept reports nothing";
  Star(2);
  // Choosing star 2 fills the stars up to it and no further; the later choice of star 5 replaces
  // it.
  EXPECT_TRUE(At(std::string(kStars) + "/Stars/Star2/Filled").activeSelf());
  EXPECT_FALSE(At(std::string(kStars) + "/Stars/Star3/Filled").activeSelf());
  Star(5);
  EXPECT_TRUE(At(std::string(kStars) + "/Stars/Star5/Filled").activeSelf());
  Press(accept);

  const auto events = EngineEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "rate_app");
  EXPECT_EQ(events[0].parameters, (std::vector<analytics::Parameter>{{"rate_app", std::int64_t{5}}}));
  EXPECT_EQ(events[1].parameters,
            (std::vector<analytics::Parameter>{{"rate_type", std::string("Rated and open Google Play")}}));
  EXPECT_EQ(engine->app().openedUrls().back(), "market://details?id=com.korvin.city.police");
  EXPECT_FALSE(PromptShown());
  // These are opens 4 to 7, which include 6, where a merely postponed prompt would return. Asking
  // for the dialog directly must not bring it back either.
  for (int open = 0; open < 4; ++open) {
    LoadMenu();
    EXPECT_FALSE(PromptShown());
    Rate().OpenRateUS();
    EXPECT_FALSE(PromptShown());
  }
}

TEST_F(RatingPromptTest, ThreeStarsOpenTheFormWhoseMailTheServerReceivesWithoutAnInjectedHeader) {
  // The server starts first because its port goes into the settings.
  testsupport::LocalSmtpServer smtp;
  MailSettings(smtp.port());
  engine->prefs().SetInt("gameOpenCounter", 2);
  LoadMenu();
  Star(3);
  Press(std::string(kStars) + "/AcceptButton");
  EXPECT_EQ(EngineEvents().at(0).parameters, (std::vector<analytics::Parameter>{{"rate_app", std::int64_t{3}}}));
  ASSERT_TRUE(Shown(kForm));
  EXPECT_FALSE(PromptShown());

  // A line break inside a mail header would begin a new header. The address therefore has to lose
  // it and end up as one run of text in the subject.
  On<engine::InputField>(std::string(kForm) + "/UserMail").SetText("player@mail.test\r\nBcc: everyone@mail.test");
  On<engine::InputField>(std::string(kForm) + "/UserMessage").SetText("The taxi\nis too slow.");
  Press(std::string(kForm) + "/SendButton");
  Press(std::string(kForm) + "/SendButton");  // a second press while the first is on its way
  EXPECT_TRUE(Shown(kForm)) << "the form waits for the server";
  // The mail is sent in the background; until it has settled, the server's list cannot be relied
  // on.
  ASSERT_TRUE(testsupport::SettleWeb(*engine));

  const auto mails = smtp.mails();
  // One mail for two presses: the second was ignored while the first was still under way.
  ASSERT_EQ(mails.size(), 1u);
  const std::string& data = mails[0].data;
  EXPECT_EQ(mails[0].from, "<game@korvin.test>");
  EXPECT_EQ(mails[0].recipients, (std::vector<std::string>{"<team@korvin.test>"}));
  EXPECT_NE(data.find("Subject: Feedback Mail (player@mail.testBcc: everyone@mail.test)\r\n"), std::string::npos);
  EXPECT_EQ(data.find("\r\nBcc:"), std::string::npos);
  const std::string rule(58, '-');
  EXPECT_NE(data.find("\r\n\r\nHi\r\nThis is a feedback message sent from your application.\r\n\r\nFeedback Data:\r\n" +
                      rule + "\r\nUser mail: player@mail.test"),
            std::string::npos);
  EXPECT_NE(data.find("Bundle Identifier: com.korvin.city.police\r\n"), std::string::npos);
  EXPECT_NE(data.find("Korvin Engine Build Version: "), std::string::npos);
  // The message was typed with a bare line feed, but SMTP lines end in CR LF, so it arrives as two
  // proper lines.
  EXPECT_NE(data.find("User Rate: 3\r\n" + rule + "\r\n\r\nFeedback Message:\r\n" + rule +
                      "\r\nThe taxi\r\nis too slow.\r\n" + rule + "\r\n"),
            std::string::npos);

  EXPECT_FALSE(Shown(kForm));
  EXPECT_EQ(Pref("isAppRated"), 1);
  EXPECT_EQ(EngineEvents().back().parameters,
            (std::vector<analytics::Parameter>{{"rate_type", std::string("Rated and send Feedback")}}));
  EXPECT_TRUE(log.Contains("Mail send"));
  // The log confirms the sending without the player's address, the message or the password.
  EXPECT_FALSE(log.Contains("player@mail.test"));
  EXPECT_FALSE(log.Contains("too slow"));
  EXPECT_FALSE(log.Contains(kPassword));
}

// Covers a server that refuses and settings without any mail entry; both must end alike for the
// player.
TEST_F(RatingPromptTest, AMailThatCannotBeSentKeepsTheFormOpenAndStoresNothing) {
  testsupport::LocalSmtpServer smtp;
  smtp.Refuse(true);
  struct Case {
    std::string name;
    std::function<void(RatingPromptTest&)> settings;
  };
  const Case cases[] = {
      {"refused", [&](RatingPromptTest& t) { t.MailSettings(smtp.port()); }},
      {"not configured", [](RatingPromptTest& t) { t.Settings(nlohmann::json::object()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends the old engine before the new one is made. Assignment alone would build the second
    // while the first still lives on the same folder.
    engine.reset();
    engine = std::make_unique<engine::Engine>(engine::EngineOptions{folder.path()});
    scenes::RegisterAll(*engine);
    c.settings(*this);
    // Set in each case, as the previous one has counted an open of its own.
    engine->prefs().SetInt("gameOpenCounter", 2);
    LoadMenu();
    Star(1);
    Press(std::string(kStars) + "/AcceptButton");
    Press(std::string(kForm) + "/SendButton");
    ASSERT_TRUE(testsupport::SettleWeb(*engine));
    EXPECT_TRUE(Shown(kForm));
    // Without this key the game does not count as rated, so the prompt can return at a later open.
    EXPECT_FALSE(engine->prefs().HasKey("isAppRated"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Mail not sent"));
    EXPECT_FALSE(log.Contains(kPassword));
    // Otherwise the error line of the first case would satisfy the check of the second.
    log.Clear();
  }
  EXPECT_TRUE(smtp.mails().empty());
}

}  // namespace

namespace {

// This dialog has no stars or form: one call opens the store page, stores a key of its own,
// "RateUs", and hides the object.
TEST_F(RatingPromptTest, TheSimpleRateDialogOpensTheStorePageAndMarksItself) {
  engine->RegisterScene("Simple", [](engine::Scene& scene) { scene.CreateObject("RateUs").AddComponent<RateUsDialog>(); });
  engine->LoadSceneNow("Simple");
  engine::GameObject& dialog = *engine->activeScene()->FindByPath("RateUs");
  dialog.GetComponent<RateUsDialog>()->RateUs();
  EXPECT_TRUE(engine->prefs().HasKey("RateUs"));
  EXPECT_EQ(engine->app().openedUrls().back(), "market://details?id=com.korvin.city.police");
  EXPECT_FALSE(dialog.activeSelf());
}

}  // namespace
