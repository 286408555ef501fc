#pragma once
// What the ads ask of the device: open an address, whether an app is
// installed, and the device's own identifier. Each answer is replaceable
// (the window client opens links in the browser; tests record them).
//
// Desktop defaults: opening logs the address, no app counts as installed,
// and the identifier is a random one made once and kept in the key-value
// store under "deviceUniqueId". The caller decides whether it may send it.
#include <functional>
#include <string>

namespace wh {

class LinkOpener {
 public:
  static void open(const std::string& url);
  /// Replaces what `open` does; an empty function restores the default.
  static void setHandler(std::function<void(const std::string&)> handler);
};

class InstalledApps {
 public:
  /// Whether a launchable app with this package id is installed.
  static bool isInstalled(const std::string& packageId);
  static void setQuery(std::function<bool(const std::string&)> query);
};

class DeviceId {
 public:
  /// 32 hex digits, the same on every call and every run with this data directory.
  static std::string get();
  static constexpr const char* kKey = "deviceUniqueId";
};

}  // namespace wh
