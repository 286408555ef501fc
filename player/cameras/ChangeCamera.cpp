/*
 * Decides which target and pivot a CameraFollow uses. view_ holds the choice and apply() hands the
 * matching nodes to the camera, so whatever changes the view or the nodes has to end with apply().
 * Until a player is found, update() searches for one and bind() then fills the nodes still unset.
 */
#include "player/cameras/ChangeCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "player/cameras/CameraFollow.h"
#include "player/cameras/OrbitCamera.h"

namespace wh {

void ChangeCamera::start() {
  if (!_camera) _camera = node()->getComponent<CameraFollow>();
  // Binds a player that already exists, so the camera has its nodes from the start; the apply()
  // after it serves nodes assigned beforehand when there is no player yet.
  update();
  apply();
}

void ChangeCamera::update() {
  if (!bound_)
    if (Node* p = engine()->findWithTag("Player")) bind(p);
  if (!key.empty() && engine()->input().getKeyDown(key)) Cycle();
}

void ChangeCamera::bind(Node* player) {
  // A null player makes update() search again.
  bound_ = player != nullptr;
  if (!player) return;
  if (!_externalTarget) _externalTarget = player;
  if (!_externalPivot) _externalPivot = player->find("Chase_fixedcamera_");
  if (!_externalPivot) {
    Node* p = player->createChild("Chase point");
    p->setLocalPosition(fallbackOffset);
    _externalPivot = p;
  }
  if (!_interiorPivot) _interiorPivot = player->find("Cockpit_camera_");
  // This fallback copies the exterior nodes, so it must come after they are settled. It sets the
  // target too, which skips the look point below.
  if (!_interiorPivot) {
    Log::warning("ChangeCamera: aircraft " + player->name() + " has no Cockpit_camera_ point; its cockpit view is the chase view");
    _interiorPivot = _externalPivot;
    _interiorTarget = _externalTarget;
  }
  if (!_interiorTarget) {
    // As a child of the pivot the point turns with it, keeping the view straight ahead.
    Node* ahead = _interiorPivot->createChild("Cockpit look point");
    ahead->setLocalPosition(Vec3(0, 0, kCockpitLookAhead));
    _interiorTarget = ahead;
  }
  if (_orbitRig && !_orbitRig->Target) _orbitRig->Target = player;
  apply();
}

void ChangeCamera::apply() {
  if (!_camera) return;
  switch (view_) {
    case CameraView::chase:
      _camera->Target = _externalTarget;
      _camera->Pivot = _externalPivot;
      break;
    case CameraView::orbit:
      _camera->Target = _externalTarget;
      _camera->Pivot = _orbitPivot ? _orbitPivot : _externalPivot;
      break;
    case CameraView::cockpit:
      _camera->Target = _interiorTarget;
      _camera->Pivot = _interiorPivot;
      break;
  }
  // False for orbit as well as chase, so Switch() goes from either to the cockpit.
  _interiorActive = view_ == CameraView::cockpit;
}

void ChangeCamera::Switch() {
  view_ = _interiorActive ? CameraView::chase : CameraView::cockpit;
  apply();
}

void ChangeCamera::Cycle() {
  switch (view_) {
    // Without an orbit pivot the cycle just alternates between chase and cockpit.
    case CameraView::chase: view_ = _orbitPivot ? CameraView::orbit : CameraView::cockpit; break;
    case CameraView::orbit: view_ = CameraView::cockpit; break;
    case CameraView::cockpit: view_ = CameraView::chase; break;
  }
  apply();
}

WH_REGISTER_COMPONENT(ChangeCamera, [](auto& t) {
  t.field("_camera", &ChangeCamera::_camera);
  t.field("_externalTarget", &ChangeCamera::_externalTarget);
  t.field("_externalPivot", &ChangeCamera::_externalPivot);
  t.field("_interiorTarget", &ChangeCamera::_interiorTarget);
  t.field("_interiorPivot", &ChangeCamera::_interiorPivot);
  t.field("_interiorActive", &ChangeCamera::_interiorActive);
  t.field("_orbitPivot", &ChangeCamera::_orbitPivot);
  t.field("_orbitRig", &ChangeCamera::_orbitRig);
  t.field("fallbackOffset", &ChangeCamera::fallbackOffset);
  t.field("key", &ChangeCamera::key);
  t.op("Switch", &ChangeCamera::Switch);
  t.op("Cycle", &ChangeCamera::Cycle);
});

}  // namespace wh
