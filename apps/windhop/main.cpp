// windhop: the game. Opens a window (SDL, OpenGL, OpenAL) when built with the
// client and a display is there; with --headless, or without a display, it
// runs the loop on the virtual clock with no window and no sound.
// --screenshot, --bench-frames and --offscreen need no display (offscreen drawing).
#include "HeadlessRunner.h"
#if WINDHOP_HAS_CLIENT
#include "ClientRunner.h"
#endif

#include "ads/placement/AdServerSettings.h"
#include "engine/core/ContentPaths.h"
#include "engine/services/CloudSaveService.h"
#include "engine/services/DataDirectory.h"
#include "game/menus/PlaneSelector.h"

#include "apps/common/NumberOption.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

/// Empty when the hangar has an aircraft at `index`; else why not, with the hangar's list.
std::string checkPlane(int index) {
  const std::string game = wh::ContentPaths::resolve("scenes/Game.json");
  std::string error;
  const std::vector<std::string> hangar = wh::PlaneSelector::readHangar(game, error);
  if (!error.empty()) return error;
  if (index >= 0 && index < static_cast<int>(hangar.size()) && !hangar[static_cast<std::size_t>(index)].empty())
    return {};
  std::string list;
  for (std::size_t i = 0; i < hangar.size(); ++i)
    if (!hangar[i].empty()) list += (list.empty() ? "" : ", ") + std::to_string(i) + " " + hangar[i];
  return "no such aircraft in the hangar (" + game + "): " + (list.empty() ? "none" : list);
}

/// Empty when `dir` is a folder or not there yet (it is made on first use); else why it cannot be one.
std::string checkFolder(const std::string& dir) {
  std::error_code ec;
  const auto status = std::filesystem::status(dir, ec);
  if (status.type() == std::filesystem::file_type::not_found || std::filesystem::is_directory(status)) return {};
  return ec ? ec.message() : "expected a folder, not a file";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Windhop, a flight game"};
  bool headless = false, version = false, offscreen = false;
  wh::HeadlessOptions opts;
  std::string contentDir, dataDir, cloudDir, screenshot, adServer;
  double seconds = 0;
  int benchFrames = 0, width = 1280, height = 720;
  int plane = -1;
  app.add_flag("--headless", headless, "run without window or sound on the virtual clock");
  app.add_flag("--version", version, "print the version and exit");
  app.add_option("--scene", opts.scene, "scene to start, by name")->check(wh::cli::notEmpty("a scene name"));
  app.add_option("--scene-file", opts.sceneFile, "scene file to start")->check(wh::cli::notEmpty("a scene file"));
  // An hour bounds a run on the virtual clock: longer ones look finished to nobody.
  app.add_option("--seconds", seconds, "seconds to run (headless: default 10; screenshot: default 2)")
      ->check(wh::cli::inRange(0, 3600, "s", true));
  app.add_option("--screenshot", screenshot, "run offscreen, write the last frame to this PNG file and exit");
  app.add_option("--bench-frames", benchFrames, "draw this many frames, print frames per second and exit")
      ->check(CLI::Range(1, 1000000));
  app.add_option("--width", width, "window width in pixels")->check(CLI::Range(64, 8192));
  app.add_option("--height", height, "window height in pixels")->check(CLI::Range(64, 8192));
  app.add_option("--content-dir", contentDir, "folder with the game's content");
  app.add_option("--data-dir", dataDir, "folder for saved progress and settings");
  app.add_option("--cloud-dir", cloudDir, "folder for the cloud copy of the saved game (default $WINDHOP_CLOUD_DIR; none)");
  app.add_option("--ad-server", adServer,
                 "the publisher's ad server, https (http only on 127.0.0.1); default the stored setting \"adServer\"; none");
  app.add_option("--plane", plane,
                 "aircraft to fly, by hangar index (the Game scene's PlaneSelector list: "
                 "0 is the trainer; a wrong index prints the list)");
  app.add_flag("--offscreen", offscreen, "draw in an offscreen window: no display needed (scripts that take screenshots)");
  app.add_option("--script", opts.script, "play a script of clicks, keys and checks (docs/scripts.md); exit 1 if a step fails");
  if (int status = wh::cli::parse(app, argc, argv, "windhop"); status >= 0) return status;

  if (version) {
    std::printf("windhop %s\n", WINDHOP_VERSION);
    return 0;
  }
  if (!contentDir.empty()) wh::ContentPaths::setRoot(contentDir);
  if (plane != -1)
    if (std::string error = checkPlane(plane); !error.empty()) {
      std::fprintf(stderr, "windhop: --plane %d: %s\n", plane, error.c_str());
      return 2;
    }
  if (cloudDir.empty())
    if (const char* env = std::getenv("WINDHOP_CLOUD_DIR")) cloudDir = env;
  for (const auto& [option, dir] : {std::pair{"--data-dir", &dataDir}, std::pair{"--cloud-dir", &cloudDir}})
    if (std::string error = dir->empty() ? std::string() : checkFolder(*dir); !error.empty()) {
      std::fprintf(stderr, "windhop: %s %s: %s\n", option, dir->c_str(), error.c_str());
      return 2;
    }
  if (!adServer.empty())
    if (std::string error = wh::AdServerSettings::check(adServer); !error.empty()) {
      std::fprintf(stderr, "windhop: --ad-server %s: %s\n", adServer.c_str(), error.c_str());
      return 2;
    }
  wh::AdServerSettings::setForRun(adServer);
  if (!dataDir.empty()) wh::DataDirectory::set(dataDir);
  wh::CloudSaveService::configure(cloudDir);
  if (seconds > 0) opts.seconds = seconds;
  opts.plane = plane;
  bool needsClient = !screenshot.empty() || benchFrames > 0 || offscreen;
  if (headless && needsClient) {
    std::fprintf(stderr, "windhop: --screenshot, --bench-frames and --offscreen draw frames; they cannot run with --headless\n");
    return 2;
  }
#if WINDHOP_HAS_CLIENT
  if (!headless) {
    if (needsClient || wh::displayAvailable()) {
      wh::ClientRunOptions c;
      c.scene = opts.scene;
      c.sceneFile = opts.sceneFile;
      c.seconds = seconds;
      c.screenshot = screenshot;
      c.benchFrames = benchFrames;
      c.width = width;
      c.height = height;
      c.script = opts.script;
      c.offscreen = offscreen;
      c.plane = plane;
      return wh::runClient(c);
    }
    std::fprintf(stderr, "windhop: no display found; running the headless demo instead\n");
  }
#else
  if (needsClient) {
    std::fprintf(stderr, "windhop: built without the window client; --screenshot and --bench-frames need it\n");
    return 2;
  }
  if (!headless) std::fprintf(stderr, "windhop: built without the window client; running headless\n");
#endif
  return wh::runHeadless(opts);
}
