/*
 * Builds store links and lets a link leave the game only once `allowed` has passed it. `storeLink`
 * and `open` depend on two file-level values, the store flag and the opener, which `setOpener`
 * replaces together. It therefore has to run before a link is built or opened if it is to affect
 * that link.
 */
#include "game/sound/ExternalLink.h"

#include <fmt/format.h>

#include <cctype>

#include "engine/core/Log.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/WebRequests.h"

namespace wh {
namespace {
ExternalLink::Opener g_opener;
bool g_hasStore = false;

bool unreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
// Bytes are read as unsigned, so spaces, control characters and every non-ASCII byte fail. An
// empty string passes here and is refused later by the prefix checks.
bool printable(std::string_view s) {
  for (unsigned char c : s)
    if (c <= 0x20 || c >= 0x7f) return false;
  return true;
}
}  // namespace

void ExternalLink::setOpener(Opener opener, bool hasStore) {
  g_opener = std::move(opener);
  g_hasStore = hasStore;
}

std::string ExternalLink::encode(std::string_view text) { return WebRequests::escape(text); }

std::string ExternalLink::storeLink(std::string_view identifier) {
  return (g_hasStore ? kStoreScheme : kStoreWebPage) + encode(identifier);
}

bool ExternalLink::allowed(std::string_view url) {
  if (!printable(url)) return false;
  const std::string_view https = "https://";
  if (url.starts_with(https)) {
    const std::string_view rest = url.substr(https.size());
    return !rest.empty() && rest.front() != '/' && rest.front() != '@';
  }
  const std::string_view store = kStoreScheme;
  if (url.starts_with(store)) {
    const std::string_view id = url.substr(store.size());
    if (id.empty()) return false;
    // '%' is accepted because `encode` produces it. '&', '=' and '#' are not, so nothing can be
    // appended after the identifier as a further parameter.
    for (unsigned char c : id)
      if (!unreserved(c) && c != '%') return false;
    return true;
  }
  return false;
}

bool ExternalLink::open(const std::string& url) {
  if (!allowed(url)) {
    Log::error(fmt::format("ExternalLink: refused to open \"{}\": only https and store links are opened", url));
    return false;
  }
  if (!g_opener) {
    LinkOpener::open(url);  // the platform's (the browser in the window client; the log headless)
    return true;
  }
  return g_opener(url);
}

}  // namespace wh
