#pragma once
// The HUD's analytics events, raised for whoever listens (tests do); the HUD
// library itself passes each on to the analytics catalogue (HudAnalytics.cpp).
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
