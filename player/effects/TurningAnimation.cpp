/*
 * Plays a fixed table of turns in an endless coroutine, started at each enable.
 */
#include "player/effects/TurningAnimation.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"

namespace wh {

void TurningAnimation::onEnable() { startRoutine(Run(this)); }

Routine TurningAnimation::Run(TurningAnimation* self) {
  Node* picture = self->_rectTransform ? self->_rectTransform->node() : self->node();
  for (;;) {
    for (const Turn& turn : kTurns) {
      Tween::rotate(*self, *picture, turn.to, turn.seconds, {.clock = TweenClock::Real});
      // The wait is as long as the tween and both use real time, so one turn ends as the next
      // begins; a round takes 5.4 s.
      co_await waitRealSeconds(turn.seconds);
    }
  }
}

WH_REGISTER_COMPONENT(TurningAnimation, [](auto& t) {
  t.field("_rectTransform", &TurningAnimation::_rectTransform);
});

}  // namespace wh
