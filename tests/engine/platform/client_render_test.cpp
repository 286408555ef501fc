// Drawing with a real OpenGL 3.3 context: SDL's offscreen video driver and
// Mesa's software renderer, so it runs without a display. If no context can
// be made at all the tests skip, saying why.
#if WINDHOP_HAS_CLIENT
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/platform/gl/Client.h"
#include "engine/platform/gl/UiRenderer.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/PictureLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

using namespace wh;

namespace {

struct Rgb {
  int r, g, b;
};

class ClientRender : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320, kHeight = 180;

  void SetUp() override {
    setenv("WINDHOP_NO_AUDIO", "1", 1);  // sound is tested on its own
    WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.offscreen = true;
    o.vsync = false;
    std::string err = client.open(engine, o);
    if (!err.empty()) GTEST_SKIP() << "no OpenGL 3.3 context can be made here: " << err;
    client.pumpInput = false;
  }

  // Camera at the origin looking along +Z, clearing to black.
  Camera* blackCamera(float depth = 0) {
    Node* n = engine.createNode("Camera");
    auto* c = n->addComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->clearColor = Vec4(0, 0, 0, 1);
    c->depth = depth;
    return c;
  }
  MeshRenderer* whiteBox(Vec3 at, float size = 1) {
    Node* n = engine.createNode("Box");
    n->setPosition(at);
    n->setLocalScale(Vec3(size));
    auto* r = n->addComponent<MeshRenderer>();
    r->material = "unlit";
    r->color = Vec4(1);
    return r;
  }
  void draw() {
    client.frame(1.0f / 60.0f, false);
    pixels = client.readFrame(&w, &h);
    client.present();
  }
  Rgb at(int x, int y) const {  // y from the top
    const std::uint8_t* p =
        &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  Rgb centre() const { return at(w / 2, h / 2); }

  Engine engine;
  Client client;
  std::vector<std::uint8_t> pixels;
  int w = 0, h = 0;
};

bool isWhite(Rgb c) { return c.r > 240 && c.g > 240 && c.b > 240; }
bool isBlack(Rgb c) { return c.r < 10 && c.g < 10 && c.b < 10; }

TEST_F(ClientRender, TheEnabledFlagOfARendererSwitchesItOff) {
  blackCamera();
  MeshRenderer* box = whiteBox({0, 0, 5});
  draw();
  EXPECT_EQ(w, kWidth);
  EXPECT_TRUE(isWhite(centre()));
  EXPECT_TRUE(isBlack(at(2, 2)));
  box->setEnabled(false);
  draw();
  EXPECT_TRUE(isBlack(centre()));
  box->setEnabled(true);
  box->node()->setActive(false);
  draw();
  EXPECT_TRUE(isBlack(centre()));
}

TEST_F(ClientRender, AnUnknownMaterialDrawsWithTheDefault) {
  LogCapture log;
  blackCamera();
  MeshRenderer* box = whiteBox({0, 0, 5});
  box->material = "Custom/NoSuchShader";
  engine.createNode("Sun")->addComponent<DirectionalLight>();
  draw();
  Rgb c = centre();
  EXPECT_GT(c.r, 40) << "lit by the default material, not skipped";
  EXPECT_TRUE(log.contains("Custom/NoSuchShader"));
}

TEST_F(ClientRender, ACameraDrawsIntoARenderTextureThatAMaterialShows) {
  Node* mirrorCam = engine.createNode("Mirror Camera");
  auto* rt = mirrorCam->addComponent<Camera>();
  rt->targetTexture = "mirror";
  rt->targetWidth = 64;
  rt->targetHeight = 32;
  rt->clearFlags = CameraClearFlags::SolidColor;
  rt->clearColor = Vec4(1, 0, 0, 1);
  blackCamera();
  Node* q = engine.createNode("Mirror");
  q->setPosition({0, 0, 2});
  q->setLocalScale({4, 4, 1});
  auto* r = q->addComponent<MeshRenderer>();
  r->mesh = "quad";
  r->material = "unlit";
  r->texture = "mirror";
  draw();
  Rgb c = centre();
  EXPECT_GT(c.r, 240);
  EXPECT_LT(c.g, 10);
  int tw = 0, th = 0;
  auto tex = client.sceneRenderer().readRenderTexture("mirror", &tw, &th);
  EXPECT_EQ(tw, 64);
  EXPECT_EQ(th, 32);
  ASSERT_FALSE(tex.empty());
  EXPECT_EQ(tex[0], 255);
  EXPECT_EQ(tex[1], 0);
}

TEST_F(ClientRender, CamerasDrawInDepthOrder) {
  Camera* back = blackCamera(0);
  back->clearColor = Vec4(0, 0, 1, 1);
  back->node()->setEulerAngles({0, 180, 0});  // sees nothing but its clear colour
  Camera* front = blackCamera(1);
  front->clearFlags = CameraClearFlags::Depth;
  whiteBox({0, 0, 5});
  draw();
  EXPECT_TRUE(isWhite(centre()));
  EXPECT_GT(at(2, 2).b, 240) << "the first camera's clear colour shows around the box";
  // The solid-colour camera last: it covers everything before it.
  back->depth = 2;
  draw();
  EXPECT_GT(centre().b, 240);
  EXPECT_LT(centre().r, 10);
}

TEST_F(ClientRender, ACustomProjectionReplacesThePerspective) {
  Camera* cam = blackCamera();
  cam->customProjection = glm::orthoLH_NO(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 100.0f);
  whiteBox({0.5f, 0, 50}, 0.5f);  // far away, yet as large as near: orthographic
  draw();
  EXPECT_TRUE(isWhite(at(w * 3 / 4, h / 2)));
  EXPECT_TRUE(isBlack(at(w / 4, h / 2)));
}

TEST_F(ClientRender, LinesAndParticlesDraw) {
  blackCamera();
  Node* ln = engine.createNode("Line");
  auto* line = ln->addComponent<LineRenderer>();
  line->points = {{-1, 0.5f, 5}, {1, 0.5f, 5}};
  line->startWidth = line->endWidth = 0.3f;
  Node* pn = engine.createNode("Puff");
  pn->setPosition({0, -0.6f, 5});
  auto* puff = pn->addComponent<ParticleEmitter>();
  puff->emitting = false;
  puff->startSpeed = 0;
  puff->startSize = puff->endSize = 0.6f;
  puff->lifetime = 100;
  puff->emit(1);
  draw();
  int lineY = h / 2 - static_cast<int>(0.5f / (5 * std::tan(30 * kDeg2Rad)) * (h / 2.0f));
  int puffY = h / 2 + static_cast<int>(0.6f / (5 * std::tan(30 * kDeg2Rad)) * (h / 2.0f));
  EXPECT_TRUE(isWhite(at(w / 2, lineY)));
  EXPECT_GT(at(w / 2, puffY).r, 120) << "the soft particle's middle is bright";
  EXPECT_TRUE(isBlack(centre()));
}

TEST_F(ClientRender, TerrainDrawsThePhysicsHeightFieldWhenThereIsOne) {
  Camera* cam = blackCamera();
  cam->node()->setEulerAngles({90, 0, 0});  // looking straight down
  cam->farClipPlane = 10;
  Node* t = engine.createNode("Terrain");
  t->setPosition({-50, 0, -50});
  auto* tr = t->addComponent<TerrainRenderer>();
  tr->setHeights(3, 3, {50, 50}, std::vector<float>(9, -50.0f));  // beyond the far plane
  draw();
  EXPECT_TRUE(isBlack(centre()));
  auto* tc = t->addComponent<TerrainCollider>();
  tc->setHeights(3, 3, {50, 50}, std::vector<float>(9, -2.0f));
  draw();
  EXPECT_FALSE(isBlack(centre())) << "the collider's heights are drawn";
}

// A mirror in the plane y = 0 as the game's planar mirror does it, minus the oblique clip.
class FlatMirror : public WillRenderObject {
 public:
  Camera* reflection = nullptr;
  int asked = 0;
  Camera* OnWillRenderObject(Camera& viewer, float aspect) override {
    ++asked;
    if (!reflection) {
      reflection = engine()->createNode("Reflection")->addComponent<Camera>();
      reflection->setEnabled(false);
      reflection->targetTexture = "reflection";
      reflection->targetWidth = reflection->targetHeight = 128;
    }
    reflection->clearFlags = viewer.clearFlags;
    reflection->clearColor = viewer.clearColor;
    reflection->node()->setPositionAndRotation(viewer.node()->position(), viewer.node()->rotation());
    const Mat4 view = viewer.viewMatrix(), proj = viewer.projectionMatrix(aspect);
    reflection->customProjection = proj * view * glm::scale(Mat4(1.0f), Vec3(1, -1, 1)) * glm::inverse(view);
    auto* surface = node()->getComponent<Renderer>();
    surface->values.setTexture("_ReflectionTex", "reflection");
    // Viewport coordinates of the surface's unscaled local space: where the viewer sees each point.
    const Mat4 toUv = glm::scale(glm::translate(Mat4(1.0f), Vec3(0.5f)), Vec3(0.5f));
    surface->values.setMatrix("_ProjMatrix", toUv * proj * view * node()->localToWorld() *
                                                 glm::scale(Mat4(1.0f), Vec3(1.0f) / node()->lossyScale()));
    return reflection;
  }
};

TEST_F(ClientRender, TheWaterShowsWhatStandsAboveItMirrored) {
  Camera* cam = blackCamera();
  cam->node()->setPosition({0, 2, -10});
  Node* sign = engine.createNode("Sign");  // one-sided: drawn in the mirror only if the culling is mirrored too
  sign->setPosition({0, 2, 10});
  sign->setLocalScale({2, 2, 1});
  auto* quad = sign->addComponent<MeshRenderer>();
  quad->mesh = "quad";
  quad->material = "unlit";
  quad->color = Vec4(1, 0, 0, 1);
  Node* water = engine.createNode("Water");
  water->setLocalScale({100, 1, 100});
  auto* surface = water->addComponent<MeshRenderer>();
  surface->mesh = "plane";
  surface->material = "water";
  surface->color = Vec4(0.1f, 0.3f, 0.4f, 0.9f);
  // The sign's image 4 m below the eye, 20 m ahead; a point as low beside it shows only water.
  const float down = 4.0f / 20.0f / std::tan(30 * kDeg2Rad);
  const int mirrorY = kHeight / 2 + static_cast<int>(down * (kHeight / 2.0f));
  draw();
  const Rgb plain = at(kWidth / 2, mirrorY);
  auto* mirror = water->addComponent<FlatMirror>();
  draw();
  EXPECT_EQ(mirror->asked, 1) << "once per screen camera and frame";
  EXPECT_EQ(client.sceneRenderer().stats().cameras, 2);
  const Rgb mirrored = at(kWidth / 2, mirrorY), beside = at(kWidth / 8, mirrorY);
  EXPECT_LT(plain.r, plain.b) << "without a mirror: the sky's gradient";
  EXPECT_GT(mirrored.r, mirrored.b + 60) << "the red sign in the water";
  EXPECT_LT(beside.r, 60) << "water beside it shows the black sky it mirrors";
  EXPECT_GT(centre().r, 240) << "the sign itself";
  mirror->setEnabled(false);
  draw();
  EXPECT_EQ(mirror->asked, 1) << "a switched-off hook is not asked";
}

TEST_F(ClientRender, StaticSceneryIsMergedAndMergedAgainWhenAPieceChanges) {
  blackCamera();
  Node* scenery = engine.createNode("Scenery");
  scenery->addComponent<StaticBatch>()->cellSize = 1000;
  std::vector<MeshRenderer*> boxes;
  for (int i = 0; i < 40; ++i) {  // a row of posts 20 m ahead, the first in the middle of the view
    MeshRenderer* b = whiteBox({static_cast<float>(i) * 1.5f, 0, 20});
    b->node()->setParent(scenery, true);
    boxes.push_back(b);
  }
  MeshRenderer* middle = boxes[0];
  draw();
  EXPECT_TRUE(isWhite(centre()));
  EXPECT_EQ(client.sceneRenderer().stats().drawCalls, 1) << "one area, one shading: one draw";
  middle->setEnabled(false);
  draw();
  EXPECT_TRUE(isBlack(centre())) << "switched off: merged again without it";
  middle->setEnabled(true);
  draw();
  EXPECT_TRUE(isWhite(centre())) << "switched on again: drawn on its own until the batch is made again";
  boxes[1]->node()->setPosition({0, 3, 20});
  Node::destroy(boxes[2]->node());  // gone at the end of the frame, before the drawing
  middle->color = Vec4(0, 1, 0, 1);
  draw();
  EXPECT_EQ(centre().g, 255);
  EXPECT_LT(centre().r, 10) << "recoloured";
  const int up = kHeight / 2 - static_cast<int>(3.0f / 20.0f / std::tan(30 * kDeg2Rad) * (kHeight / 2.0f));
  EXPECT_TRUE(isWhite(at(w / 2, up))) << "moved";
  Node* newcomer = engine.createNode("Newcomer");
  newcomer->setParent(scenery, false);
  newcomer->setPosition({0, -3, 20});
  newcomer->addComponent<MeshRenderer>()->material = "unlit";
  draw();
  EXPECT_TRUE(isWhite(at(w / 2, h - up))) << "added later: drawn on its own";
}

TEST_F(ClientRender, TheUiLayerDrawsRectsClippingAndChineseText) {
  ASSERT_FALSE(client.fontPath().empty()) << "install fonts-wqy-microhei";
  const FontMetrics& fm = FontMetrics::current();
  EXPECT_NEAR(fm.advance(U'中', 20), 20, 2) << "metrics come from the font that draws";
  EXPECT_LT(fm.advance(U'i', 20), 8);

  UiRenderer ui;
  ASSERT_EQ(ui.init(), "");
  UiDrawList list;
  list.rect({10, 10, 50, 30}, {1, 0, 0, 1});
  list.pushClip({100, 0, 50, 50});
  list.rect({80, 10, 100, 30}, {0, 1, 0, 1});
  list.popClip();
  list.text({10, 80, 300, 60}, "飞行 Flight", 40, {1, 1, 1, 1}, UiTextAlign::UpperLeft);
  client.sceneRenderer().render(engine, kWidth, kHeight);  // no camera: the horizon colour
  ui.render(list, kWidth, kHeight, dynamic_cast<TrueTypeFont*>(const_cast<FontMetrics*>(&fm)));
  pixels = client.window().readPixels(kWidth, kHeight);
  w = kWidth;
  h = kHeight;
  ui.shutdown();
  client.present();
  EXPECT_EQ(at(20, 20).r, 255);
  EXPECT_EQ(at(20, 20).g, 0);
  Rgb clipped = at(90, 20);
  EXPECT_LT(clipped.g, 250) << "outside the clip rectangle";
  EXPECT_EQ(at(120, 20).g, 255);
  // Glyphs: the Chinese characters fill the first 80 px of the text box with white strokes.
  int white = 0;
  for (int y = 80; y < 130; ++y)
    for (int x = 10; x < 90; ++x) white += isWhite(at(x, y));
  EXPECT_GT(white, 40);
}

TEST_F(ClientRender, TheDeveloperOverlayDrawsWithDearImGui) {
  blackCamera();
  setenv("WINDHOP_DEBUG_OVERLAY", "1", 1);
  WindowOptions o;
  o.width = kWidth;
  o.height = kHeight;
  o.offscreen = true;
  ASSERT_EQ(client.open(engine, o), "");
  unsetenv("WINDHOP_DEBUG_OVERLAY");
  client.pumpInput = false;
  draw();  // an auto-sized window shows from its second frame on
  draw();
  int lit = 0;
  for (int y = 10; y < 40; ++y)
    for (int x = 10; x < 150; ++x) lit += !isBlack(at(x, y));
  EXPECT_GT(lit, 100) << "the overlay's text in the top-left corner";
  EXPECT_TRUE(isBlack(at(w - 5, h - 5)));
}

TEST_F(ClientRender, ScreenshotOfTheDemoSceneIsNotBlank) {
  SceneManager& scenes = engine.scenes();
  ASSERT_EQ(scenes.registerFromList(std::string(WINDHOP_SOURCE_CONTENT_DIR) + "/scenes/scenes.json"), "");
  ASSERT_TRUE(scenes.loadScene("Demo"));
  for (int i = 0; i < 30; ++i) client.frame(1.0f / 60.0f);
  client.frame(1.0f / 60.0f, false);
  auto frame = client.readFrame(&w, &h);
  client.present();
  auto dir = std::filesystem::temp_directory_path() / ("windhop-shot-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string file = (dir / "demo.png").string();
  ASSERT_EQ(writePng(file, w, h, frame), "");
  std::string error;
  PictureRef png = PictureLoader::fromFile(file, &error);
  ASSERT_NE(png, nullptr) << error;
  pixels = png->pixels;
  std::filesystem::remove_all(dir);
  ASSERT_EQ(png->width, kWidth);
  ASSERT_EQ(png->height, kHeight);

  // The top row is sky: blue above red and green, close to the scene's sky colour.
  const RenderSettings* rs = RenderSettings::find(engine);
  ASSERT_NE(rs, nullptr);
  for (int x = 0; x < w; x += w / 8) {
    Rgb c = at(x, 0);
    EXPECT_GT(c.b, c.r + 40) << "x " << x;
    EXPECT_NEAR(c.b, rs->skyTopColor.z * 255, 50) << "x " << x;
  }
  // Many colours, and the lower half (ground) differs from the upper (sky).
  std::set<int> colours;
  long lower = 0, upper = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgb c = at(x, y);
      colours.insert((c.r / 8) << 10 | (c.g / 8) << 5 | (c.b / 8));
      (y < h / 2 ? upper : lower) += c.b - c.g;
    }
  EXPECT_GT(colours.size(), 40u);
  EXPECT_GT(upper, lower) << "sky above, ground below";
}

// The command itself, as reviews and CI use it. The tests run in the build
// folder, where the game is apps/windhop/windhop once everything is built.
TEST(ScreenshotCommand, WritesThePngOrSaysWhyNot) {
  const std::filesystem::path app = std::filesystem::current_path() / "apps" / "windhop" / "windhop";
  if (!std::filesystem::exists(app)) GTEST_SKIP() << app << " is not built";
  auto dir = std::filesystem::temp_directory_path() / ("windhop-cli-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string file = (dir / "shot.png").string();
  std::string log = (dir / "log.txt").string();
  std::string cmd =
      app.string() + " --scene Demo --screenshot " + file + " --seconds 0.5 --width 320 --height 180 > " + log + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::string error;
  PictureRef png = PictureLoader::fromFile(file, &error);
  ASSERT_NE(png, nullptr) << error;
  EXPECT_EQ(png->width, 320);
  EXPECT_EQ(png->height, 180);
  EXPECT_GT(png->pixels[2], png->pixels[0]) << "sky at the top-left corner";

  std::string bad =
      app.string() + " --screenshot /nonexistent-dir/shot.png --seconds 0.1 --width 64 --height 64 > " + log + " 2>&1";
  EXPECT_NE(std::system(bad.c_str()), 0);
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("cannot write /nonexistent-dir/shot.png"), std::string::npos) << text;
  std::filesystem::remove_all(dir);
}

}  // namespace
#endif
