#include "player/hud/HudAnalytics.h"

#include "ads/analytics/AnalyticEvents.h"

namespace wh {
namespace {

// Joined once, when the library loads, for the whole run.
const bool g_reported = [] {
  using A = AnalyticEvents;
  HudAnalytics::Mission.add([](const std::string& title, MissionAction a, MissionResult r) {
    A::Mission(title, static_cast<A::MissionAction>(a), static_cast<A::MissionResult>(r));
  });
  HudAnalytics::FreeFlight.add([](MissionAction a) { A::FreeFlight(static_cast<A::MissionAction>(a)); });
  HudAnalytics::Tutorial.add([](MissionAction a) { A::Tutorial(static_cast<A::MissionAction>(a)); });
  return true;
}();

}  // namespace
}  // namespace wh
