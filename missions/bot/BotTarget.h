#pragma once
// What the mission bot flies to next, and where it learns it from. The
// missions library supplies the source that reads the running mission (its
// due waypoint); tests may supply a fixed list.
#include "engine/core/Math.h"

#include <memory>
#include <optional>

namespace wh {

class Scene;

struct BotTarget {
  enum class Kind {
    FlyThrough,  ///< pass a gate or ring along `forward`
    Land,        ///< stop in a zone (on the ground, or on the water for an aircraft that floats)
    Drop,        ///< release the hung load or the water over the target while passing along `forward`
    Scoop,       ///< skim the water along `forward` to fill the water tank
    Collect,     ///< touch the point (the hidden star), from any direction
  };
  Kind kind = Kind::FlyThrough;
  Vec3 position{0, 0, 0};  ///< world position of the gate's or zone's centre, m
  Vec3 forward{0, 0, 1};   ///< unit direction to pass the gate or to land in (the node's forward axis)
  double radius = 10;      ///< m: half the gate's opening, the zone's half size, or a Scoop stretch's half length
};

class BotTargetSource {
 public:
  virtual ~BotTargetSource() = default;
  /// The target due now; empty when there is none (no mission, or it ended).
  virtual std::optional<BotTarget> dueTarget() = 0;
  /// Once the mission has ended: true when won, false when lost.
  virtual std::optional<bool> outcome() { return std::nullopt; }
};

/// The missions library registers how to read a scene's running mission;
/// makeMissionTargets is null until it has.
using BotTargetFactory = std::unique_ptr<BotTargetSource> (*)(Scene&);
void setMissionTargetFactory(BotTargetFactory factory);
std::unique_ptr<BotTargetSource> makeMissionTargets(Scene& scene);

}  // namespace wh
