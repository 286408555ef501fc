#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/probe_component.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>

using namespace wh;
using wh::testing_components::Mode;
using wh::testing_components::Probe;

namespace {
const std::string kData = std::string(WINDHOP_TEST_DATA_DIR) + "/scenes/";

std::string writeTemp(const std::string& name, const std::string& text) {
  auto dir = std::filesystem::temp_directory_path() / "windhop_scene_tests";
  std::filesystem::create_directories(dir);
  auto p = dir / name;
  std::ofstream(p) << text;
  // Includes of the temp files resolve against the data folder's prefab.
  std::filesystem::copy_file(kData + "prefab.json", dir / "prefab.json",
                             std::filesystem::copy_options::overwrite_existing);
  return p.string();
}
}  // namespace

TEST(SceneFile, LoadsNodesComponentsReferencesActionsAndIncludes) {
  Engine engine;
  ASSERT_EQ(engine.scenes().loadSceneFile(kData + "good.json", "Good"), "");
  Node* world = engine.find("World");
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->tag(), "Respawn");
  EXPECT_EQ(world->layer(), 3);
  EXPECT_NEAR(world->eulerAngles().y, 90, 1e-3);
  auto* p = world->getComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->mass, 12.5f);
  EXPECT_EQ(p->count, 3);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "中文 label");
  EXPECT_EQ(p->mode, Mode::High);
  EXPECT_EQ(p->target, world->find("Child/Grandchild"));
  EXPECT_FALSE(world->find("Child")->activeSelf());
  Node* other = engine.find("Other");
  EXPECT_EQ(p->other, other->getComponent<Probe>());

  p->onClick.run();
  EXPECT_EQ(other->getComponent<Probe>()->poked, 5);
  EXPECT_EQ(p->poked, 1);  // an action without a target calls its own node

  Node* fromPrefab = world->find("FromPrefab");
  ASSERT_NE(fromPrefab, nullptr);
  auto* pp = fromPrefab->getComponent<Probe>();
  EXPECT_EQ(pp->label, "prefab");
  EXPECT_EQ(pp->count, 9);  // overridden by the including node
  EXPECT_EQ(pp->target, fromPrefab->find("Wheel"));
  EXPECT_NEAR(fromPrefab->find("Wheel")->position().z, 3 + 0 - 1, 1e-4);  // world rotated 90° about Y
}

struct BadScene {
  const char* what;
  std::string text;
  std::vector<std::string> mustContain;
};

