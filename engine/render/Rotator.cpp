#include "engine/render/Rotator.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace wh {

void Rotator::update() {
  float dt = engine()->time().deltaTime;
  node()->rotate(degreesPerSecond * dt);
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(Rotator, [](auto& t) { t.field("degreesPerSecond", &Rotator::degreesPerSecond); })
