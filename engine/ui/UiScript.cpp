#include "engine/ui/UiScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestDriver.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

namespace wh {
namespace {

/// Splits a line into words; "quoted words" may hold spaces and \" escapes; '#' starts a comment.
std::string split(const std::string& line, std::vector<std::string>& words, std::string& source) {
  std::string word;
  bool inWord = false, quoted = false;
  std::size_t end = line.size();
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '\\' && i + 1 < line.size()) {
        word += line[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        word += c;
      }
      continue;
    }
    if (c == '#') {
      end = i;
      break;
    }
    if (c == '"') {
      quoted = inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) return "a quoted word is not closed";
  if (inWord) words.push_back(word);
  source = line.substr(0, end);
  while (!source.empty() && (source.back() == ' ' || source.back() == '\t' || source.back() == '\r')) source.pop_back();
  return {};
}

bool number(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

/// What is wrong with a step's words, empty when it can run.
std::string check(const std::vector<std::string>& w) {
  const std::string& verb = w[0];
  const std::size_t n = w.size();
  double x = 0;
  if (verb == "wait") {
    if (n < 2 || n > 3 || !number(w[1], x) || x < 0) return "wait needs seconds (>= 0), optionally \"real\"";
    if (n == 3 && w[2] != "real") return "wait takes \"real\" after the seconds, not \"" + w[2] + "\"";
  } else if (verb == "wait-scene") {
    if (n < 2 || n > 3 || (n == 3 && (!number(w[2], x) || x <= 0)))
      return "wait-scene needs a scene name and optionally the most seconds to wait";
  } else if (verb == "click") {
    if (!(n == 2 || (n == 3 && w[1] == "text"))) return "click needs a node path, or text \"TEXT\"";
  } else if (verb == "key") {
    if (n != 3 || (w[1] != "press" && w[1] != "release" && w[1] != "tap"))
      return "key needs press, release or tap and a key name";
    if (Input::keyCode(w[2]) < 0) return "unknown key \"" + w[2] + "\"";
  } else if (verb == "axis") {
    if (n != 3 || !number(w[2], x)) return "axis needs a name and a value";
  } else if (verb == "drag") {
    if (n < 6 || n > 7) return "drag needs a node path, from x y, to x y (fractions) and optionally steps";
    for (std::size_t i = 2; i < n; ++i)
      if (!number(w[i], x)) return "drag: \"" + w[i] + "\" is not a number";
  } else if (verb == "expect") {
    if (n == 3 && w[1] == "scene") return {};
    if (n == 4 && w[1] == "text") return {};
    if (n == 3 && w[1] == "time-scale" && number(w[2], x)) return {};
    if (n == 3 && (w[1] == "shown" || w[1] == "hidden")) return {};
    return "expect needs scene NAME, text PATH \"TEXT\", time-scale VALUE, shown PATH or hidden PATH";
  } else if (verb == "screenshot") {
    if (n != 2) return "screenshot needs a file name";
  } else if (verb == "bot") {
    if (n < 2 || n > 3 || (w[1] != "win" && w[1] != "star" && w[1] != "lose") || (n == 3 && (!number(w[2], x) || x <= 0)))
      return "bot needs win, star or lose and optionally the most seconds of game time";
  } else if (verb == "quit") {
    if (n != 1) return "quit takes nothing";
  } else {
    return "unknown step \"" + verb + "\"";
  }
  return {};
}

/// The first active node whose Text reads `text`, or the nearest selectable above it.
Node* findByText(Engine& engine, const std::string& text) {
  for (Scene* s : engine.loadedScenes())
    for (auto& r : s->roots())
      for (Text* t : r->getComponentsInChildren<Text>())
        if (t->text == text && t->node()->activeInHierarchy()) {
          for (Node* n = t->node(); n; n = n->parent())
            if (n->getComponent<Selectable>()) return n;
          return t->node();
        }
  return nullptr;
}

}  // namespace

std::string UiScript::parse(const std::string& text, const std::string& file) {
  steps_.clear();
  file_ = file;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    Step s;
    s.line = number;
    if (auto err = split(line, s.words, s.source); !err.empty()) return file + ":" + std::to_string(number) + ": " + err;
    if (s.words.empty()) continue;
    if (auto err = check(s.words); !err.empty()) return file + ":" + std::to_string(number) + ": " + err;
    steps_.push_back(std::move(s));
  }
  return {};
}

std::string UiScript::load(const std::string& path) {
  std::ifstream in(path);
  if (!in) return path + ": cannot read the script";
  std::stringstream ss;
  ss << in.rdbuf();
  return parse(ss.str(), path);
}

std::string UiScript::sceneLine(const Scene& scene) {
  return "scene: " + scene.name() + " (index " + std::to_string(scene.buildIndex()) + ")";
}

