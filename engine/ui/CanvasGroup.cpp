#include "engine/ui/CanvasGroup.h"

#include "engine/core/TypeRegistry.h"

namespace wh {

void CanvasGroup::FadeIn() {
  fade_.stop();
  fade_ = Tween::fade(*this, 1.0f, fadeDuration, {.clock = fadeRealTime ? TweenClock::Real : TweenClock::Game});
}

void CanvasGroup::FadeOut() {
  fade_.stop();
  fade_ = Tween::fade(*this, 0.0f, fadeDuration, {.clock = fadeRealTime ? TweenClock::Real : TweenClock::Game});
}

WH_REGISTER_COMPONENT(CanvasGroup, [](auto& t) {
  t.field("alpha", &CanvasGroup::alpha);
  t.field("interactable", &CanvasGroup::interactable);
  t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  t.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  t.field("fadeDuration", &CanvasGroup::fadeDuration);
  t.field("fadeRealTime", &CanvasGroup::fadeRealTime);
  t.op("FadeIn", &CanvasGroup::FadeIn);
  t.op("FadeOut", &CanvasGroup::FadeOut);
});

}  // namespace wh
