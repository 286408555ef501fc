/*
 * Turns its node about y by a step scaled with frame time; the default rate needs 1000 s for a
 * full turn.
 */
#include "player/effects/Spin.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"

namespace wh {

void Spin::update() { node()->rotate(Vec3(0, _speed * engine()->time().deltaTime, 0)); }

WH_REGISTER_COMPONENT(Spin, [](auto& t) { t.field("_speed", &Spin::_speed); });

}  // namespace wh
