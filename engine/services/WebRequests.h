#pragma once
// Web GET requests on libcurl: each answer arrives later on the main thread,
// from `pump()` (WebRequestPump calls it after every engine frame), never
// from inside the request call. One worker thread carries every transfer.
//
// Every request has a time-out (whole transfer, ms) and a size cap (bytes of
// body); a transfer that passes either ends as a failure naming it. Only
// http and https are spoken, and redirects are not followed: the caller
// checked the address it asked for, not the one a server would send it to.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

struct WebLimits {
  long timeoutMs = 10000;              ///< ms for the whole transfer, connection included
  std::size_t maxBytes = 256u << 10;   ///< bytes of body; more fails the request
};

struct WebAnswer {
  bool succeeded = false;  ///< a 2xx status with a body within the cap
  long status = 0;         ///< HTTP status, 0 when none arrived
  std::string error;       ///< why not, naming the address
  std::vector<std::uint8_t> body;
  std::string text() const { return {body.begin(), body.end()}; }
};

class WebRequests {
 public:
  using Answer = std::function<void(const WebAnswer&)>;

  /// Sends a GET of `url`; `answer` runs on the main thread from a later pump.
  static void get(std::string url, Answer answer, WebLimits limits = {});
  /// Delivers the answers that are ready.
  static void pump();
  /// Requests sent whose answers have not been delivered yet.
  static std::size_t pending();
  /// Ends every transfer at once and drops their answers (tests, shutdown).
  static void cancelAll();

  /// Percent-encodes everything but the unreserved characters (RFC 3986):
  /// "my app&x" -> "my%20app%26x".
  static std::string escape(std::string_view value);
};

/// The parts of an address that the callers check: scheme (lower case) and host.
struct UrlParts {
  std::string scheme;
  std::string host;  ///< without brackets for IPv6, lower case
};
/// False when `url` has no "scheme:" part; the host stays empty for schemes without "//".
bool parseUrl(std::string_view url, UrlParts& out);
/// 127.0.0.0/8, ::1 and "localhost".
bool isLoopbackHost(std::string_view host);

}  // namespace wh
