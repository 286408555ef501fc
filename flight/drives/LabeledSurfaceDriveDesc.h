#pragma once
// A drive made by discovery from a node named with "_drive_" or "_engine_":
// the fields of GDrive, filled from the name's tags, and the node.
// Owned by its aircraft; kept and reused when the aircraft restarts.
#include "flight/drives/GDriveSettings.h"

namespace wh {

class Node;

struct LabeledSurfaceDriveDesc : GDriveSettings {
  Node* node = nullptr;  ///< the node it was made from
};

}  // namespace wh
