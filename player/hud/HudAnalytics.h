#pragma once
// The HUD's analytics events, raised for whoever reports them: the analytics
// catalogue lives above the HUD in the library order, so it (or the program)
// adds its handlers here once, and the HUD never names it.
#include "engine/core/Event.h"
#include "missions/core/MissionType.h"

#include <string>

namespace wh {

struct HudAnalytics {
  /// A mission began: its title, the action (always Started) and the result
  /// field of a start event (always Failed).
  static inline Event<const std::string&, MissionAction, MissionResult> Mission;
  /// Free flight began (Started).
  static inline Event<MissionAction> FreeFlight;
  /// The first-flight tutorial started or ended.
  static inline Event<MissionAction> Tutorial;
};

}  // namespace wh
