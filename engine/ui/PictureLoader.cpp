#include "engine/ui/PictureLoader.h"

#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/platform/image/PictureDecoder.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace wh {

namespace {
std::map<std::string, PictureRef, std::less<>>& cache() {
  static std::map<std::string, PictureRef, std::less<>> c;
  return c;
}
void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}
}  // namespace

PictureRef PictureLoader::fromBytes(const std::uint8_t* data, std::size_t size, const std::string& source,
                                    std::string* error) {
  DecodedPicture decoded;
  if (std::string reason = decodePicture(data, size, decoded); !reason.empty()) {
    setError(error, source + ": " + reason);
    return nullptr;
  }
  auto pic = std::make_shared<Picture>();
  pic->id = Picture::nextId();
  pic->width = decoded.width;
  pic->height = decoded.height;
  pic->pixels = std::move(decoded.rgba);
  pic->source = source;
  return pic;
}

PictureRef PictureLoader::fromFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    setError(error, path + ": cannot open picture file");
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return fromBytes(bytes, path, error);
}

PictureRef PictureLoader::fromPixels(int width, int height, std::vector<std::uint8_t> rgba, std::string source) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    return nullptr;
  auto pic = std::make_shared<Picture>();
  pic->id = Picture::nextId();
  pic->width = width;
  pic->height = height;
  pic->pixels = std::move(rgba);
  pic->source = std::move(source);
  return pic;
}

PictureRef PictureLoader::solid(int width, int height, const UiColor& c) {
  if (width <= 0 || height <= 0) return nullptr;
  auto to8 = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = to8(c.r);
    px[i + 1] = to8(c.g);
    px[i + 2] = to8(c.b);
    px[i + 3] = to8(c.a);
  }
  return fromPixels(width, height, std::move(px), "solid");
}

PictureRef PictureLoader::content(const std::string& relativePath) {
  auto& c = cache();
  if (auto it = c.find(relativePath); it != c.end()) return it->second;
  std::string error;
  PictureRef pic = fromFile(ContentPaths::resolve(relativePath), &error);
  if (!pic) Log::error("picture " + error);
  c.emplace(relativePath, pic);  // a failure is remembered too: one error line per path
  return pic;
}

void PictureLoader::clearCache() { cache().clear(); }

}  // namespace wh
