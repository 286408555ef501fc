#pragma once
// Scenes by name and build index; replacing the active scene now, or loading
// one in the background with progress and held-back activation.
//
// A scene is registered with a file (scene format, SceneFile.h) or with a
// builder function (scenes made in code). Replacing the active scene happens at
// the end of the current frame (immediately when called outside a frame), so
// the component that asked is not destroyed under its own feet. Roots marked
// with dontDestroyOnLoad survive. Every change sets the time scale back to 1.
#include "engine/core/Event.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace wh {

class Engine;
class Scene;

/// Progress of a background load. `progress` climbs to 0.9 while the file is
/// read and parsed, then waits there until `allowSceneActivation` is true.
class AsyncSceneLoad {
 public:
  ~AsyncSceneLoad();
  float progress = 0;
  bool allowSceneActivation = true;
  bool isDone = false;
  std::string error;  ///< set (and isDone) when the load failed; the current scene stays
  Event<> completed;

 private:
  friend class SceneManager;
  int index = -1;
  std::thread worker;
  std::atomic<bool> parsed{false};
  std::unique_ptr<struct ParsedScene> result;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  /// Build index = registration order.
  int registerScene(std::string name, std::string file);
  int registerScene(std::string name, std::function<void(Scene&)> builder);
  /// Registers every scene of a list file ({"start": name, "scenes": [{"name", "file"}, …]},
  /// files relative to the list); returns the error text, empty on success.
  std::string registerFromList(const std::string& listFile);
  /// The scene a game run starts with: the list's "start", else build index 0.
  int startSceneIndex() const { return startScene_ >= 0 ? startScene_ : 0; }
  int sceneCount() const { return static_cast<int>(entries_.size()); }
  int indexOf(std::string_view name) const;
  std::string nameOf(int index) const;

  /// Replaces the active scene; false (and an error line) for an unknown scene.
  bool loadScene(std::string_view name);
  bool loadScene(int index);
  /// Loads a scene file now, outside any registry; returns the error text, empty on success.
  std::string loadSceneFile(const std::string& path, const std::string& sceneName = "");
  std::shared_ptr<AsyncSceneLoad> loadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncSceneLoad> loadSceneAsync(int index);

  /// Raised after a new scene became active (its components are awake and enabled).
  Event<Scene&> sceneLoaded;
  /// Raised when a scene's nodes are built, before any of them wakes: the
  /// place to adjust scene settings from outside (the command line).
  Event<Scene&> sceneBuilt;
  /// The text of the last failed load.
  const std::string& lastError() const { return lastError_; }

  /// End-of-frame work: a pending replacement, background loads ready to activate.
  void applyPending();
  /// On virtual time (a headless run) the frames outrun any worker thread, so how
  /// many frames a background load takes would depend on the machine's load. When
  /// set, the end of the frame after a load starts waits for its parse: the run
  /// does the same on any machine.
  void setWaitForBackgroundLoads(bool wait) { waitForLoads_ = wait; }

 private:
  struct Entry {
    std::string name;
    std::string file;
    std::function<void(Scene&)> builder;
  };
  std::string activate(int index, struct ParsedScene* parsed);

  Engine& engine_;
  std::vector<Entry> entries_;
  std::optional<int> pending_;
  std::vector<std::shared_ptr<AsyncSceneLoad>> loads_;
  std::string lastError_;
  int startScene_ = -1;
  bool waitForLoads_ = false;
};

}  // namespace wh
