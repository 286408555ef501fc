#include "engine/render/FollowCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"

namespace wh {

void FollowCamera::start() {
  if (!target && !targetName.empty()) target = engine()->find(targetName);
  if (!target && !targetTag.empty()) target = engine()->findWithTag(targetTag);
  if (target && !offsetFrom.empty())
    if (const Node* point = target->find(offsetFrom)) offset = point->localPosition();
}

void FollowCamera::lateUpdate() {
  if (!target || target->isDestroyed()) return;
  Vec3 fwd = target->forward();
  Vec3 flat = normalized(Vec3(fwd.x, 0, fwd.z));
  if (sqrMagnitude(flat) == 0) flat = kVecForward;
  Quat frame = followRoll ? target->rotation() : lookRotation(flat, kVecUp);
  Vec3 wanted = target->position() + frame * offset;
  float dt = engine()->time().unscaledDeltaTime;
  Vec3 p = placed_ ? smoothDamp(node()->position(), wanted, velocity_, positionSmoothTime, dt) : wanted;
  placed_ = true;
  Vec3 look = target->position() + frame * lookAtOffset;
  node()->setPositionAndRotation(p, lookRotation(look - p, followRoll ? target->up() : kVecUp));
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(FollowCamera, [](auto& t) {
  t.field("target", &FollowCamera::target);
  t.field("targetName", &FollowCamera::targetName);
  t.field("targetTag", &FollowCamera::targetTag);
  t.field("offset", &FollowCamera::offset);
  t.field("offsetFrom", &FollowCamera::offsetFrom);
  t.field("lookAtOffset", &FollowCamera::lookAtOffset);
  t.field("positionSmoothTime", &FollowCamera::positionSmoothTime);
  t.field("followRoll", &FollowCamera::followRoll);
})
