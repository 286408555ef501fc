#pragma once
// ChangeCamera: the views of the game camera (a CameraFollow). `Switch()`
// swaps between the exterior view (`_externalTarget` / `_externalPivot`) and
// the cockpit (`_interiorTarget` / `_interiorPivot`); it starts exterior.
// `Cycle()`, on the C key and the view button, goes chase → orbit → cockpit
// → chase; the orbit view looks at the exterior target from `_orbitPivot`
// (a point on an OrbitCamera rig that keeps the aircraft's position but not
// its heading, so the aircraft can be seen from every side).
//
// Views left unset are taken from the player aircraft (the node tagged
// "Player", looked for every frame until found): the exterior target is the
// aircraft, its pivot the aircraft's chase point "Chase_fixedcamera_"; the
// cockpit pivot is its "Cockpit_camera_" point and the cockpit target a point
// made 100 m ahead of it. An aircraft without those points keeps the view it
// lacks on the chase (or, without a chase point, `fallbackOffset` behind).
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace wh {

class CameraFollow;
class Node;
class OrbitCamera;

enum class CameraView { chase, orbit, cockpit };

class ChangeCamera : public Component {
 public:
  CameraFollow* _camera = nullptr;  ///< unset: the CameraFollow on the same node
  Node* _externalTarget = nullptr;
  Node* _externalPivot = nullptr;
  Node* _interiorTarget = nullptr;
  Node* _interiorPivot = nullptr;
  bool _interiorActive = false;
  Node* _orbitPivot = nullptr;      ///< a child of the orbit rig
  OrbitCamera* _orbitRig = nullptr; ///< given the player as its target
  Vec3 fallbackOffset{0, 3.5f, -14};  ///< m in the aircraft's frame, for an aircraft without a chase point
  std::string key = "c";            ///< key that cycles the views

  static constexpr float kCockpitLookAhead = 100.0f;  ///< m ahead of the cockpit point

  void Switch();
  void Cycle();
  CameraView view() const { return view_; }
  /// Takes the views of aircraft node `player` (the unset ones).
  void bind(Node* player);

  void start() override;
  void update() override;

 private:
  void apply();
  CameraView view_ = CameraView::chase;
  bool bound_ = false;
};

}  // namespace wh

WH_ENUM_NAMES(wh::CameraView, {{wh::CameraView::chase, "chase"},
                               {wh::CameraView::orbit, "orbit"},
                               {wh::CameraView::cockpit, "cockpit"}})
