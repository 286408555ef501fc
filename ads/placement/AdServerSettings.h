#pragma once
// Where the publisher's ad server is, and whether the player agreed that the
// game may ask it for ads (and send it the device's identifier).
//
// The address comes from the key-value store ("adServer", string) unless the
// command line's `--ad-server URL` set one for the run (it wins). None by
// default: the game then runs without ads and says so in one line. The
// address must use https; plain http is taken only for a loopback host (the
// local test server, windhop-adserver). Consent is the player's answer on the
// privacy screen (JPrivacyPolicy, "Agree to the privacy policy" = "Agreed"),
// none by default: without it nothing is asked of the server at all (the
// promotion components wait for it, pm_promo).
#include <string>

namespace wh {

class AdServerSettings {
 public:
  static constexpr const char* kServerKey = "adServer";

  /// Empty when `url` may be used as the ad server; else why not.
  static std::string check(const std::string& url);
  /// The command line's address for this run (already checked); empty: use the store's.
  static void setForRun(std::string url);
  /// The address in force without a trailing "/", or empty for none. A stored
  /// address that fails the check counts as none, with one error line naming the key.
  static std::string server();
  /// server(), and when there is none, one line for the whole run saying the game plays without ads.
  static std::string serverOrNote();
  /// The player agreed to the privacy policy.
  static bool consent();
  /// Stores the answer (flushed), as the privacy screen's agree button does.
  static void setConsent(bool agreed);
};

}  // namespace wh
