// The planar mirror's matrices and its reflection cameras.
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "player/effects/MirrorReflectionCustom.h"

#include <gtest/gtest.h>

namespace wh {
namespace {

// Brings a world point into normalised device coordinates by dividing by w. Depth then runs from
// -1 at the near plane to 1 at the far plane, and x and y from -1 to 1 across the picture.
Vec3 ndc(const Mat4& viewProj, const Vec3& world) {
  const Vec4 c = viewProj * Vec4(world, 1.0f);
  return Vec3(c) / c.w;
}

TEST(MirrorReflection, TheReflectionMirrorsPointsInThePlaneAndUndoesItself) {
  const Vec3 n = normalized(Vec3(0.2f, 1.0f, -0.1f));
  const Vec3 p(3, 2, -1);
  // The plane is stored as its unit normal and the offset that makes dot(n, x) + w zero for points
  // on it. The normal must have length 1 for distances to come out in metres.
  const Vec4 plane(n, -dot(n, p));
  const Mat4 r = MirrorReflectionCustom::CalculateReflectionMatrix(plane);
  // The point is 5 above the plane and also moved sideways. The sideways step is the x axis with
  // its part along n removed, so it lies in the plane and leaves the height at exactly 5.
  const Vec3 above = p + n * 5.0f + Vec3(1, 0, 0) - n * dot(Vec3(1, 0, 0), n);
  const Vec3 mirrored = transformPoint(r, above);
  EXPECT_NEAR(dot(mirrored - p, n), -5.0f, 1e-4f);
  // From 5 above to 5 below is a move of 10 along the normal. Adding it back must give the
  // starting point, which shows that nothing shifted sideways.
  EXPECT_NEAR(distance(mirrored + n * 10.0f, above), 0.0f, 1e-4f);
  EXPECT_NEAR(distance(transformPoint(r, p), p), 0.0f, 1e-5f) << "the plane stays";
  const Mat4 twice = r * r;
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(twice[c][k], c == k ? 1.0f : 0.0f, 1e-5f);
}

TEST(MirrorReflection, TheObliqueNearPlaneIsTheWaterSoNothingBelowItShowsInTheReflection) {
  Engine engine;
  Node* water = engine.createNode("Water");
  water->setPosition(Vec3(0, 2, 0));
  auto* surface = water->addComponent<MeshRenderer>();
  auto* mirror = water->addComponent<MirrorReflectionCustom>();
  Node* eye = engine.createNode("Main Camera");
  eye->setPosition(Vec3(0, 12, -30));
  eye->setEulerAngles(Vec3(15, 10, 0));
  auto* cam = eye->addComponent<Camera>();
  Camera* r = mirror->OnWillRenderObject(*cam, 16.0f / 9.0f);
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->enabled()) << "rendered on demand, never by itself";
  // World points go in as they are, because the reflection camera's view matrix already contains
  // the mirroring.
  const Mat4 viewProj = r->projectionMatrix(16.0f / 9.0f) * r->viewMatrix();
  // The clip plane lies m_ClipPlaneOffset above the water's height of 2, so the point to test is
  // taken from there and not from the surface.
  const float clipY = 2.0f + mirror->m_ClipPlaneOffset;
  EXPECT_NEAR(ndc(viewProj, Vec3(4, clipY, 20)).z, -1.0f, 1e-3f) << "on the clip plane: the near plane";
  const Vec3 tree = ndc(viewProj, Vec3(-3, 10, 25));  // above the water, seen mirrored
  EXPECT_GT(tree.z, -1.0f);
  EXPECT_LT(tree.z, 1.0f);
  EXPECT_LT(std::abs(tree.x), 1.0f);
  EXPECT_LT(ndc(viewProj, Vec3(-3, -4, 25)).z, -1.0f) << "below the water: clipped";

  // The surface's shader finds the picture, and where on it each of its points is: where the viewer sees it.
  const std::string* tex = surface->values.texture("_ReflectionTex");
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(*tex, r->targetTexture);
  const Mat4* proj = surface->values.matrix("_ProjMatrix");
  ASSERT_NE(proj, nullptr);
  // The water stands at height 2 without rotation or scale, so its own point (4, 0, 20) is the
  // world point (4, 2, 20) used on the next line.
  const Vec4 uv = *proj * Vec4(4, 0, 20, 1);  // the surface's own space
  // The comparison is with the viewer's camera and not the reflection's: the picture is looked up
  // by where the surface point appears on the viewer's screen.
  const Vec3 seen = cam->worldToViewportPoint(Vec3(4, 2, 20), 16.0f / 9.0f);
  EXPECT_NEAR(uv.x / uv.w, seen.x, 1e-4f);
  EXPECT_NEAR(uv.y / uv.w, seen.y, 1e-4f);
}

TEST(MirrorReflection, OneCameraPerViewerOneTargetRemadeAtANewSizeAndAllGoneWhenDisabled) {
  Engine engine;
  Node* water = engine.createNode("Water");
  auto* mirror = water->addComponent<MirrorReflectionCustom>();
  auto* a = engine.createNode("A")->addComponent<Camera>();
  auto* b = engine.createNode("B")->addComponent<Camera>();
  a->node()->setPosition(Vec3(0, 5, -10));
  b->node()->setPosition(Vec3(3, 8, -12));
  Camera* ra = mirror->OnWillRenderObject(*a, 1.0f);
  EXPECT_EQ(mirror->OnWillRenderObject(*a, 1.0f), ra) << "reused every frame";
  Camera* rb = mirror->OnWillRenderObject(*b, 1.0f);
  EXPECT_NE(ra, rb);
  EXPECT_EQ(mirror->m_ReflectionCameras.size(), 2u);
  // A search with rfind from position 0 can only match at the very start, so this checks the
  // name's prefix and leaves the rest of it free.
  EXPECT_EQ(ra->targetTexture.rfind("__MirrorReflection", 0), 0u);
  EXPECT_EQ(ra->targetTexture, rb->targetTexture) << "one render target";
  EXPECT_EQ(ra->targetWidth, 256);

  // The new size takes effect at the next call. The viewer keeps its camera, and ra is read again
  // below to show that its target has grown with it.
  mirror->m_TextureSize = 512;
  mirror->OnWillRenderObject(*a, 1.0f);
  EXPECT_EQ(mirror->m_OldReflectionTextureSize, 512);
  EXPECT_EQ(ra->targetWidth, 512);
  EXPECT_EQ(ra->targetHeight, 512);

  // This flag is static and so shared by all mirrors. It is set by hand to imitate a call made
  // during a reflection, and must be cleared again or every later call would return null.
  MirrorReflectionCustom::s_InsideRendering = true;
  EXPECT_EQ(mirror->OnWillRenderObject(*a, 1.0f), nullptr) << "no reflection inside a reflection";
  MirrorReflectionCustom::s_InsideRendering = false;

  // Disabling empties the camera list, so ra and rb must not be used from here on. The last call
  // shows that a disabled mirror returns no camera even to a viewer it knew.
  mirror->setEnabled(false);
  EXPECT_TRUE(mirror->m_ReflectionCameras.empty());
  EXPECT_TRUE(mirror->m_ReflectionTexture.empty());
  EXPECT_EQ(mirror->OnWillRenderObject(*a, 1.0f), nullptr);
}

}  // namespace
}  // namespace wh
