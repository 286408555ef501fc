#include "engine/services/UrlOpener.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

extern char** environ;

namespace wh {

namespace {
UrlOpener::Handler& handler() {
  static UrlOpener::Handler h = [](const std::string& url) { Log::info("Opening " + url); };
  return h;
}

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
  handler()(std::string(url));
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

void UrlOpener::setHandler(Handler h) { handler() = h ? std::move(h) : Handler([](const std::string&) {}); }

void UrlOpener::desktopHandler(const std::string& url) {
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Log::warning("Could not start xdg-open to open " + clipForMessage(url));
    return;
  }
  // The opener hands the address to the browser and exits; reap it so it does not linger.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}

}  // namespace wh