TEST(SceneFile, FaultsFailWithOneMessageAndKeepTheCurrentScene) {
  const BadScene cases[] = {
      {"malformed", "{\n  \"nodes\": [\n    { \"name\": \"A\", }\n  ]\n}", {"bad.json:3:", "malformed JSON"}},
      {"unknown type", R"({"nodes":[{"name":"A","children":[{"name":"B","components":[{"type":"Nope"}]}]}]})",
       {"bad.json", "/nodes/0/children/0/components/0/type", "node \"A/B\"", "unknown component type \"Nope\""}},
      {"unknown field", R"({"nodes":[{"name":"A","components":[{"type":"Probe","mas":1}]}]})",
       {"/nodes/0/components/0/mas", "Probe has no field \"mas\""}},
      {"wrong type", R"({"nodes":[{"name":"A","components":[{"type":"Probe","count":"three"}]}]})",
       {"/nodes/0/components/0/count", "expected int"}},
      {"bad enum", R"({"nodes":[{"name":"A","components":[{"type":"Probe","mode":"max"}]}]})",
       {"/mode", "unknown value \"max\"", "off, low, high"}},
      {"dangling reference", R"({"nodes":[{"name":"A","components":[{"type":"Probe","target":"Missing"}]}]})",
       {"/nodes/0/components/0/target", "node \"A\"", "reference \"Missing\" leads nowhere"}},
      {"missing include", R"({"nodes":[{"name":"A","include":"nothere.json"}]})",
       {"/nodes/0/include", "nothere.json: cannot open file"}},
      {"bad action", R"({"nodes":[{"name":"A","components":[{"type":"Probe","onClick":[{"component":"Probe","operation":"Fly"}]}]}]})",
       {"/onClick", "Probe has no operation \"Fly\""}},
      {"unknown node key", R"({"nodes":[{"name":"A","positon":[0,0,0]}]})", {"/nodes/0/positon", "unknown node key"}},
      // Numbers that do not fit: refused where they stand, never wrapped, cut or made infinite.
      {"double overflow", "{\"nodes\":[{\"name\":\"A\",\n \"position\":[0,1e309,0]}]}",
       {"bad.json:2:", "malformed JSON", "number overflow", "1e309"}},
      {"float overflow", R"({"nodes":[{"name":"A","components":[{"type":"Probe","mass":1e39}]}]})",
       {"/nodes/0/components/0/mass", "1e+39 is too large for a float"}},
      {"vector overflow", R"({"nodes":[{"name":"A","scale":[1,-1e39,1]}]})", {"/nodes/0/scale", "too large"}},
      {"layer past 32 bits", R"({"nodes":[{"name":"A","layer":4294967296}]})",
       {"/nodes/0/layer", "layer must be a whole number 0..31"}},
      {"int past 32 bits", R"({"nodes":[{"name":"A","components":[{"type":"Probe","count":4294967296}]}]})",
       {"/nodes/0/components/0/count", "4294967296 is outside -2147483648..2147483647"}},
      {"huge unsigned int", R"({"nodes":[{"name":"A","components":[{"type":"Probe","count":18446744073709551615}]}]})",
       {"/count", "is outside"}},
      {"enum number without a name", R"({"nodes":[{"name":"A","components":[{"type":"Probe","mode":99}]}]})",
       {"/nodes/0/components/0/mode", "99 is not the number of a value"}},
      {"deep nesting", R"({"nodes":[{"name":"A","components":[{"type":"Probe","label":)" + std::string(20000, '[') +
                           std::string(20000, ']') + "}]}]}",
       {"bad.json:1:", "nested deeper than 256 levels"}},
      // Only regular files are read: a device would fill memory, a FIFO wait for a writer.
      {"include of a device", R"({"nodes":[{"name":"A","include":"/dev/zero"}]})",
       {"/nodes/0/include", "/dev/zero is not a regular file"}},
      {"include of a FIFO", R"({"nodes":[{"name":"A","include":"fifo.json"}]})",
       {"/nodes/0/include", "fifo.json is not a regular file"}},
  };
  const auto fifo = std::filesystem::temp_directory_path() / "windhop_scene_tests" / "fifo.json";
  std::filesystem::create_directories(fifo.parent_path());
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  Engine engine;
  ASSERT_EQ(engine.scenes().loadSceneFile(kData + "good.json", "Good"), "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = writeTemp("bad.json", c.text);
    LogCapture log;
    Log::setEchoToStderr(false);
    std::string err = engine.scenes().loadSceneFile(path, "Bad");
    Log::setEchoToStderr(true);
    for (const auto& frag : c.mustContain) EXPECT_NE(err.find(frag), std::string::npos) << err;
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(engine.activeScene().name(), "Good");
    EXPECT_NE(engine.find("World"), nullptr);
  }
}

