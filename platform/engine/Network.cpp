/*
 * Answers from the override when one is set, otherwise by walking the host's interface list afresh
 * on each call.
 */
#include "platform/engine/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace engine {

bool NetworkReachability::IsReachable() const { return override_ ? *override_ : HostHasNetwork(); }

bool NetworkReachability::HostHasNetwork() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return false;
  bool found = false;
  for (const ifaddrs* at = interfaces; at && !found; at = at->ifa_next) {
    // An interface can be listed with a null address, so that is tested before the family is read.
    if (!at->ifa_addr || (at->ifa_flags & IFF_UP) == 0 || (at->ifa_flags & IFF_LOOPBACK) != 0) continue;
    const int family = at->ifa_addr->sa_family;
    found = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(interfaces);
  return found;
}

}  // namespace engine
