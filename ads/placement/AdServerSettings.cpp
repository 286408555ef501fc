/*
 * Decides which ad server address is in force and stores the player's consent. An address set for
 * the run wins over the stored one; only the stored one is checked in server(), so setForRun must
 * be given an address that already passed check. Consent shares its key and value with the privacy
 * screen, so either place can change it for both.
 */
#include "ads/placement/AdServerSettings.h"

#include "ads/channel/JPrivacyPolicy.h"
#include "game/save/PlayerPrefsHelper.h"

#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/WebRequests.h"

namespace wh {

namespace {
std::string& runAddress() {
  static std::string a;
  return a;
}
std::string& refusedStored() {  // the stored address last refused, so it is reported once
  static std::string a;
  return a;
}
}  // namespace

std::string AdServerSettings::check(const std::string& url) {
  UrlParts parts;
  if (!parseUrl(url, parts) || parts.host.empty()) return "expected an address like https://ads.example.org";
  // The order matters: https passes for any host, http only for a loopback host, and the last line
  // names any other scheme, as in "not ftp:".
  if (parts.scheme == "https") return {};
  if (parts.scheme == "http" && isLoopbackHost(parts.host)) return {};
  if (parts.scheme == "http") return "plain http is taken only for 127.0.0.1 or localhost; use https";
  return "expected an https address, not " + parts.scheme + ":";
}

void AdServerSettings::setForRun(std::string url) { runAddress() = std::move(url); }

std::string AdServerSettings::server() {
  std::string url = runAddress();
  if (url.empty()) {
    url = KeyValueStore::shared().getString(kServerKey);
    if (url.empty()) return {};
    if (std::string why = check(url); !why.empty()) {
      // Compared with the last refused address only: the same bad value read twice logs once,
      // while a different bad value logs again.
      if (refusedStored() != url)
        Log::error("ads: the stored setting \"" + std::string(kServerKey) + "\" (" + url + "): " + why +
                   "; playing without ads");
      refusedStored() = url;
      return {};
    }
  }
  while (!url.empty() && url.back() == '/') url.pop_back();
  // All trailing slashes are gone by now, so callers can append a path that starts with one.
  return url;
}

std::string AdServerSettings::serverOrNote() {
  static bool noted = false;
  std::string url = server();
  if (url.empty() && !noted)
    Log::info("ads: no ad server set (--ad-server URL or the setting \"" + std::string(kServerKey) +
              "\"); playing without ads");
  noted = noted || url.empty();
  return url;
}

bool AdServerSettings::consent() { return JPrivacyPolicy::Consented(); }

// A refusal deletes the key instead of storing a second value, since only the agreed text counts
// as consent.
void AdServerSettings::setConsent(bool agreed) {
  KeyValueStore& kv = KeyValueStore::shared();
  if (agreed)
    kv.setString(PlayerPrefsHelper::kPrivacyPolicyKey, JPrivacyPolicy::kAgreed);
  else
    kv.deleteKey(PlayerPrefsHelper::kPrivacyPolicyKey);
  kv.flush();
}

}  // namespace wh
