#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/web/WebAddresses.h"

// Web requests and mail on libcurl. Transfers run on one worker thread (libcurl's multi
// interface); a finished one waits there until the frame's update phase hands it to its callback
// on the main thread. A frame never waits for the network.
//
// Everything that comes from outside is bounded: web requests take http and https only (redirects
// too, and at most a few of them), every transfer has a time limit, and a download stops at its
// size cap. Proxies never see loopback addresses.
namespace web {

// How far one download may go.
struct Limits {
  std::size_t maxBytes = 1 << 20;
  double timeoutSeconds = 10;
  int maxRedirects = 3;
};

struct Response {
  bool ok = false;
  long status = 0;          // the HTTP or SMTP reply code, 0 when there was none
  std::string error;        // why it failed; empty when ok
  std::string body;         // what arrived (web requests)
  std::string contentType;  // as the server named it, empty when it named none
};

// A plain-text mail. Header fields lose their control characters on the way out, so nothing
// typed into them can start a header of its own.
struct MailMessage {
  std::string from;
  std::string to;
  std::string subject;
  std::string body;
};

struct MailServer {
  std::string host;
  int port = 587;
  // STARTTLS is required (port 465: TLS from the first byte); the server's certificate and name
  // are checked against the system's authorities.
  bool tls = true;
  std::string user;
  std::string password;  // never logged
  double timeoutSeconds = 20;
};

using RequestId = std::uint64_t;
using Callback = std::function<void(const Response&)>;

// The message as it goes over the wire: headers, a blank line, the body with CRLF line ends.
std::string ComposeMail(const MailMessage& message);

class WebRequests : public engine::System {
 public:
  explicit WebRequests(engine::Engine& engine);
  ~WebRequests() override;
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  // The callback runs on the main thread in a later frame's update, once; never inside the call.
  // A refused address answers the same way, with the reason.
  RequestId Get(std::string url, Limits limits, Callback done);
  RequestId SendMail(MailServer server, MailMessage message, Callback done);

  // Requests whose callbacks have not run yet.
  std::size_t pending() const { return callbacks_.size(); }
  // For tests and tools: blocks until a finished request waits for the main thread, or nothing is
  // in flight, or the seconds pass. True when a result waits.
  bool WaitForResult(double seconds);

  void OnUpdate() override;

 private:
  struct Transfer;
  struct Finished {
    RequestId id;
    Response response;
  };

  RequestId Submit(std::unique_ptr<Transfer> transfer, Callback done);
  void Work();
  void Finish(RequestId id, Response response);

  std::map<RequestId, Callback> callbacks_;  // main thread only
  RequestId lastId_ = 0;

  std::mutex mutex_;  // guards what follows
  std::condition_variable finished_;
  std::deque<std::unique_ptr<Transfer>> incoming_;
  std::vector<Finished> done_;
  std::size_t inFlight_ = 0;
  bool stopping_ = false;
  void* multi_ = nullptr;  // the worker's CURLM, made before it starts
  std::thread worker_;
};

}  // namespace web
