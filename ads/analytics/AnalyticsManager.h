#pragma once
// Receives the analytics events. It sends nothing anywhere: while debugging
// is on (an AnalyticsDebugger in a scene) each event is one info line
//   " - ANALYTICS -  Category : Mission Action : Ended - Succes EventLabel : "
// (the pieces joined without separators, as a log viewer's markup would show
// them, with the markup left out).
#include <string>

namespace wh {

class AnalyticsManager {
 public:
  static void SendEventToAnalytics(const std::string& category, const std::string& action);
  static void SendEventToAnalytics(const std::string& category, const std::string& action,
                                   const std::string& eventLabel);
  /// Events with a value are for a reporting service; none is attached.
  static void SendEventToAnalytics(const std::string& category, const std::string& action,
                                   const std::string& eventLabel, long eventValue);
  static void SetDebugging(bool debugging) { _debugging = debugging; }
  static bool Debugging() { return _debugging; }
  static void DebugEvents(const std::string& category, const std::string& action, const std::string& eventLabel);

 private:
  static inline bool _debugging = false;
};

}  // namespace wh
