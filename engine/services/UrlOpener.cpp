#include "engine/services/UrlOpener.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/WebRequests.h"



namespace wh {

bool UrlOpener::open(std::string_view url, std::initializer_list<std::string_view> schemes, std::string_view what) {
  UrlParts parts;
  const bool parsed = parseUrl(url, parts);
  bool allowed = false;
  for (std::string_view s : schemes) allowed = allowed || (parsed && parts.scheme == s);
  if (!allowed) {
    Log::warning(std::string(what) + ": refused to open an address with scheme \"" +
                 clipForMessage(parts.scheme.empty() ? "(none)" : parts.scheme) + "\"");
    return false;
  }
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) {
      Log::warning(std::string(what) + ": refused to open an address with spaces or control characters");
      return false;
    }
  // "https:" alone, or "https:x" without "//host", names nothing to open.
  if (url.size() == parts.scheme.size() + 1 || (parts.scheme == "https" && parts.host.empty())) {
    Log::warning(std::string(what) + ": refused to open an address without a place");
    return false;
  }
  LinkOpener::open(std::string(url));
  return true;
}

}  // namespace wh
