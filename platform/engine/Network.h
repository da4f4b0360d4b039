#pragma once

#include <optional>

namespace engine {

// Whether the host has a network connection, as the game asks before it offers something that
// needs one. It looks for an interface that is up, not the loopback, with an address; nothing is
// contacted. An engine service (Engine::Service<NetworkReachability>()); a run may set the
// answer instead.
class NetworkReachability {
 public:
  bool IsReachable() const;
  // A fixed answer in place of the host's; nullopt asks the host again.
  void SetOverride(std::optional<bool> reachable) { override_ = reachable; }

  // The host's own answer.
  static bool HostHasNetwork();

 private:
  std::optional<bool> override_;
};

}  // namespace engine
