/*
 * Runs downloads and outgoing mail on one worker thread and brings the outcomes back to the main
 * thread. Get and SendMail answer bad input through Finish, or pass a Transfer to Submit, which
 * queues it in incoming_ and wakes the worker. Work prepares it, drives it through libcurl's multi
 * interface and puts its Response in done_, from where OnUpdate runs the callback. Both queues are
 * shared under mutex_, while callbacks_ stays with the main thread.
 */
#include "platform/web/WebRequests.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

namespace web {
namespace {

// Proxies from the environment never carry loopback traffic.
constexpr const char* kNoProxy = "localhost,127.0.0.1,::1";

// Shared by all instances, so libcurl's global setup runs once per process.
std::once_flag globalInit;

// The lower bound matters because libcurl reads a timeout of 0 as no limit: 0 seconds becomes 1
// ms, 10 becomes 10000, and 7200 is cut to 3600000.
long Milliseconds(double seconds) { return static_cast<long>(std::clamp(seconds, 0.001, 3600.0) * 1000); }

}  // namespace

std::string ComposeMail(const MailMessage& message) {
  std::string wire = "From: <" + WithoutControlCharacters(message.from) + ">\r\n";
  wire += "To: <" + WithoutControlCharacters(message.to) + ">\r\n";
  wire += "Subject: " + WithoutControlCharacters(message.subject) + "\r\n";
  wire += "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
  // Bare CR or LF become CRLF; libcurl itself escapes a line that starts with a dot.
  for (std::size_t i = 0; i < message.body.size(); ++i) {
    const char c = message.body[i];
    if (c == '\r') {
      // Skips the LF of a CRLF pair so that it counts as one line end: "a\r\n\rb" gives a, two
      // CRLFs, then b.
      if (i + 1 < message.body.size() && message.body[i + 1] == '\n') ++i;
      wire += "\r\n";
    } else if (c == '\n') {
      wire += "\r\n";
    } else {
      wire += c;
    }
  }
  // An empty body adds nothing here, since the blank line after the headers already ends in CRLF.
  if (!wire.ends_with("\r\n")) wire += "\r\n";
  return wire;
}

// One request, owned by the worker from submission to its end.
struct WebRequests::Transfer {
  enum class Kind { Get, Mail };
  Kind kind = Kind::Get;
  RequestId id = 0;
  std::string url;
  Limits limits;
  MailServer server;
  MailMessage message;

  CURL* easy = nullptr;
  curl_slist* recipients = nullptr;
  std::string body;
  bool tooLarge = false;
  std::string payload;
  // Bytes of payload already handed to libcurl; never more than payload.size().
  std::size_t sent = 0;
  // libcurl keeps a pointer to this buffer and to the Transfer itself, so a Transfer must stay at
  // one address while its handle lives; the unique_ptr moves between queues leave it in place.
  char error[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (recipients) curl_slist_free_all(recipients);
    if (easy) curl_easy_cleanup(easy);
  }

  static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const std::size_t bytes = size * count;
    // Checked before appending, so body never grows past the cap: with a cap of 100 and 90 bytes
    // held, a chunk of 20 is dropped whole and the transfer aborted.
    if (transfer.body.size() + bytes > transfer.limits.maxBytes) {
      // The abort reaches Result as a plain write error; this flag lets it name the size as the
      // reason.
      transfer.tooLarge = true;
      return CURL_WRITEFUNC_ERROR;
    }
    transfer.body.append(data, bytes);
    return bytes;
  }

  static std::size_t Read(char* buffer, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    // Once everything is sent this is 0, which tells libcurl that the upload is complete.
    const std::size_t bytes = std::min(size * count, transfer.payload.size() - transfer.sent);
    std::memcpy(buffer, transfer.payload.data() + transfer.sent, bytes);
    transfer.sent += bytes;
    return bytes;
  }

