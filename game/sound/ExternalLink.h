#pragma once
// Opening the rate and social links outside the game. Only https addresses
// and the store's own scheme ("market://details?id=<identifier>") pass; the
// store identifier is percent-encoded. Where no store app exists (a desktop),
// a store link becomes the store's https page. The opener is the platform's
// when one is set, else LinkOpener's (the browser in the window client, the log headless).
#include <functional>
#include <string>
#include <string_view>

namespace wh {

class ExternalLink {
 public:
  static constexpr const char* kStoreScheme = "market://details?id=";
  static constexpr const char* kStoreWebPage = "https://store.windhop.example/apps/details?id=";

  using Opener = std::function<bool(const std::string& url)>;
  /// The platform's opener; empty: log only. `hasStore`: store links open in the store app.
  static void setOpener(Opener opener, bool hasStore);

  /// The store link for `identifier`, or the https page without a store app.
  static std::string storeLink(std::string_view identifier);
  /// True when `url` may be opened: "https://" followed by a host, or a store details link.
  static bool allowed(std::string_view url);
  /// Opens `url` if allowed; false (and a log line) otherwise.
  static bool open(const std::string& url);
  /// Percent-encoding of everything but letters, digits and "-._~".
  static std::string encode(std::string_view text);
};

}  // namespace wh
