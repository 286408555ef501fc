#pragma once
// CargoTrigger: a target volume for loads. A Cargo or a Water drop entering it
// (a fire is a CargoTrigger that water puts out) is counted
// (CargoReceived with the trigger itself), then the load and the target both
// switch off: a target takes one load. Anything else entering is ignored.
//
// CargoTriggerOnce counts a Cargo (not water) the same way but leaves it lying
// where it came down; the load is marked delivered, so it is never reported missed.
//
// Missed loads: the CargoTrigger on the node of the scene's first active
// CrashTrigger is the receiver of loads still in the world 10 s after their
// drop (reportMissedLoad). A scene without one reports nothing.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace wh {

class Engine;

class CargoTrigger : public Component {
 public:
  int ID = 0;  ///< per target in the scene
  Event<CargoTrigger*> CargoReceived;

  /// Raises CargoReceived directly: the miss report's way in.
  void RaiseEvent() { CargoReceived(this); }
  void onTriggerEnter(Collider& other) override;
};

class CargoTriggerOnce : public CargoTrigger {
 public:
  void onTriggerEnter(Collider& other) override;
};

/// Tells the fallback receiver of a missed load; does nothing without one.
void reportMissedLoad(Engine* engine);

}  // namespace wh
