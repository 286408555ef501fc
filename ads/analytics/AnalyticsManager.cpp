/*
 * Passes events without a value on to DebugEvents, which writes a log line only while the shared
 * debugging flag is set and otherwise drops them.
 */
#include "ads/analytics/AnalyticsManager.h"

#include "engine/core/Log.h"

namespace wh {

void AnalyticsManager::SendEventToAnalytics(const std::string& category, const std::string& action) {
  DebugEvents(category, action, "");
}

void AnalyticsManager::SendEventToAnalytics(const std::string& category, const std::string& action,
                                            const std::string& eventLabel) {
  DebugEvents(category, action, eventLabel);
}

// An event with a value leaves no trace, not even a log line while debugging is on.
void AnalyticsManager::SendEventToAnalytics(const std::string&, const std::string&, const std::string&, long) {}

void AnalyticsManager::DebugEvents(const std::string& category, const std::string& action,
                                   const std::string& eventLabel) {
  if (!_debugging) return;
  Log::info(" - ANALYTICS - " + std::string(" Category : ") + category + " Action : " + action +
            " EventLabel : " + eventLabel);
}

}  // namespace wh
