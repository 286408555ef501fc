#pragma once
// A picture downloaded from a web address: bytes through WebRequests, then
// decoded by the picture loader. Capped in bytes, in time and in decoded
// pixels (the header is read before decoding), so a hostile address costs at
// most `limits.maxBytes` of download and `maxPixels` × 4 bytes of memory.
#include "engine/services/WebRequests.h"
#include "engine/ui/UiDrawList.h"

#include <functional>
#include <string>

namespace wh {

struct WebPictureLimits {
  WebLimits web{10000, 4u << 20};  ///< ms, bytes
  long maxPixels = 2048L * 2048L;  ///< width × height, pixels
};

class WebPicture {
 public:
  /// `answer` gets the picture, or null and the reason naming the address.
  using Answer = std::function<void(PictureRef picture, const std::string& error)>;
  static void get(const std::string& url, Answer answer, WebPictureLimits limits = {});
  /// Decodes downloaded bytes within the pixel cap; null and *error otherwise.
  static PictureRef decode(const std::vector<std::uint8_t>& bytes, const std::string& url, long maxPixels,
                           std::string* error);
};

}  // namespace wh
