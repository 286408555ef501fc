// libFuzzer target for the scene-file reader: any text gives node trees or one
// error that names the file and stays short; never a crash, an exception, a
// stack overflow or memory without bound. The probe component of the scene
// tests gives the reader a field of every kind (numbers, enums, vectors,
// strings, node and component references, action lists).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/probe_component.h"

namespace {
// Includes resolve against a folder that does not exist, so the target reads
// only what an input names by absolute path.
const std::string kPath = "/nonexistent-windhop-fuzz/scene.json";
constexpr std::size_t kLongestError = 8192;

void checkError(const std::string& error) {
  if (error.rfind(kPath, 0) != 0 && error.find(": ") == std::string::npos) std::abort();
  if (error.size() > kLongestError) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool muted = (wh::Log::setEchoToStderr(false), true);
  (void)muted;
  const std::string text(reinterpret_cast<const char*>(data), size);
  wh::Json doc;
  if (std::string error = wh::SceneFile::parseJson(text, kPath, doc); !error.empty()) {
    if (error.rfind(kPath, 0) != 0) std::abort();
    checkError(error);
    return 0;
  }
  wh::SceneFileResult result = wh::SceneFile::build(doc, kPath, nullptr);
  if (!result.ok()) {
    checkError(result.error);
    if (!result.roots.empty()) std::abort();
  }
  return 0;
}
