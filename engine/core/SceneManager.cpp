#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"

#include <filesystem>

namespace wh {

struct ParsedScene {
  nlohmann::json doc;
  std::string error;
};

AsyncSceneLoad::~AsyncSceneLoad() {
  if (worker.joinable()) worker.join();
}

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() {
  for (auto& l : loads_)
    if (l->worker.joinable()) l->worker.join();
}

int SceneManager::registerScene(std::string name, std::string file) {
  entries_.push_back({std::move(name), std::move(file), {}});
  return sceneCount() - 1;
}

int SceneManager::registerScene(std::string name, std::function<void(Scene&)> builder) {
  entries_.push_back({std::move(name), {}, std::move(builder)});
  return sceneCount() - 1;
}

std::string SceneManager::registerFromList(const std::string& listFile) {
  nlohmann::json doc;
  auto err = SceneFile::readJson(listFile, doc);
  if (!err.empty()) return err;
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
    return listFile + ": at /scenes: needs a \"scenes\" list";
  std::string dir = std::filesystem::path(listFile).parent_path().string();
  for (std::size_t i = 0; i < doc["scenes"].size(); ++i) {
    const auto& e = doc["scenes"][i];
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("file") ||
        !e["file"].is_string())
      return listFile + ": at /scenes/" + std::to_string(i) + ": needs \"name\" and \"file\" strings";
    registerScene(e["name"].get<std::string>(), dir + "/" + e["file"].get<std::string>());
  }
  if (doc.contains("start")) {
    if (!doc["start"].is_string() || indexOf(doc["start"].get<std::string>()) < 0)
      return listFile + ": at /start: names no scene of the list";
    startScene_ = indexOf(doc["start"].get<std::string>());
  }
  return {};
}

int SceneManager::indexOf(std::string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::nameOf(int index) const {
  return index >= 0 && index < sceneCount() ? entries_[static_cast<std::size_t>(index)].name : std::string();
}

bool SceneManager::loadScene(std::string_view name) {
  int i = indexOf(name);
  if (i < 0) {
    lastError_ = "no scene named \"" + std::string(name) + "\"";
    Log::error(lastError_);
    return false;
  }
  return loadScene(i);
}

bool SceneManager::loadScene(int index) {
  if (index < 0 || index >= sceneCount()) {
    lastError_ = "no scene with build index " + std::to_string(index);
    Log::error(lastError_);
    return false;
  }
  pending_ = index;
  // Outside a frame: the frame's end now, so nodes destroyed earlier go before their scene does.
  if (!EngineInternal::of(engine_).inFrame()) EngineInternal::of(engine_).flushEndOfFrame();
  return true;
}

std::string SceneManager::activate(int index, ParsedScene* parsed) {
  const Entry& e = entries_[static_cast<std::size_t>(index)];
  auto scene = std::make_unique<Scene>(&engine_, e.name, index);
  if (e.builder) {
    e.builder(*scene);
  } else {
    SceneFileResult r;
    if (parsed) {
      if (!parsed->error.empty()) return parsed->error;
      r = SceneFile::build(parsed->doc, e.file, &engine_);
    } else {
      r = SceneFile::load(e.file, &engine_);
    }
    if (!r.ok()) return r.error;
    for (auto& root : r.roots) scene->adopt(std::move(root));
  }
  Scene* raw = scene.get();
  sceneBuilt(*raw);
  engine_.setActiveScene(std::move(scene));
  sceneLoaded(*raw);
  return {};
}

std::string SceneManager::loadSceneFile(const std::string& path, const std::string& sceneName) {
  SceneFileResult r = SceneFile::load(path, &engine_);
  if (!r.ok()) {
    lastError_ = r.error;
    Log::error(r.error);
    return r.error;
  }
  auto scene = std::make_unique<Scene>(&engine_, sceneName.empty() ? path : sceneName, indexOf(sceneName));
  for (auto& root : r.roots) scene->adopt(std::move(root));
  Scene* raw = scene.get();
  sceneBuilt(*raw);
  engine_.setActiveScene(std::move(scene));
  sceneLoaded(*raw);
  return {};
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(std::string_view name) {
  int i = indexOf(name);
  if (i < 0) {
    auto l = std::make_shared<AsyncSceneLoad>();
    l->error = lastError_ = "no scene named \"" + std::string(name) + "\"";
    l->isDone = true;
    Log::error(lastError_);
    return l;
  }
  return loadSceneAsync(i);
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(int index) {
  auto l = std::make_shared<AsyncSceneLoad>();
  if (index < 0 || index >= sceneCount()) {
    l->error = lastError_ = "no scene with build index " + std::to_string(index);
    l->isDone = true;
    Log::error(lastError_);
    return l;
  }
  l->index = index;
  l->result = std::make_unique<ParsedScene>();
  const Entry& e = entries_[static_cast<std::size_t>(index)];
  if (e.builder) {
    l->parsed = true;
  } else {
    // Reading and parsing happen on a worker thread; building nodes stays on the main thread.
    AsyncSceneLoad* raw = l.get();
    std::string file = e.file;
    l->worker = std::thread([raw, file] {
      raw->result->error = SceneFile::readJson(file, raw->result->doc);
      raw->parsed = true;
    });
  }
  loads_.push_back(l);
  return l;
}

void SceneManager::applyPending() {
  if (pending_) {
    int index = *pending_;
    pending_.reset();
    auto err = activate(index, nullptr);
    if (!err.empty()) {
      lastError_ = err;
      Log::error(err);
    }
  }
  for (std::size_t i = 0; i < loads_.size(); ++i) {
    auto l = loads_[i];
    if (!l->parsed && waitForLoads_ && l->worker.joinable()) l->worker.join();
    if (!l->parsed) {
      l->progress = 0.1f;
      continue;
    }
    if (l->worker.joinable()) l->worker.join();
    l->progress = 0.9f;
    if (!l->allowSceneActivation) continue;
    auto err = activate(l->index, l->result.get());
    if (!err.empty()) {
      l->error = lastError_ = err;
      Log::error(err);
    } else {
      l->progress = 1.0f;
    }
    l->isDone = true;
    loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
    --i;
    l->completed();
  }
}

}  // namespace wh