std::string UiScript::run(Engine& engine, UiTestDriver& driver, const Hooks& hooks) {
  std::string failure;
  for (const Step& step : steps_) {
    if (engine.quitRequested()) {
      failure = file_ + ":" + std::to_string(step.line) + ": " + step.source + ": the game quit before this step";
      break;
    }
    if (auto err = runStep(engine, driver, step, hooks); !err.empty()) {
      failure = file_ + ":" + std::to_string(step.line) + ": " + step.source + ": " + err;
      break;
    }
  }
  return failure;
}

std::string UiScript::runStep(Engine& engine, UiTestDriver& driver, const Step& step, const Hooks& hooks) {
  const auto& w = step.words;
  const std::string& verb = w[0];
  const float dt = driver.frameSeconds();
  if (verb == "wait") {
    const double seconds = std::stod(w[1]);
    if (w.size() == 3) {
      const int frames = static_cast<int>(std::lround(seconds / dt));
      for (int i = 0; i < frames && !engine.quitRequested(); ++i) driver.frame();
      return {};
    }
    const double until = engine.time().time + seconds - 1e-6;
    while (engine.time().time < until && !engine.quitRequested()) {
      if (engine.time().timeScale <= 0) return "the game is paused (time scale 0): game time stands still; use wait N real";
      driver.frame();
    }
    return {};
  }
  if (verb == "wait-scene") {
    const double most = w.size() == 3 ? std::stod(w[2]) : 10.0;
    const int frames = static_cast<int>(std::lround(most / dt));
    // Scenes load on a worker thread: a headless frame takes far less than its
    // 1/60 s, so the wait also lasts `most` seconds on the wall clock.
    const auto began = std::chrono::steady_clock::now();
    const auto wallClock = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
    for (int i = 0; (i < frames || wallClock() < most) && !engine.quitRequested(); ++i) {
      if (engine.activeScene().name() == w[1]) return {};
      if (i >= frames) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      driver.frame();
    }
    if (engine.activeScene().name() == w[1]) return {};
    return "after " + (w.size() == 3 ? w[2] : std::string("10")) + " s the active scene is \"" +
           engine.activeScene().name() + "\"";
  }
  if (verb == "click") {
    std::string path = w[1];
    if (w.size() == 3) {
      Node* n = findByText(engine, w[2]);
      if (!n) return "no widget shows the text \"" + w[2] + "\"";
      path = n->path();
    }
    if (!driver.find(path)) return "no widget \"" + path + "\"";
    if (!driver.reachable(path)) return "\"" + path + "\" is covered or has no rectangle";
    return driver.click(path) ? std::string() : "cannot click \"" + path + "\"";
  }
  if (verb == "key") {
    Input& input = engine.input();
    if (w[1] != "release") input.setKey(w[2], true);
    if (w[1] == "tap") driver.frame();
    if (w[1] != "press") input.setKey(w[2], false);
    driver.frame();
    return {};
  }
  if (verb == "axis") {
    engine.input().setAxis(w[1], static_cast<float>(std::stod(w[2])));
    driver.frame();
    return {};
  }
  if (verb == "drag") {
    if (!driver.find(w[1])) return "no widget \"" + w[1] + "\"";
    const Vec2 from(std::stof(w[2]), std::stof(w[3])), to(std::stof(w[4]), std::stof(w[5]));
    const int steps = w.size() == 7 ? std::stoi(w[6]) : 8;
    return driver.drag(w[1], from, to, steps) ? std::string() : "cannot drag \"" + w[1] + "\"";
  }
  if (verb == "expect") {
    if (w[1] == "scene") {
      const std::string& now = engine.activeScene().name();
      return now == w[2] ? std::string() : "the active scene is \"" + now + "\"";
    }
    if (w[1] == "time-scale") {
      const float scale = engine.time().timeScale;
      return std::fabs(scale - std::stof(w[2])) < 1e-4f ? std::string() : "the time scale is " + std::to_string(scale);
    }
    if (w[1] == "shown" || w[1] == "hidden") {
      const Node* node = driver.find(w[2]);
      if (!node) return "no node \"" + w[2] + "\"";
      const bool shown = node->activeInHierarchy();
      return shown == (w[1] == "shown") ? std::string() : std::string(shown ? "it is shown" : "it is hidden");
    }
    if (!driver.find(w[2])) return "no widget \"" + w[2] + "\"";
    const std::string shown = driver.text(w[2]);
    return shown == w[3] ? std::string() : "the text is \"" + shown + "\"";
  }
  if (verb == "screenshot") {
    if (!hooks.screenshot) return "screenshots need the window (run without --headless)";
    return hooks.screenshot(w[1]);
  }
  if (verb == "bot") {
    if (!hooks.fly) return "this run has no bot to fly the mission";
    // Ten minutes of game time bound a mission the bot flies; the step may give another bound.
    return hooks.fly(w[1], w.size() == 3 ? std::stod(w[2]) : 600.0, [&driver] { driver.frame(); });
  }
  if (verb == "quit") {
    engine.requestQuit();
    return {};
  }
  return "unknown step";
}

}  // namespace wh
