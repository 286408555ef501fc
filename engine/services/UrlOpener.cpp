#include "engine/services/UrlOpener.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/services/DeviceServices.h"


#include <cctype>

namespace wh {

namespace {
bool sameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
}  // namespace

bool UrlOpener::open(std::string_view url, std::initializer_list<std::string_view> schemes, std::string_view what) {
  const std::size_t colon = url.find(':');
  const std::string_view scheme = colon == std::string_view::npos ? std::string_view{} : url.substr(0, colon);
  bool allowed = false;
  for (std::string_view s : schemes) allowed = allowed || sameNoCase(s, scheme);
  if (!allowed) {
    Log::warning(std::string(what) + ": refused to open an address with scheme \"" +
                 clipForMessage(scheme.empty() ? "(none)" : scheme) + "\"");
    return false;
  }
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) {
      Log::warning(std::string(what) + ": refused to open an address with spaces or control characters");
      return false;
    }
  // "https:" alone, or "https:x" without "//host", names nothing to open.
  const std::string_view rest = url.substr(colon + 1);
  if (rest.empty() || (sameNoCase(scheme, "https") && (rest.size() < 3 || rest.substr(0, 2) != "//"))) {
    Log::warning(std::string(what) + ": refused to open an address without a place");
    return false;
  }
  LinkOpener::open(std::string(url));
  return true;
}

std::string UrlOpener::encode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace wh
