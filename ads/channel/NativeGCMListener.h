#pragma once
// Push registration with the publisher's server. When the platform's push
// service registers the device (OnDeviceRegistered), the registration is sent
// to the ad server's "/androidpush.php" with every value encoded, and only
// after the player agreed to the privacy policy. The registration token is
// never written to the log. The desktop has no push service: it logs that at
// start and nothing registers.
#include "engine/core/Component.h"

#include <string>

namespace wh {

class NativeGCMListener : public Component {
 public:
  std::string GAndroidPushNotId;  ///< the push sender id
  std::string bundleId;           ///< the app's package id, sent as "bid"
  bool _debug = false;            ///< also log the service's other events

  void start() override;
  /// The push service registered the device with `registrationId`.
  void OnDeviceRegistered(const std::string& registrationId);
  /// The address the registration goes to, every value encoded.
  static std::string RegistrationUrl(const std::string& server, const std::string& registrationId,
                                     const std::string& bundleId, const std::string& deviceId);
};

}  // namespace wh
