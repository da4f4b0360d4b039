#pragma once

#include "platform/engine/Engine.h"
#include "platform/web/WebRequests.h"

namespace testsupport {

// Runs frames until every web request has been answered on the main thread. Between frames it
// waits for the worker (never longer than a few seconds a step), so the frames stay simulated.
inline bool SettleWeb(engine::Engine& engine, int maxFrames = 400) {
  web::WebRequests& requests = engine.Service<web::WebRequests>();
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (requests.pending() == 0) return true;
    requests.WaitForResult(5);
    engine.RunFrame();
  }
  return requests.pending() == 0;
}

}  // namespace testsupport
