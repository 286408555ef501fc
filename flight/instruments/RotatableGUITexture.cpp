/*
 * Draws a turned picture through a hook on the canvas system that exists only between enabling and
 * disabling. On each call the hook takes the layout from the node's local position, packs it into
 * a draw record, turns the four corners itself and appends one quad to the list. The first layout
 * is made at start, so a picture without autoRefresh keeps that rect until refresh is called
 * again.
 */
#include "flight/instruments/RotatableGUITexture.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/PictureLoader.h"

#include <cmath>

namespace wh {

// The node's position marks the picture's bottom-left corner, moved by the inset. On 800 x 600 at
// (0.5, 0.5) with the default inset, x = 400 and y = 300 - 0 - 128 = 172, so the pivot is (464,
// 236); an inset of -64, -64 would centre it.
void RotatableGUITexture::refresh(int screenWidth, int screenHeight) {
  const Vec3 p = node()->localPosition();
  const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  rect = Vec4(pixelInset.x + w * p.x, h * (1.0f - p.y) - pixelInset.y - pixelInset.w, pixelInset.z, pixelInset.w);
  pivot = Vec2(rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f);
}

GuiTextureDraw RotatableGUITexture::draw(int screenWidth, int screenHeight) {
  if (autoRefresh) refresh(screenWidth, screenHeight);
  GuiTextureDraw d;
  d.rect = rect;
  d.pivot = pivot;
  d.angle = angle;
  d.color = color * 2.0f;
  d.depth = static_cast<int>(std::floor(node()->localPosition().z));
  d.texture = texture;
  return d;
}

void RotatableGUITexture::onEnable() {
  // A second hook would draw the picture twice and lose the first handle, leaving that hook
  // impossible to remove.
  if (drawHook_) return;
  drawHook_ = engine()->system<CanvasSystem>().onScreenDraw.add(
      [this](UiDrawList& list, int w, int h) { addTo(list, w, h); });
}

// The hook captures this, so it has to be gone before the object is. Zeroing the handle makes a
// repeated call harmless, as when destruction follows disabling.
void RotatableGUITexture::onDisable() {
  if (drawHook_) engine()->system<CanvasSystem>().onScreenDraw.remove(drawHook_);
  drawHook_ = 0;
}

void RotatableGUITexture::onDestroy() { onDisable(); }

void RotatableGUITexture::addTo(UiDrawList& list, int screenWidth, int screenHeight) {
  if (!isActiveAndEnabled()) return;
  const GuiTextureDraw d = draw(screenWidth, screenHeight);
  // Clockwise on screen: with y downwards that is the ordinary turn by +angle.
  const float a = d.angle * kDeg2Rad, c = std::cos(a), s = std::sin(a);
  const float dx[4] = {d.rect.x, d.rect.x + d.rect.z, d.rect.x + d.rect.z, d.rect.x};
  const float dy[4] = {d.rect.y, d.rect.y, d.rect.y + d.rect.w, d.rect.y + d.rect.w};
  float x[4], y[4];
  for (int i = 0; i < 4; ++i) {
    const float ox = dx[i] - d.pivot.x, oy = dy[i] - d.pivot.y;
    // At 90 degrees c = 0 and s = 1, so the top-left offset (-64, -64) becomes (64, -64), the
    // top-right corner.
    x[i] = d.pivot.x + ox * c - oy * s;
    y[i] = d.pivot.y + ox * s + oy * c;
  }
  const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
  // Doubling can exceed 1: a channel of 0.75 arrives as 1.5 and is drawn as 1.
  const Vec4 k = glm::clamp(d.color, Vec4(0), Vec4(1));
  list.quadCorners(x, y, u, v, d.texture.empty() ? nullptr : PictureLoader::content(d.texture),
                   UiColor{k.x, k.y, k.z, k.w});
}

void RotatableGUITexture::start() {
  const Screen& s = engine()->system<Screen>();
  refresh(s.width, s.height);
}

WH_REGISTER_COMPONENT(RotatableGUITexture, [](auto& t) {
  t.field("angle", &RotatableGUITexture::angle);
  t.field("texture", &RotatableGUITexture::texture);
  t.field("color", &RotatableGUITexture::color);
  t.field("pixelInset", &RotatableGUITexture::pixelInset);
  t.field("leftBorder", &RotatableGUITexture::leftBorder);
  t.field("rightBorder", &RotatableGUITexture::rightBorder);
  t.field("topBorder", &RotatableGUITexture::topBorder);
  t.field("bottomBorder", &RotatableGUITexture::bottomBorder);
  t.field("autoRefresh", &RotatableGUITexture::autoRefresh);
})

}  // namespace wh
