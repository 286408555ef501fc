#pragma once
// Scripts that play the game through the real widget routing: a small text
// format (docs/scripts.md), one step a line, run on the UiTestDriver at a
// fixed 60 frames per second. The window client and the headless runner run
// the same steps; tests run them too.
//
//   wait 2.5              # seconds of game time (fails while the game is paused)
//   wait 1 real           # seconds of real time (frames go on while paused)
//   wait-scene Menu 10    # frames until "Menu" is the active scene, at most 10 s
//   click Canvas/Menu/Play
//   click text "Free flight"
//   key tap escape        # press | release | tap, key names as engine/core/Input.h
//   axis Horizontal -0.5
//   drag Canvas/Volume 0.1 0.5 0.9 0.5
//   expect scene Game
//   expect text Canvas/Menu/Plane "Trainer"
//   expect time-scale 0
//   screenshot shots/menu.png   # window only
//   bot win 600           # the game's bot flies the running mission (a hook of the runner)
//   quit
//
// A fault in the file (unknown step, missing or malformed argument) is found
// before anything runs; a step that fails stops the script. Both are reported
// as "FILE:LINE: what".
#include <functional>
#include <string>
#include <vector>

namespace wh {

class Engine;
class UiTestDriver;
class Scene;

class UiScript {
 public:
  struct Step {
    int line = 0;
    std::string source;             ///< the line as written, without its comment
    std::vector<std::string> words;  ///< quoted words unquoted
  };

  /// Parses script text; empty on success, else "FILE:LINE: what".
  std::string parse(const std::string& text, const std::string& file);
  /// Reads and parses a script file.
  std::string load(const std::string& path);

  struct Hooks {
    /// Writes a picture of the frame just drawn; empty or the error. Unset: headless.
    std::function<std::string(const std::string& file)> screenshot;
    /// Flies the running mission for `goal` ("win", "star" or "lose") at most
    /// `seconds` of game time, running each frame through `frame`; empty when
    /// the goal was met, else what happened. Unset: the runner has no bot.
    std::function<std::string(const std::string& goal, double seconds, const std::function<void()>& frame)> fly;
  };
  /// Runs every step on `driver`; empty when every step held, else "FILE:LINE: what".
  std::string run(Engine& engine, UiTestDriver& driver, const Hooks& hooks = {});

  const std::vector<Step>& steps() const { return steps_; }
  /// "scene: NAME (index N)", the line a scripted run prints at each scene change.
  static std::string sceneLine(const Scene& scene);
  const std::string& file() const { return file_; }

 private:
  std::string runStep(Engine& engine, UiTestDriver& driver, const Step& step, const Hooks& hooks);
  std::vector<Step> steps_;
  std::string file_;
};

}  // namespace wh
