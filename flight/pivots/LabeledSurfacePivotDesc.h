#pragma once
// A pivot made by discovery from a node named with "_pivot_" (or one of its
// axis forms): the fields of GPivot, filled from the name's tags, and the node.
// It has no identifier tag, so its angle is published under the empty name.
// Owned by its aircraft; kept and reused when the aircraft restarts.
#include "flight/pivots/GPivotSettings.h"

namespace wh {

class Node;

struct LabeledSurfacePivotDesc : GPivotSettings {
  Node* node = nullptr;  ///< the node it was made from
};

}  // namespace wh
