/*
 * Runs web::WebRequests against small HTTP and SMTP servers on the local machine. A request is
 * started with a callback, testsupport::SettleWeb lets the engine go on until the work is done,
 * and the test then looks at the response the callback stored. Downloads go through Fetch, which
 * also checks that no answer comes inside the starting call. Mails follow the same path but are
 * judged by what the SMTP server recorded as well.
 */
#include "platform/web/WebRequests.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/EngineFixture.h"
#include "tests/support/LocalServers.h"
#include "tests/support/WebWait.h"

namespace {

using Server = testsupport::LocalHttpServer;

class WebRequestsTest : public testsupport::EngineFixture {
 public:
  web::WebRequests& Web() { return engine->Service<web::WebRequests>(); }

  // The callback writes to a local by reference, so the request has to be settled before this
  // returns. If no answer came, the failed expectations are recorded and a default response is
  // handed back, so the caller can go on.
  web::Response Fetch(const std::string& url, web::Limits limits = {}) {
    std::optional<web::Response> answer;
    Web().Get(url, limits, [&](const web::Response& response) { answer = response; });
    EXPECT_FALSE(answer) << "answered inside the call";
    EXPECT_TRUE(testsupport::SettleWeb(*engine));
    return answer.value_or(web::Response{});
  }

  testsupport::LocalHttpServer http;
};

TEST_F(WebRequestsTest, ADownloadArrivesOnTheMainThreadInALaterFrame) {
  http.Set("/a.json", Server::Answer(R"({"Version": 1})", "application/json"));
  const web::Response response = Fetch(http.Url("/a.json"));
  EXPECT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, R"({"Version": 1})");
  EXPECT_EQ(response.contentType, "application/json");
}

TEST_F(WebRequestsTest, MisbehavingServersAndForbiddenAddressesEndInAnErrorNeverAHang) {
  const std::string body = "0123456789";
  http.Set("/slow", Server::Slow(body, 3));
  // 4 << 20 is 4194304 bytes, four times the limit set below.
  http.Set("/huge", Server::Huge(4 << 20));
  http.Set("/cut", Server::Truncated(body));
  http.Set("/missing-page", Server::Answer("gone", "text/plain", 404));
  http.Set("/to-file", Server::Redirect("file:///etc/passwd"));
  // Leads to itself, so only a cap on redirects can end it.
  http.Set("/loop", Server::Redirect("/loop"));
  http.Set("/to-good", Server::Redirect("/good"));
  http.Set("/good", Server::Answer(body, "text/plain"));
  web::Limits limits;
  // 1 << 20 is 1048576, the number the error for /huge has to quote.
  limits.maxBytes = 1 << 20;
  limits.timeoutSeconds = 0.5;

  // An empty errorPart is found in any text, so such rows ask only that there is some error
  // message.
  struct Case {
    std::string url;
    bool ok;
    std::string errorPart;
  };
  const Case cases[] = {
      {http.Url("/slow"), false, "timed out"},
      {http.Url("/huge"), false, "larger than 1048576 bytes"},
      {http.Url("/cut"), false, ""},
      {http.Url("/missing-page"), false, "404"},
      {http.Url("/to-file"), false, ""},
      {http.Url("/loop"), false, "redirect"},
      {http.Url("/to-good"), true, ""},
      {"file:///etc/passwd", false, "only http and https"},
      {"ftp://127.0.0.1/x", false, "only http and https"},
      {"http://127.0.0.1/a b", false, "only http and https"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const web::Response response = Fetch(c.url, limits);
    EXPECT_EQ(response.ok, c.ok) << response.error;
    if (c.ok) {
      EXPECT_EQ(response.body, body);
    } else {
      EXPECT_FALSE(response.error.empty());
      EXPECT_NE(response.error.find(c.errorPart), std::string::npos) << response.error;
    }
  }
  // Only the /to-good row leads here, so one hit shows that its redirect was followed once.
  EXPECT_EQ(http.Hits("/good"), 1);
}

TEST_F(WebRequestsTest, AMailReachesTheServerWithItsLoginAndNoInjectedHeader) {
  testsupport::LocalSmtpServer smtp;
  web::MailServer server{"127.0.0.1", smtp.port(), false, "game@example.org", "hunter2"};
  // The subject holds a line break and then what would read as a header of its own; the body has a
  // line that starts with a dot.
  web::MailMessage message{"game@example.org", "team@example.org", "Hello\r\nBcc: victim@example.org",
                           "first line\n.dot line\nlast"};
  std::optional<web::Response> answer;
  Web().SendMail(server, message, [&](const web::Response& response) { answer = response; });
  ASSERT_TRUE(testsupport::SettleWeb(*engine));
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->ok) << answer->error;
  const auto mails = smtp.mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].from, "<game@example.org>");
  ASSERT_EQ(mails[0].recipients.size(), 1u);
  EXPECT_EQ(mails[0].recipients[0], "<team@example.org>");
  EXPECT_FALSE(mails[0].login.empty());
  // The line break is taken out and the rest kept, so "Hello" and "Bcc:" run together in one
  // subject line.
  EXPECT_NE(mails[0].data.find("Subject: HelloBcc: victim@example.org\r\n"), std::string::npos);
  EXPECT_EQ(mails[0].data.find("\r\nBcc:"), std::string::npos);
  // The empty line ends the headers. Each \n of the body is sent as \r\n, and the leading dot is
  // doubled, since in SMTP a line with a lone dot ends the message.
  EXPECT_NE(mails[0].data.find("\r\n\r\nfirst line\r\n..dot line\r\nlast\r\n"), std::string::npos);
}

TEST_F(WebRequestsTest, AMailTheServerRefusesOrCannotBeAddressedFails) {
  testsupport::LocalSmtpServer smtp;
  smtp.Refuse(true);
  struct Case {
    web::MailServer server;
    web::MailMessage message;
  };
  // In order: a server that refuses, a recipient with a line break in it, no host, and port 0.
  // Each must fail through the callback with a message.
  const Case cases[] = {
      {{"127.0.0.1", smtp.port(), false, "", ""}, {"a@b.org", "c@d.org", "s", "b"}},
      {{"127.0.0.1", smtp.port(), false, "", ""}, {"a@b.org", "c@d.org>\r\nRCPT TO:<e@f.org", "s", "b"}},
      {{"", 25, false, "", ""}, {"a@b.org", "c@d.org", "s", "b"}},
      {{"127.0.0.1", 0, false, "", ""}, {"a@b.org", "c@d.org", "s", "b"}},
  };
  for (const Case& c : cases) {
    std::optional<web::Response> answer;
    Web().SendMail(c.server, c.message, [&](const web::Response& response) { answer = response; });
    ASSERT_TRUE(testsupport::SettleWeb(*engine));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_FALSE(answer->error.empty());
  }
  EXPECT_TRUE(smtp.mails().empty());
}

// The flag lives outside the engine, so it can still be read once the engine is gone.
TEST_F(WebRequestsTest, ARequestStillRunningWhenTheGameEndsIsDroppedQuietly) {
  http.Set("/slow", Server::Slow("late", 3));
  bool called = false;
  Web().Get(http.Url("/slow"), {}, [&](const web::Response&) { called = true; });
  // One frame passes with the request under way, and the engine is then destroyed before the slow
  // answer is complete.
  engine->RunFrame();
  engine.reset();
  EXPECT_FALSE(called);
}

}  // namespace
