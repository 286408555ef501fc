#pragma once
// A surface made by discovery from a node named with "_surface_": the fields
// of GSurface, filled from the name's tags (flight/tags/TAGS.md), and the node.
// Owned by its aircraft; kept and reused when the aircraft restarts.
#include "flight/surfaces/GSurfaceSettings.h"

namespace wh {

class Node;

struct LabeledSurfaceDesc : GSurfaceSettings {
  Node* node = nullptr;  ///< the node it was made from
};

}  // namespace wh
