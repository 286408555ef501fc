#pragma once
// Opens web and store addresses that came from outside (a host message, a
// server answer) only when they are safe to hand on: the scheme is one the
// caller allows, and the address has no spaces or control characters that a
// browser or launcher might read as more than one argument.
//
// What passes goes to LinkOpener (DeviceServices.h): the window client opens
// it in the desktop's browser, headless runs only log it.
#include <initializer_list>
#include <string>
#include <string_view>

namespace wh {

class UrlOpener {
 public:
  /// Hands `url` to LinkOpener when its scheme (lower case, as parseUrl gives
  /// it) is one of `schemes` and it is well formed; else logs one warning
  /// naming `what` and the scheme. True when handed on. Values put into an
  /// address are encoded with WebRequests::escape.
  static bool open(std::string_view url, std::initializer_list<std::string_view> schemes, std::string_view what);
};

}  // namespace wh
