// windhop: the game. Opens a window (SDL, OpenGL, OpenAL) when built with the
// client and a display is there; with --headless, or without a display, it
// runs the loop on the virtual clock with no window and no sound.
// --screenshot, --bench-frames and --offscreen need no display (offscreen drawing).
#include "HeadlessRunner.h"
#include "MissionStart.h"
#if WINDHOP_HAS_CLIENT
#include "ClientRunner.h"
#endif

#include "ads/placement/AdServerSettings.h"
#include "engine/core/ContentPaths.h"
#include "engine/services/CloudSaveService.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/LineLink.h"
#include "ads/channel/ChannelHost.h"
#include "game/menus/PlaneSelector.h"

#include "apps/common/NumberOption.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

/// Empty when the hangar has an aircraft at `index`; else why not, with the hangar's list.
std::string checkPlane(int index) {
  // The list comes from the scene file under the current content root, so a root given on the
  // command line has to be set first.
  const std::string game = wh::ContentPaths::resolve("scenes/Game.json");
  std::string error;
  const std::vector<std::string> hangar = wh::PlaneSelector::readHangar(game, error);
  if (!error.empty()) return error;
  // An entry with an empty name is refused just like an index out of range. The range is tested
  // first, so the entry is read only when it exists.
  if (index >= 0 && index < static_cast<int>(hangar.size()) && !hangar[static_cast<std::size_t>(index)].empty())
    return {};
  std::string list;
  // Keeps the original indexes and skips empty names: a list of "A", "" and "B" gives "0 A, 2 B".
  for (std::size_t i = 0; i < hangar.size(); ++i)
    if (!hangar[i].empty()) list += (list.empty() ? "" : ", ") + std::to_string(i) + " " + hangar[i];
  return "no such aircraft in the hangar (" + game + "): " + (list.empty() ? "none" : list);
}

/// Empty when `dir` is a folder or not there yet (it is made on first use); else why it cannot be one.
std::string checkFolder(const std::string& dir) {
  std::error_code ec;
  // With an error code the call reports trouble instead of throwing. A missing path is accepted
  // before the code is looked at.
  const auto status = std::filesystem::status(dir, ec);
  if (status.type() == std::filesystem::file_type::not_found || std::filesystem::is_directory(status)) return {};
  // The code is set when the path could not be examined, for example for lack of permission.
  // Otherwise something exists there that is not a folder.
  return ec ? ec.message() : "expected a folder, not a file";
}

/// The host link `where` names ("stdio" or "tcp:PORT"); null, with why, when it cannot be opened.
std::unique_ptr<wh::LineLink> openChannelHost(const std::string& where, std::string& error) {
  if (where == "stdio") return wh::LineLink::stdio();
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  if (where.rfind("tcp:", 0) == 0) {
    const std::string digits = where.substr(4);
    // Digits only, and at most five, so std::stoi can neither throw nor overflow. "tcp:8080" gives
    // 8080, while "tcp:", "tcp:-1" and "tcp:123456" fall through to the message below.
    if (!digits.empty() && digits.size() <= 5 && digits.find_first_not_of("0123456789") == std::string::npos)
      return wh::LineLink::connectLoopback(std::stoi(digits), error);
  }
  error = "expected stdio or tcp:PORT (a port on 127.0.0.1)";
  return nullptr;
}

}  // namespace