  // Worker thread. False when libcurl refused an option.
  bool Prepare() {
    easy = curl_easy_init();
    if (!easy) return false;
    bool ok = true;
    // After the first refused option ok stays false and the later calls are skipped.
    auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK; };
    set(CURLOPT_PRIVATE, static_cast<void*>(this));
    set(CURLOPT_ERRORBUFFER, error);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_NOPROXY, kNoProxy);
    if (kind == Kind::Get) {
      set(CURLOPT_URL, url.c_str());
      set(CURLOPT_PROTOCOLS_STR, "http,https");
      set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
      set(CURLOPT_FOLLOWLOCATION, limits.maxRedirects > 0 ? 1L : 0L);
      set(CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, limits.maxRedirects)));
      set(CURLOPT_TIMEOUT_MS, Milliseconds(limits.timeoutSeconds));
      set(CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(limits.timeoutSeconds));
      set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
      set(CURLOPT_FAILONERROR, 1L);
      set(CURLOPT_USERAGENT, "KorvinCity/1.0");
      set(CURLOPT_WRITEFUNCTION, &Transfer::Write);
      set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    } else {
      // With tls on, port 465 speaks TLS from the start through smtps, while a port such as 587
      // starts as smtp and must upgrade, as CURLOPT_USE_SSL demands below.
      const bool implicitTls = server.tls && server.port == 465;
      url = std::string(implicitTls ? "smtps://" : "smtp://") + server.host + ":" + std::to_string(server.port);
      set(CURLOPT_URL, url.c_str());
      set(CURLOPT_PROTOCOLS_STR, "smtp,smtps");
      set(CURLOPT_USE_SSL, server.tls ? static_cast<long>(CURLUSESSL_ALL) : static_cast<long>(CURLUSESSL_NONE));
      set(CURLOPT_SSL_VERIFYPEER, 1L);
      set(CURLOPT_SSL_VERIFYHOST, 2L);
      set(CURLOPT_TIMEOUT_MS, Milliseconds(server.timeoutSeconds));
      set(CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(server.timeoutSeconds));
      // An empty password means no login at all, even when a user name is set.
      if (!server.password.empty()) {
        set(CURLOPT_USERNAME, server.user.c_str());
        set(CURLOPT_PASSWORD, server.password.c_str());
      }
      const std::string from = "<" + message.from + ">";
      set(CURLOPT_MAIL_FROM, from.c_str());  // copied by libcurl
      // Unlike strings, libcurl does not copy this list, so the Transfer keeps it until its
      // destructor.
      recipients = curl_slist_append(nullptr, ("<" + message.to + ">").c_str());
      set(CURLOPT_MAIL_RCPT, recipients);
      payload = ComposeMail(message);
      set(CURLOPT_READFUNCTION, &Transfer::Read);
      set(CURLOPT_READDATA, static_cast<void*>(this));
      set(CURLOPT_UPLOAD, 1L);
    }
    return ok;
  }

  // Needs the easy handle still alive. The body is handed over on success only, so a download that
  // broke off leaves none of its partial text.
  Response Result(CURLcode code) const {
    Response response;
    long status = 0;
    // Read before success is judged, so a page refused with 404 still reports that status beside
    // its error.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    if (kind == Kind::Get) {
      char* type = nullptr;
      // The pointer belongs to the handle; the assignment copies the text before the handle goes.
      if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) response.contentType = type;
    }
    if (code == CURLE_OK) {
      response.ok = true;
      response.body = body;
      return response;
    }
    // Either Write hit the cap, or libcurl itself stopped on the announced size.
    if (tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      response.error = "larger than " + std::to_string(limits.maxBytes) + " bytes";
    } else if (error[0] != '\0') {
      response.error = error;
    } else {
      response.error = curl_easy_strerror(code);
    }
    return response;
  }
};

