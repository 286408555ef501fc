/*
 * Passes a device's push registration on to the ad server as one GET request. OnDeviceRegistered
 * is the entry point and has two gates, first the player's consent and then a configured server;
 * either one ends the attempt with a log line. RegistrationUrl only builds text, so it can be used
 * without sending anything.
 */
#include "ads/channel/NativeGCMListener.h"

#include "ads/channel/JPrivacyPolicy.h"
#include "ads/placement/AdServerSettings.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/WebRequests.h"

namespace wh {

void NativeGCMListener::start() {
  Log::info("startup " + GAndroidPushNotId);
  Log::info("Push: no push service on this platform; nothing registers");
}

std::string NativeGCMListener::RegistrationUrl(const std::string& server, const std::string& registrationId,
                                               const std::string& bundleId, const std::string& deviceId) {
  // The server goes in as it is and must not end in a slash, which AdServerSettings::server() sees
  // to. The three values are escaped so that a & or = inside one cannot begin another parameter.
  return server + "/androidpush.php?savedevicecode=" + WebRequests::escape(registrationId) +
         "&bid=" + WebRequests::escape(bundleId) + "&deviceid=" + WebRequests::escape(deviceId);
}

void NativeGCMListener::OnDeviceRegistered(const std::string& registrationId) {
  // Said without the token: it identifies the device to anyone who reads the log.
  if (_debug) Log::info("::OnDeviceRegistered fired.");
  if (!JPrivacyPolicy::Consented()) {
    Log::info("Push: device registered; not sent to the server without the player's privacy consent");
    return;
  }
  const std::string server = AdServerSettings::server();
  if (server.empty()) {
    Log::info("Push: device registered; no server to tell");
    return;
  }
  // The device id is read only here, after both gates, so it is not fetched for a player who has
  // not agreed.
  WebRequests::get(RegistrationUrl(server, registrationId, bundleId, DeviceId::get()), [](const WebAnswer&) {});
  Log::info("Push: device registered with the server");
}

WH_REGISTER_COMPONENT(NativeGCMListener, [](auto& t) {
  t.field("GAndroidPushNotId", &NativeGCMListener::GAndroidPushNotId);
  t.field("bundleId", &NativeGCMListener::bundleId);
  t.field("_debug", &NativeGCMListener::_debug);
})

}  // namespace wh
