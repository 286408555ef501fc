/*
 * Moves one way through three states: watching a burning fire, fire out, steam stopped.
 */
#include "missions/fire/FireOut.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleEmitter.h"

namespace wh {

void FireOut::showChildren(bool shown) {
  for (const auto& child : node()->children()) child->setActive(shown);
}

void FireOut::start() {
  watching_ = _fire && _fire->activeInHierarchy();
  showChildren(false);
}

void FireOut::update() {
  if (out_) {
    // With the default 6 s, a fire that goes out at 20 s stops steaming in the first frame at or
    // after 26 s.
    if (steamed_ || engine()->time().time - outAt_ < _steamTime) return;
    steamed_ = true;
    for (ParticleEmitter* steam : node()->getComponentsInChildren<ParticleEmitter>()) steam->emitting = false;
    return;
  }
  // Tests the fire's own switch, so an inactive ancestor does not count as the fire going out.
  if (!watching_ || !_fire || _fire->activeSelf()) return;
  out_ = true;
  outAt_ = engine()->time().time;
  showChildren(true);
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(FireOut, [](auto& t) {
  t.field("_fire", &FireOut::_fire);
  t.field("_steamTime", &FireOut::_steamTime);
})
