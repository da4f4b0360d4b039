/*
 * Gives tests real TCP peers for HTTP and mail on the loopback interface. The base class owns the
 * listening socket and the thread that accepts connections, and passes each one to the virtual
 * Serve, which talks through the shared read and send helpers. The derived servers start that
 * thread in their constructor and stop it in their destructor, because it uses their members. The
 * test's thread and the server's meet in the routes, hit counts and recorded mails, guarded by a
 * mutex, and in atomic flags.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Small servers a test starts on 127.0.0.1 and stops when it is done. Each serves one connection
// at a time on its own thread; every loop waits at most 50 ms at a time and ends once the server
// is stopped, so a test never hangs on them.
namespace testsupport {

// A derived class calls Start once its own members exist and Stop before they go. The destructor
// here is too late for that: by then the derived Serve is no longer there to call.
class LoopbackServer {
 public:
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  virtual ~LoopbackServer() { Stop(); }

  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

  // The order matters: the flag ends the loops, the join waits for the thread, and only then is
  // the listener closed, so the thread never polls a closed or reused descriptor. A second call
  // finds nothing left to do, which lets both destructors call it.
  void Stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
  }

 protected:
  LoopbackServer() = default;

  // Binds a free port and starts serving; Serve gets each accepted connection.
  void Start() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, so servers running side by side do not collide;
    // getsockname below tells which it was.
    address.sin_port = 0;
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // On failure no thread starts and port() stays 0.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 8) != 0) {
      ::close(listener_);
      listener_ = -1;
      return;
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The timeout is what lets the loop see the stop flag while no client comes.
        if (::poll(&waiting, 1, 50) <= 0) continue;
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        Serve(connection);
        ::close(connection);
      }
    });
  }

  // Runs on the server's thread. It may return at any point but must not close the connection, as
  // the accept loop does that afterwards.
  virtual void Serve(int connection) = 0;

  bool stopping() const { return stopping_; }

  // Reads what has arrived, waiting up to 50 ms at a time; false once the peer is gone, the
  // server stops or `seconds` pass.
  bool ReadSome(int connection, std::string& into, double seconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!stopping_ && std::chrono::steady_clock::now() < end) {
      pollfd waiting{connection, POLLIN, 0};
      if (::poll(&waiting, 1, 50) <= 0) continue;
      char buffer[4096];
      const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
      // 0 means the peer has closed its side, a negative value an error; both end the reading.
      if (got <= 0) return false;
      into.append(buffer, static_cast<std::size_t>(got));
      return true;
    }
    return false;
  }

  // Reads until the text holds `marker`; the text up to and including it is returned.
  bool ReadUntil(int connection, std::string& buffer, const std::string& marker, std::string& taken) {
    // What follows the marker stays in the buffer for the next call: "EHLO a\r\nQUIT\r\n" read up
    // to "\r\n" gives "EHLO a\r\n" and leaves "QUIT\r\n". The time limit starts anew with each
    // ReadSome, so it bounds a silence, not the whole read.
    for (;;) {
      const std::size_t at = buffer.find(marker);
      if (at != std::string::npos) {
        taken = buffer.substr(0, at + marker.size());
        buffer.erase(0, at + marker.size());
        return true;
      }
      if (!ReadSome(connection, buffer)) return false;
    }
  }

  static bool SendAll(int connection, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
      // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a write to a
      // closed peer into an error return, where SIGPIPE would by default end the test program.
      const ssize_t wrote = ::send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
      if (wrote <= 0) return false;
      sent += static_cast<std::size_t>(wrote);
    }
    return true;
  }

  // Holds the connection for the given seconds of real time, ending early when the server stops
  // or the peer hangs up.
  void Hold(int connection, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!stopping_ && std::chrono::steady_clock::now() < end) {
      pollfd waiting{connection, POLLIN, 0};
      if (::poll(&waiting, 1, 20) <= 0) continue;
      // Arriving bytes are thrown away; reading them is how a hang-up shows, as a result of 0.
      char buffer[256];
      if (::recv(connection, buffer, sizeof buffer, 0) <= 0) return;
    }
  }

 private:
  // Atomic because the test's thread sets it while the server's thread reads it. It is never
  // reset, so a stopped server does not serve again.
  std::atomic<bool> stopping_{false};
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// Serves fixed answers by path, and misbehaves where a route asks it to.
class LocalHttpServer : public LoopbackServer {
 public:
  enum class Mischief {
    None,
    Slow,       // waits `holdSeconds` before answering
    Huge,       // streams `hugeBytes` bytes without announcing a length
    Truncated,  // announces more bytes than it sends, then hangs up
    Redirect,   // 302 to `location`
  };
  struct Route {
    std::string body;
    std::string contentType = "application/octet-stream";
    int status = 200;
    Mischief mischief = Mischief::None;
    double holdSeconds = 0;
    std::size_t hugeBytes = 0;
    std::string location;
  };
  static Route Answer(std::string body, std::string contentType, int status = 200) {
    Route route;
    route.body = std::move(body);
    route.contentType = std::move(contentType);
    route.status = status;
    return route;
  }
  static Route Slow(std::string body, double holdSeconds) {
    Route route = Answer(std::move(body), "text/plain");
    route.mischief = Mischief::Slow;
    route.holdSeconds = holdSeconds;
    return route;
  }
  static Route Huge(std::size_t bytes) {
    Route route = Answer("", "text/plain");
    route.mischief = Mischief::Huge;
    route.hugeBytes = bytes;
    return route;
  }
  static Route Truncated(std::string body, std::string contentType = "text/plain") {
    Route route = Answer(std::move(body), std::move(contentType));
    route.mischief = Mischief::Truncated;
    return route;
  }
  static Route Redirect(std::string location) {
    Route route = Answer("", "text/plain", 302);
    route.mischief = Mischief::Redirect;
    route.location = std::move(location);
    return route;
  }

  LocalHttpServer() { Start(); }
  ~LocalHttpServer() override { Stop(); }

  std::string Url(const std::string& path) const { return "http://" + address() + path; }

  void Set(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
  }
  // Later requests for the path get a 404, while its hit count stays.
  void Remove(const std::string& path) {
    std::lock_guard lock(mutex_);
    routes_.erase(path);
  }
  // How often a path was asked for.
  int Hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto found = hits_.find(path);
    return found == hits_.end() ? 0 : found->second;
  }
  int TotalHits() const {
    std::lock_guard lock(mutex_);
    int total = 0;
    for (const auto& [path, count] : hits_) total += count;
    return total;
  }

 protected:
  void Serve(int connection) override {
    std::string buffer;
    std::string head;
    if (!ReadUntil(connection, buffer, "\r\n\r\n", head)) return;
    // The path lies between the first two spaces: "GET /a HTTP/1.1" has them at 3 and 6, which
    // gives the two characters "/a". A query string stays part of the path, for routes and hits
    // alike.
    const std::size_t pathStart = head.find(' ');
    const std::size_t pathEnd = head.find(' ', pathStart + 1);
    if (pathStart == std::string::npos || pathEnd == std::string::npos) return;
    const std::string path = head.substr(pathStart + 1, pathEnd - pathStart - 1);
    Route route;
    bool found = false;
    {
      // The route is copied so that the lock is free during a slow or long answer; a Set made
      // meanwhile applies from the next request on. Hits are counted before the lookup, so paths
      // without a route count too.
      std::lock_guard lock(mutex_);
      ++hits_[path];
      auto at = routes_.find(path);
      if (at != routes_.end()) {
        route = at->second;
        found = true;
      }
    }
    if (!found) {
      SendAll(connection, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      return;
    }
    switch (route.mischief) {
      case Mischief::Slow:
        // After the wait this goes on to the ordinary answer below the switch.
        Hold(connection, route.holdSeconds);
        break;
      case Mischief::Redirect:
        SendAll(connection, "HTTP/1.1 302 Found\r\nLocation: " + route.location +
                                "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
      case Mischief::Huge: {
        SendAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: " + route.contentType + "\r\nConnection: close\r\n\r\n");
        const std::string chunk(64 * 1024, 'x');
        // Whole chunks are sent, so the amount rounds up to a multiple of 65536: 100000 bytes
        // asked for become 131072.
        for (std::size_t sent = 0; sent < route.hugeBytes && !stopping(); sent += chunk.size()) {
          if (!SendAll(connection, chunk)) break;
        }
        return;
      }
      case Mischief::Truncated:
        // The announced length always exceeds the body: 5 bytes are announced as 20, an empty body
        // as 10.
        SendAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: " + route.contentType +
                                "\r\nContent-Length: " + std::to_string(route.body.size() * 2 + 10) +
                                "\r\nConnection: close\r\n\r\n" + route.body);
        return;
      case Mischief::None:
        break;
    }
    SendAll(connection, "HTTP/1.1 " + std::to_string(route.status) + " Answer\r\nContent-Type: " + route.contentType +
                            "\r\nContent-Length: " + std::to_string(route.body.size()) +
                            "\r\nConnection: close\r\n\r\n" + route.body);
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> hits_;
};

// Takes mail and records what it received: the envelope, the login and the message. With
// `refuse` set it turns every sender away.
class LocalSmtpServer : public LoopbackServer {
 public:
  struct Mail {
    std::string from;                     // the MAIL FROM argument
    std::vector<std::string> recipients;  // the RCPT TO arguments
    std::string login;                    // the AUTH PLAIN credentials as sent (base64)
    std::string data;                     // the message as it came, up to the final dot
  };

  LocalSmtpServer() { Start(); }
  ~LocalSmtpServer() override { Stop(); }

  // Looked at on each MAIL FROM, so a change also reaches a session that is already open.
  void Refuse(bool refuse) { refuse_ = refuse; }
  std::vector<Mail> mails() const {
    std::lock_guard lock(mutex_);
    return mails_;
  }

 protected:
  void Serve(int connection) override {
    std::string buffer;
    Mail mail;
    if (!SendAll(connection, "220 loopback ESMTP\r\n")) return;
    for (std::string line; ReadUntil(connection, buffer, "\r\n", line);) {
      // Ten characters are enough to tell the commands apart, the longest being "AUTH PLAIN" and
      // "MAIL FROM:". Commands not named below get the plain 250.
      const std::string upper = Upper(line.substr(0, 10));
      std::string reply = "250 OK\r\n";
      if (upper.starts_with("EHLO") || upper.starts_with("HELO")) {
        reply = "250-loopback\r\n250-AUTH PLAIN\r\n250 8BITMIME\r\n";
      } else if (upper.starts_with("AUTH PLAIN")) {
        mail.login = Trimmed(line.substr(10));
        // A client may send its credentials with the command or wait for the 334 and send them on
        // a line of their own.
        if (mail.login.empty()) {
          SendAll(connection, "334 \r\n");
          if (!ReadUntil(connection, buffer, "\r\n", line)) return;
          mail.login = Trimmed(line);
        }
        reply = "235 Authenticated\r\n";
      } else if (upper.starts_with("MAIL FROM:")) {
        mail.from = Trimmed(line.substr(10));
        if (refuse_) reply = "554 Sender refused\r\n";
      } else if (upper.starts_with("RCPT TO:")) {
        mail.recipients.push_back(Trimmed(line.substr(8)));
      } else if (upper.starts_with("DATA")) {
        if (!SendAll(connection, "354 Go ahead\r\n")) return;
        std::string data;
        if (!ReadUntil(connection, buffer, "\r\n.\r\n", data)) return;
        // Cuts the dot and its line end but keeps the line end before them: "Hi\r\n.\r\n" becomes
        // "Hi\r\n".
        mail.data = data.substr(0, data.size() - 3);
        {
          std::lock_guard lock(mutex_);
          // Stored before the 250 goes out, so a client that has seen the reply finds its mail in
          // mails().
          mails_.push_back(mail);
        }
        // Recipients are appended one by one, so they must be emptied for the next mail of the
        // session; the sender is overwritten, and the login holds for the whole session.
        mail.recipients.clear();
      } else if (upper.starts_with("QUIT")) {
        SendAll(connection, "221 Bye\r\n");
        return;
      }
      if (!SendAll(connection, reply)) return;
    }
  }

 private:
  static std::string Upper(std::string text) {
    for (char& c : text) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
  }
  static std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
  }

  std::atomic<bool> refuse_{false};
  mutable std::mutex mutex_;
  std::vector<Mail> mails_;
};

}  // namespace testsupport
