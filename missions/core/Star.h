#pragma once
// The hidden star of a mission (star 1): a trigger volume somewhere along the
// mission. The first aircraft through it plays "NotificationStar", pays
// _objective2Prize of the current mission if star 1 was not yet unlocked,
// unlocks star 1 and hides the pickup. Anything that is not an aircraft
// (cargo, water drops) passes through unnoticed.
#include "engine/core/Component.h"

namespace wh {

class Star : public Component {
 public:
  void onTriggerEnter(Collider& other) override;
};

}  // namespace wh