WebRequests::WebRequests(engine::Engine&) {
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Stops the worker without waiting for its transfers to finish. Callbacks that have not run by
// then are dropped uncalled.
WebRequests::~WebRequests() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Cuts short the worker's poll, which could otherwise delay the join by up to a second.
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
  if (worker_.joinable()) worker_.join();
  // Requests the worker never took up are freed here, after the join, when no other thread touches
  // the queue.
  incoming_.clear();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

RequestId WebRequests::Get(std::string url, Limits limits, Callback done) {
  if (!IsWebUrl(url)) {
    const RequestId id = ++lastId_;
    callbacks_.emplace(id, std::move(done));
    // Queued rather than called, so the caller has the id before its callback runs.
    Finish(id, Response{false, 0, "only http and https addresses are fetched", {}, {}});
    return id;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->url = std::move(url);
  transfer->limits = limits;
  return Submit(std::move(transfer), std::move(done));
}

RequestId WebRequests::SendMail(MailServer server, MailMessage message, Callback done) {
  std::string refusal;
  // The host is pasted into a URL in Prepare, where any of these characters would end the host
  // part or change its meaning.
  if (server.host.empty() || HasControlOrSpace(server.host) || server.host.find_first_of("/@?#") != std::string::npos) {
    refusal = "no usable mail server";
  } else if (server.port < 1 || server.port > 65535) {
    refusal = "the mail server's port is out of range";
  } else if (!IsMailAddress(message.from) || !IsMailAddress(message.to)) {
    refusal = "the sender or the recipient is not a mail address";
  }
  if (!refusal.empty()) {
    const RequestId id = ++lastId_;
    callbacks_.emplace(id, std::move(done));
    Finish(id, Response{false, 0, refusal, {}, {}});
    return id;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->kind = Transfer::Kind::Mail;
  transfer->server = std::move(server);
  transfer->message = std::move(message);
  return Submit(std::move(transfer), std::move(done));
}

RequestId WebRequests::Submit(std::unique_ptr<Transfer> transfer, Callback done) {
  const RequestId id = ++lastId_;
  transfer->id = id;
  callbacks_.emplace(id, std::move(done));
  {
    std::lock_guard lock(mutex_);
    if (!multi_) multi_ = curl_multi_init();
    incoming_.push_back(std::move(transfer));
    ++inFlight_;
    // The thread starts with the first request, after multi_ is set; its first step waits for this
    // lock.
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  return id;
}

// For requests refused before Submit: they were never counted in inFlight_, so it is not lowered
// here.
void WebRequests::Finish(RequestId id, Response response) {
  std::lock_guard lock(mutex_);
  done_.push_back(Finished{id, std::move(response)});
  finished_.notify_all();
}

void WebRequests::Work() {
  CURLM* multi = nullptr;
  {
    std::lock_guard lock(mutex_);
    multi = static_cast<CURLM*>(multi_);
  }
  std::map<RequestId, std::unique_ptr<Transfer>> running;
  for (;;) {
    std::deque<std::unique_ptr<Transfer>> arrived;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      // Takes the whole queue at once, so that the slow setup below runs without the lock.
      arrived.swap(incoming_);
    }
    for (auto& transfer : arrived) {
      // A transfer that fails here stays in arrived and is freed with it at the end of this round.
      if (!transfer->Prepare() || curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
        Response refused{false, 0, "the request could not be set up", {}, {}};
        std::lock_guard lock(mutex_);
        --inFlight_;
        done_.push_back(Finished{transfer->id, std::move(refused)});
        finished_.notify_all();
        continue;
      }
      const RequestId id = transfer->id;
      running.emplace(id, std::move(transfer));
    }
    int active = 0;
    curl_multi_perform(multi, &active);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      void* owner = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
      auto* transfer = static_cast<Transfer*>(owner);
      // The result must be taken first: removing the handle invalidates message, and erasing the
      // entry destroys the transfer, which is why id is copied out before that.
      Response response = transfer->Result(message->data.result);
      curl_multi_remove_handle(multi, transfer->easy);
      const RequestId id = transfer->id;
      running.erase(id);
      // The count and the result change under one lock, so WaitForResult cannot see nothing in
      // flight while the result is still missing.
      std::lock_guard lock(mutex_);
      --inFlight_;
      done_.push_back(Finished{id, std::move(response)});
      finished_.notify_all();
    }
    // Sleeps until there is network activity, a wakeup from Submit or the destructor, or a second
    // has passed. A wakeup sent before the poll begins still ends it at once.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // Handles must leave the multi handle before running's destructor cleans them up.
  for (auto& [id, transfer] : running) curl_multi_remove_handle(multi, transfer->easy);
}

bool WebRequests::WaitForResult(double seconds) {
  std::unique_lock lock(mutex_);
  // With nothing in flight this returns at once instead of waiting out the seconds.
  finished_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return !done_.empty() || inFlight_ == 0; });
  return !done_.empty();
}

void WebRequests::OnUpdate() {
  std::vector<Finished> ready;
  {
    std::lock_guard lock(mutex_);
    // Callbacks then run without the lock, so they may call Get or SendMail; a refusal queued by
    // one waits for the next update.
    ready.swap(done_);
  }
  for (Finished& finished : ready) {
    auto found = callbacks_.find(finished.id);
    if (found == callbacks_.end()) continue;
    Callback callback = std::move(found->second);
    // Erased before the call, so pending() no longer counts this request while its callback runs.
    callbacks_.erase(found);
    if (callback) callback(finished.response);
  }
}

}  // namespace web
