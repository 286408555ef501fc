#include "engine/ui/Image.h"

#include "engine/core/EnumNames.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PictureLoader.h"
#include "engine/ui/RectTransform.h"

WH_ENUM_NAMES(wh::ImageType, {{wh::ImageType::Simple, "Simple"}, {wh::ImageType::Filled, "Filled"}})
WH_ENUM_NAMES(wh::FillMethod, {{wh::FillMethod::Horizontal, "Horizontal"},
                               {wh::FillMethod::Vertical, "Vertical"},
                               {wh::FillMethod::Radial360, "Radial360"}})

namespace wh {

void Image::setPicture(PictureRef pic) {
  pic_ = std::move(pic);
  picture.clear();
  loadedPath_.clear();
}

const PictureRef& Image::currentPicture() {
  if (picture != loadedPath_) {
    loadedPath_ = picture;
    pic_ = picture.empty() ? nullptr : PictureLoader::content(picture);
  }
  return pic_;
}

namespace {

// A point of the rectangle at fractions (s right, t up), from its screen corners.
Vec2 at(const Vec2 c[4], float s, float t) { return c[0] + (c[3] - c[0]) * s + (c[1] - c[0]) * t; }

void emitSub(UiDrawContext& ctx, const Vec2 c[4], const PictureRef& pic, const UiColor& col, float s0, float t0,
             float s1, float t1) {
  const Vec2 sub[4] = {at(c, s0, t0), at(c, s0, t1), at(c, s1, t1), at(c, s1, t0)};
  UiRect r;
  if (Graphic::axisAligned(sub, r)) {
    if (pic)
      ctx.list.quad(r, pic, col, s0, 1 - t1, s1, 1 - t0);
    else
      ctx.list.rect(r, col);
    return;
  }
  // Draw order of quadCorners: top-left, top-right, bottom-right, bottom-left.
  const float x[4] = {sub[1].x, sub[2].x, sub[3].x, sub[0].x};
  const float y[4] = {sub[1].y, sub[2].y, sub[3].y, sub[0].y};
  const float u[4] = {s0, s1, s1, s0};
  const float v[4] = {1 - t1, 1 - t1, 1 - t0, 1 - t0};
  ctx.list.quadCorners(x, y, u, v, pic, col);
}

// Point where a ray from the centre at `deg` (0 = right, counter-clockwise) leaves the unit square.
Vec2 squareEdge(float deg) {
  const float a = deg * kDeg2Rad;
  const float cx = std::cos(a), cy = std::sin(a);
  const float k = 0.5f / std::max(std::fabs(cx), std::fabs(cy));
  return {0.5f + cx * k, 0.5f + cy * k};
}

void emitWedge(UiDrawContext& ctx, const Vec2 c[4], const PictureRef& pic, const UiColor& col, Vec2 a, Vec2 b) {
  // A triangle (centre, a, b) as a quad with its last corner repeated.
  const Vec2 st[4] = {{0.5f, 0.5f}, a, b, b};
  float x[4], y[4], u[4], v[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = at(c, st[i].x, st[i].y);
    x[i] = p.x, y[i] = p.y, u[i] = st[i].x, v[i] = 1 - st[i].y;
  }
  ctx.list.quadCorners(x, y, u, v, pic, col);
}

}  // namespace

void Image::draw(UiDrawContext& ctx, const RectTransform&, const Vec2 corners[4]) {
  const UiColor col = toUi(effectiveColor(), ctx.alpha);
  if (col.a <= 0.0f) return;
  const PictureRef& pic = currentPicture();
  Vec2 c[4] = {corners[0], corners[1], corners[2], corners[3]};
  if (preserveAspect && pic && pic->height > 0) {
    const float w = glm::length(c[3] - c[0]), h = glm::length(c[1] - c[0]);
    const float picAspect = static_cast<float>(pic->width) / static_cast<float>(pic->height);
    if (w > 0 && h > 0) {
      float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
      if (w / h > picAspect) {
        const float f = (h * picAspect) / w;
        s0 = 0.5f - f / 2, s1 = 0.5f + f / 2;
      } else {
        const float f = (w / picAspect) / h;
        t0 = 0.5f - f / 2, t1 = 0.5f + f / 2;
      }
      const Vec2 fit[4] = {at(corners, s0, t0), at(corners, s0, t1), at(corners, s1, t1), at(corners, s1, t0)};
      for (int i = 0; i < 4; ++i) c[i] = fit[i];
    }
  }
  if (imageType == ImageType::Simple) {
    emitSub(ctx, c, pic, col, 0, 0, 1, 1);
    return;
  }
  const float f = clamp01(fillAmount);
  if (f <= 0.0f) return;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      if (fillOrigin == 1)
        emitSub(ctx, c, pic, col, 1 - f, 0, 1, 1);
      else
        emitSub(ctx, c, pic, col, 0, 0, f, 1);
      break;
    case FillMethod::Vertical:
      if (fillOrigin == 1)
        emitSub(ctx, c, pic, col, 0, 1 - f, 1, 1);
      else
        emitSub(ctx, c, pic, col, 0, 0, 1, f);
      break;
    case FillMethod::Radial360: {
      if (f >= 1.0f) {
        emitSub(ctx, c, pic, col, 0, 0, 1, 1);
        break;
      }
      static const float kOriginDeg[4] = {270, 0, 90, 180};  // bottom, right, top, left
      const float start = kOriginDeg[std::clamp(fillOrigin, 0, 3)];
      const float dir = fillClockwise ? -1.0f : 1.0f;
      const float sweep = 360.0f * f;
      // Break the sweep at the square's corners so that each wedge has a straight outer edge.
      float done = 0;
      Vec2 prev = squareEdge(start);
      while (done < sweep) {
        const float angle = start + dir * done;
        // Next corner (odd multiple of 45 degrees) in the sweep direction.
        float next = dir > 0 ? std::floor((angle - 45.0f) / 90.0f + 1.0f) * 90.0f + 45.0f
                             : std::ceil((angle - 45.0f) / 90.0f - 1.0f) * 90.0f + 45.0f;
        float step = std::fabs(next - angle);
        if (step < 1e-3f) step = 90.0f;
        const float take = std::min(step, sweep - done);
        done += take;
        const Vec2 p = squareEdge(start + dir * done);
        emitWedge(ctx, c, pic, col, prev, p);
        prev = p;
      }
      break;
    }
  }
}

WH_REGISTER_COMPONENT(Image, [](auto& t) {
  t.base("Graphic");
  t.field("picture", &Image::picture);
  t.field("imageType", &Image::imageType);
  t.field("fillMethod", &Image::fillMethod);
  t.field("fillOrigin", &Image::fillOrigin);
  t.field("fillAmount", &Image::fillAmount);
  t.field("fillClockwise", &Image::fillClockwise);
  t.field("preserveAspect", &Image::preserveAspect);
});

}  // namespace wh
