#pragma once
// A trail made by discovery from a node named with "_trail_": the fields of
// GTrail (without its master switch), filled from the name's tags, and the node.
// Owned by its aircraft; kept and reused when the aircraft restarts.
#include "flight/trails/GTrailSettings.h"

namespace wh {

class Node;

struct LabeledSurfaceTrailDesc : GTrailSettings {
  Node* node = nullptr;  ///< the node it was made from
};

}  // namespace wh
