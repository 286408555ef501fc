#include "engine/services/WebPicture.h"

#include "engine/platform/image/PictureDecoder.h"
#include "engine/ui/PictureLoader.h"

#include <fmt/format.h>

namespace wh {

PictureRef WebPicture::decode(const std::vector<std::uint8_t>& bytes, const std::string& url, long maxPixels,
                              std::string* error) {
  int w = 0, h = 0;
  if (!measurePicture(bytes.data(), bytes.size(), w, h)) {
    if (error) *error = url + ": not a PNG or JPEG picture";
    return nullptr;
  }
  if (static_cast<long long>(w) * h > maxPixels) {
    if (error) *error = fmt::format("{}: {} × {} pixels is more than the {} allowed", url, w, h, maxPixels);
    return nullptr;
  }
  return PictureLoader::fromBytes(bytes, url, error);
}

void WebPicture::get(const std::string& url, Answer answer, WebPictureLimits limits) {
  WebRequests::get(
      url,
      [url, answer = std::move(answer), maxPixels = limits.maxPixels](const WebAnswer& a) {
        if (!answer) return;
        if (!a.succeeded) return answer(nullptr, a.error);
        std::string error;
        PictureRef pic = decode(a.body, url, maxPixels, &error);
        answer(pic, error);
      },
      limits.web);
}

}  // namespace wh
