#pragma once
// Opens web and store addresses that came from outside (a host message, a
// server answer) only when they are safe to hand on: the scheme is one the
// caller allows, and the address has no spaces or control characters that a
// browser or launcher might read as more than one argument.
//
// The handler does the opening: the window client installs one that starts
// the desktop's opener with the address as its only argument (no shell);
// headless runs keep the default, which only logs.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace wh {

class UrlOpener {
 public:
  using Handler = std::function<void(const std::string& url)>;

  /// Hands `url` to the handler when its scheme (before ':', compared without
  /// case) is one of `schemes` and it is well formed; else logs one warning
  /// naming `what` and the scheme. True when handed on.
  static bool open(std::string_view url, std::initializer_list<std::string_view> schemes, std::string_view what);
  /// "%XX" for every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~).
  static std::string encode(std::string_view value);

  static void setHandler(Handler h);
  /// The handler the window client uses: `xdg-open URL`, started without a shell.
  static void desktopHandler(const std::string& url);
};

}  // namespace wh
