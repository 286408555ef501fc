#include "flight/instruments/RotatableGUITexture.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace wh {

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
