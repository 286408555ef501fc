#include "player/aircraft/BrakeController.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"

namespace wh {

void BrakeController::start() {
  if (!_rigidbody) _rigidbody = node()->getComponent<Rigidbody>();
}

void BrakeController::fixedUpdate() {
  if (!_rigidbody) return;
  if (_isAllowedToBrake) _rigidbody->drag = _brakeInput;

  const Vec3 origin = node()->position();
  PhysicsWorld& world = engine()->system<PhysicsWorld>();
  if (auto hit = world.raycastDown(origin, kInfinity, kAllLayers, false, _rigidbody)) {
    _isAllowedToBrake = hit->distance < _distanceThreshold;
    if (_debugging) drawRay(origin, hit->point);
  }
}

void BrakeController::drawRay(const Vec3& from, const Vec3& to) {
  if (!debugLine_) {
    Node* n = node()->createChild("BrakeController ray");
    debugLine_ = n->addComponent<LineRenderer>();
    debugLine_->startColor = debugLine_->endColor = Vec4(0, 1, 1, 1);
    debugLine_->startWidth = debugLine_->endWidth = 0.05f;
    debugLine_->setPositionCount(2);
  }
  debugLine_->setPosition(0, from);
  debugLine_->setPosition(1, to);
}

WH_REGISTER_COMPONENT(BrakeController, [](auto& t) {
  t.field("_debugging", &BrakeController::_debugging);
  t.field("_distanceThreshold", &BrakeController::_distanceThreshold);
  t.field("_isAllowedToBrake", &BrakeController::_isAllowedToBrake);
  t.field("_brakeInput", &BrakeController::_brakeInput);
  t.field("_rigidbody", &BrakeController::_rigidbody);
  t.op("SetBrakeInput", &BrakeController::SetBrakeInput);
  t.op("SetAllowedToBrake", &BrakeController::SetAllowedToBrake);
});

}  // namespace wh
