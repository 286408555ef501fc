#include "player/aircraft/WheelEvent.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "player/aircraft/GearAnimation.h"

namespace wh {

namespace {
// The gear sound's owner is found by its registered type name, so the
// aircraft model may carry it or not.
void playGearSound(Node& models) {
  const ComponentType* soundManager = TypeRegistry::instance().find("SoundManager");
  if (!soundManager) return;
  for (Component* c : models.getComponentsInChildren<Component>()) {
    if (!c->type() || !c->type()->isA(soundManager)) continue;
    if (const OperationInfo* gear = c->type()->findOperation("Gear")) gear->call(*c, Json());
    return;
  }
}
}  // namespace

void WheelEvent::onStateEnter(Animator&, const std::string&) {
  Node* models = engine()->find("Visual models");
  if (!models) return;
  if (GearAnimation* gear = models->getComponentInChildren<GearAnimation>()) {
    wheels = gear->wheels;
    if (wheels) wheels->setActive(!isRetracting);
  }
  playGearSound(*models);
}

WH_REGISTER_COMPONENT(WheelEvent, [](auto& t) {
  t.base("AnimatorStateBehaviour");
  t.field("isRetracting", &WheelEvent::isRetracting);
  t.field("wheels", &WheelEvent::wheels);
});

}  // namespace wh