// Parses the options, checks them, applies the process-wide settings and then hands over to one of
// the two runners, whose result becomes the exit code. The settings have to be in place before a
// runner builds its engine.
int main(int argc, char** argv) {
  CLI::App app{"Windhop, a flight game"};
  bool headless = false, version = false, offscreen = false, bot = false;
  wh::HeadlessOptions opts;
  std::string contentDir, dataDir, cloudDir, screenshot, channelHost, adServer;
  // Kept apart from opts.seconds, which starts at 10, so that 0 can still mean "not given" when
  // each mode picks its default.
  double seconds = 0;
  int benchFrames = 0, width = 1280, height = 720;
  int plane = -1, mission = -1;
  std::string missionsFile, botGoal;
  app.add_flag("--headless", headless, "run without window or sound on the virtual clock");
  app.add_flag("--version", version, "print the version and exit");
  app.add_option("--scene", opts.scene, "scene to start, by name")->check(wh::cli::notEmpty("a scene name"));
  app.add_option("--scene-file", opts.sceneFile, "scene file to start")->check(wh::cli::notEmpty("a scene file"));
  // An hour bounds a run on the virtual clock: longer ones look finished to nobody.
  app.add_option("--seconds", seconds, "seconds to run (headless: default 10; screenshot: default 2)")
      ->check(wh::cli::inRange(0, 3600, "s", true));
  app.add_option("--screenshot", screenshot, "run offscreen, write the last frame to this PNG file and exit");
  // The range starts at 1, so a count of 0 further down means that no benchmark was asked for.
  app.add_option("--bench-frames", benchFrames, "draw this many frames, print frames per second and exit")
      ->check(CLI::Range(1, 1000000));
  app.add_option("--width", width, "window width in pixels")->check(CLI::Range(64, 8192));
  app.add_option("--height", height, "window height in pixels")->check(CLI::Range(64, 8192));
  app.add_option("--content-dir", contentDir, "folder with the game's content");
  app.add_option("--data-dir", dataDir, "folder for saved progress and settings");
  app.add_option("--cloud-dir", cloudDir, "folder for the cloud copy of the saved game (default $WINDHOP_CLOUD_DIR; none)");
  app.add_option("--ad-server", adServer,
                 "the publisher's ad server, https (http only on 127.0.0.1); default the stored setting \"adServer\"; none");
  // No range check here: the valid indexes depend on the content, which is known only once the
  // content folder has been applied.
  app.add_option("--plane", plane,
                 "aircraft to fly, by hangar index (the Game scene's PlaneSelector list: "
                 "0 is the trainer; a wrong index prints the list)");
  app.add_option("--mission", mission,
                 "start at mission N (0 free flight, 1..50) through the menu's way into a mission");
  app.add_option("--missions", missionsFile,
                 "add the missions of this scene file to the Game scene (content/missions/Fixtures.json)")
      ->check(wh::cli::notEmpty("a scene file"));
  app.add_flag("--offscreen", offscreen, "draw in an offscreen window: no display needed (scripts that take screenshots)");
  app.add_option("--script", opts.script, "play a script of clicks, keys and checks (docs/scripts.md); exit 1 if a step fails");
  app.add_option("--channel-host", channelHost,
                 "talk to the distribution channel's host: \"stdio\" or \"tcp:PORT\" on 127.0.0.1 "
                 "(docs/channel-protocol.md); none: the Pc platform")
      ->check(wh::cli::notEmpty("stdio or tcp:PORT"));
  app.add_flag("--bot", bot,
               "fly the running mission with the bot (in the Game scene unless --scene names another); exit 0 when "
               "won, 1 when lost, 2 when nothing provides the mission's targets");
  app.add_option("--bot-goal", botGoal,
                 "what the bot sets out to do: win (the default), star (take the hidden star, then win; exit 1 "
                 "without it) or lose (the way the mission is meant to be lost: its countdown, missed drops or a crash)");
  // A status of zero or more ends the program here; a negative one means carry on.
  if (int status = wh::cli::parse(app, argc, argv, "windhop"); status >= 0) return status;

  if (version) {
    std::printf("windhop %s\n", WINDHOP_VERSION);
    return 0;
  }
  // Has to come before checkPlane, which resolves the Game scene under this root.
  if (!contentDir.empty()) wh::ContentPaths::setRoot(contentDir);
  // -1 stands for "not given" and is not checked; other negative numbers, such as -2, are refused.
  if (plane != -1)
    if (std::string error = checkPlane(plane); !error.empty()) {
      std::fprintf(stderr, "windhop: --plane %d: %s\n", plane, error.c_str());
      return 2;
    }
  // Checked before the number picks an aircraft below, where mission 10 gives (10 - 1) / 10 = 0
  // and mission 11 gives 1. An aircraft picked that way does not pass through checkPlane.
  if (mission != -1)
    if (std::string error = wh::checkMission(mission); !error.empty()) {
      std::fprintf(stderr, "windhop: --mission: %s\n", error.c_str());
      return 2;
    }
  // Each hangar aircraft has ten missions: mission N is flown by aircraft (N - 1) / 10.
  if (mission >= 1 && plane == -1) plane = (mission - 1) / 10;
  if (!botGoal.empty()) {
    const std::optional<wh::BotGoal> goal = wh::botGoalNamed(botGoal);
    if (!goal) {
      std::fprintf(stderr, "windhop: --bot-goal: expected win, star or lose, not \"%s\"\n", botGoal.c_str());
      return 2;
    }
    if (!bot) {
      std::fprintf(stderr, "windhop: --bot-goal is what the bot flies for; it needs --bot\n");
      return 2;
    }
    opts.botGoal = *goal;
  }
  // Tried here so that a bad file stops the program at once. When the Game scene loads, the same
  // trouble would only be logged.
  if (!missionsFile.empty())
    if (std::string error = wh::checkMissionsFile(missionsFile); !error.empty()) {
      std::fprintf(stderr, "windhop: --missions: %s\n", error.c_str());
      return 1;
    }
  // The option wins over the environment variable, and a value from either goes through the folder
  // check below.
  if (cloudDir.empty())
    if (const char* env = std::getenv("WINDHOP_CLOUD_DIR")) cloudDir = env;
  // One loop for both folders, with the option's name beside each so that the message can tell
  // them apart. An empty path is skipped.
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
  if (!channelHost.empty()) {
    std::string error;
    std::unique_ptr<wh::LineLink> link = openChannelHost(channelHost, error);
    if (!link) {
      std::fprintf(stderr, "windhop: --channel-host %s: %s\n", channelHost.c_str(), error.c_str());
      return 2;
    }
    // Ownership of the link moves to ChannelHost, before a runner asks its engine for that system.
    wh::ChannelHost::configure(std::move(link));
  }
  wh::CloudSaveService::configure(cloudDir);
  // A mission takes minutes: a bot run ends at the mission's end, or after half an hour of game time.
  if (bot) opts.seconds = seconds > 0 ? seconds : 1800;
  else if (seconds > 0) opts.seconds = seconds;
  // The bot needs a mission to fly, so the Game scene is the default. With a mission number the
  // start is left alone, because that mission is entered from the menu.
  if (bot && opts.scene.empty() && opts.sceneFile.empty() && mission < 0) opts.scene = "Game";
  opts.plane = plane;
  opts.mission = mission;
  opts.missionsFile = missionsFile;
  opts.bot = bot;
  // These options need drawn frames. They rule out a headless run and call for the client even
  // when there is no display.
  bool needsClient = !screenshot.empty() || benchFrames > 0 || offscreen;
  // Offscreen drawing is not in this list, so a bot may fly without a visible window.
  if (bot && (!screenshot.empty() || benchFrames > 0 || !opts.script.empty())) {
    std::fprintf(stderr, "windhop: --bot flies the mission itself; it cannot run with --screenshot, --bench-frames or --script\n");
    return 2;
  }
  if (headless && needsClient) {
    std::fprintf(stderr, "windhop: --screenshot, --bench-frames and --offscreen draw frames; they cannot run with --headless\n");
    return 2;
  }
#if WINDHOP_HAS_CLIENT
  if (!headless) {
    // A missing display does not stop a run that needs the client, since runClient then draws
    // offscreen. A plain run without a display falls through to the headless run at the end.
    if (needsClient || wh::displayAvailable()) {
      wh::ClientRunOptions c;
      c.scene = opts.scene;
      c.bot = bot;
      c.botGoal = opts.botGoal;
      c.sceneFile = opts.sceneFile;
      // A bot gets its own limit, half an hour by default. Other runs pass the raw value, so 0
      // keeps meaning "until quit", or 2 s for a picture, and the headless default of 10 s does
      // not leak in.
      c.seconds = bot ? opts.seconds : seconds;
      c.screenshot = screenshot;
      c.benchFrames = benchFrames;
      c.width = width;
      c.height = height;
      c.script = opts.script;
      c.offscreen = offscreen;
      c.plane = plane;
      c.mission = mission;
      c.missionsFile = missionsFile;
      return wh::runClient(c);
    }
    std::fprintf(stderr, "windhop: no display found; running the headless demo instead\n");
  }
#else
  // In a build without the client, asking for drawn frames is an error, while a plain run only
  // gets a notice and goes on headless.
  if (needsClient) {
    std::fprintf(stderr, "windhop: built without the window client; --screenshot and --bench-frames need it\n");
    return 2;
  }
  if (!headless) std::fprintf(stderr, "windhop: built without the window client; running headless\n");
#endif
  // Reached with --headless, without a display, or in a build without the client.
  return wh::runHeadless(opts);
}
