#pragma once
// Joins the web requests to the frame loop: after every frame the answers
// that are ready are delivered, on the main thread. Created on first use by
// whoever sends a request: `engine.system<WebRequestPump>()`.
#include "engine/core/Engine.h"
#include "engine/services/WebRequests.h"

namespace wh {

class WebRequestPump final : public EngineSystem {
 public:
  explicit WebRequestPump(Engine&) {}
  void afterFrame() override { WebRequests::pump(); }
};

}  // namespace wh