// A 1 MB value in a bad place is named, not printed whole; a file over the
// size cap is refused unread.
TEST(SceneFile, ErrorsQuoteAtMostAFewHundredBytesAndBigFilesAreRefused) {
  const std::string huge(1'000'000, 'x');
  const std::string cases[] = {
      R"({"nodes":[{"name":"A","components":[{"type":"Probe","count":")" + huge + R"("}]}]})",
      R"({"nodes":[{"name":"A",")" + huge + R"(":1}]})",
      R"({"nodes":[{"name":"A","components":[{"type":")" + huge + R"("}]}]})",
      R"({"nodes":[{"name":"A","components":[{"type":"Probe","mode":")" + huge + R"("}]}]})",
      R"({"nodes":[{"name":"A","components":[{"type":"Probe","target":")" + huge + R"("}]}]})",
  };
  for (const auto& text : cases) {
    const auto r = SceneFile::load(writeTemp("long.json", text), nullptr);
    EXPECT_FALSE(r.ok());
    EXPECT_LT(r.error.size(), 1000u) << r.error.substr(0, 300);
    EXPECT_NE(r.error.find("bytes)"), std::string::npos) << r.error.substr(0, 300);
  }
  std::string big = R"({"nodes":[{"name":"A","//":")" + std::string(SceneFile::kMaxFileBytes, ' ') + R"("}]})";
  const auto r = SceneFile::load(writeTemp("big.json", big), nullptr);
  EXPECT_NE(r.error.find("bytes, more than the 16777216 allowed"), std::string::npos) << r.error;
}

TEST(SceneManager, BackgroundLoadHoldsActivationUntilAllowed) {
  Engine engine;
  engine.scenes().registerScene("Start", [](Scene& s) { s.createRoot("Logo"); });
  engine.scenes().registerScene("Good", kData + "good.json");
  engine.scenes().loadScene(0);
  ASSERT_NE(engine.find("Logo"), nullptr);
  Node* keeper = engine.createNode("Keeper");
  keeper->dontDestroyOnLoad();

  int loadedEvents = 0;
  engine.scenes().sceneLoaded.add([&](Scene& s) { loadedEvents += s.name() == "Good"; });
  auto load = engine.scenes().loadSceneAsync("Good");
  load->allowSceneActivation = false;
  // The file is read on a worker thread: give it real time.
  for (int i = 0; i < 500 && load->progress < 0.9f; ++i) {
    engine.frame(0.016f);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  engine.runFor(0.2);
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(engine.activeScene().name(), "Start");

  bool completed = false;
  load->completed.add([&] { completed = true; });
  load->allowSceneActivation = true;
  engine.frame(0.016f);
  EXPECT_TRUE(load->isDone);
  EXPECT_TRUE(completed);
  EXPECT_FLOAT_EQ(load->progress, 1.0f);
  EXPECT_EQ(engine.activeScene().name(), "Good");
  EXPECT_EQ(engine.activeScene().buildIndex(), 1);
  EXPECT_EQ(engine.find("Logo"), nullptr);
  EXPECT_NE(engine.find("World"), nullptr);
  EXPECT_NE(engine.find("Keeper"), nullptr);  // survived
  EXPECT_EQ(loadedEvents, 1);
}

// On virtual time a frame takes no real time: without waiting, the number of frames a
// load took would follow the worker thread's luck.
TEST(SceneManager, WaitingForBackgroundLoadsActivatesAtTheFirstFramesEnd) {
  Engine engine;
  engine.scenes().setWaitForBackgroundLoads(true);
  engine.scenes().registerScene("Start", [](Scene& s) { s.createRoot("Logo"); });
  engine.scenes().registerScene("Good", kData + "good.json");
  engine.scenes().loadScene(0);
  auto load = engine.scenes().loadSceneAsync("Good");
  engine.frame(0.016f);
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(engine.activeScene().name(), "Good");
  EXPECT_NE(engine.find("World"), nullptr);
}

TEST(SceneManager, SceneChangeRestoresTimeScale) {
  Engine engine;
  engine.scenes().registerScene("A", [](Scene& s) { s.createRoot("a"); });
  engine.time().timeScale = 0;
  engine.scenes().loadScene("A");
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
}

TEST(Instantiate, CopiesFieldsAndRemapsInnerReferences) {
  Engine engine;
  ASSERT_EQ(engine.scenes().loadSceneFile(kData + "good.json", "Good"), "");
  Node* world = engine.find("World");
  Node* copy = engine.instantiate(*world);
  auto* p = copy->getComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->count, 3);
  EXPECT_EQ(p->target, copy->find("Child/Grandchild"));  // inside the copy
  EXPECT_EQ(p->other, engine.find("Other")->getComponent<Probe>());  // outside: kept
}
