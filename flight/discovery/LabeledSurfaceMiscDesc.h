#pragma once
// A marker record made by discovery: a camera position of the aircraft, or a
// node shown only while the engine turns slowly ("_enginelospeed_") or fast
// ("_enginehispeed_"). Owned by its aircraft; kept and reused on restart.
#include <string>

namespace wh {

class Node;

struct LabeledSurfaceMiscDesc {
  Node* node = nullptr;         ///< the marked node
  bool lospeed = false;         ///< shown while the engine turns slowly
  bool hispeed = false;         ///< shown while the engine turns fast
  bool cameraPosition = false;  ///< a viewpoint of the aircraft
  bool cameraCanRotate = true;  ///< the player may rotate a camera at this position
  std::string pivotId;          ///< named value the marker follows (its ".rpm" is compared)
  float rpmThreshold = 360.0f;  ///< rpm of the low/high-speed swap
};

}  // namespace wh
