#pragma once
// The hangar's display model of one aircraft: what the aircraft's own prefab
// draws, and nothing that flies. When it starts it reads the prefab file
// (`aircraft`, content-relative: "aircraft/trainer.json") and builds, below
// its own node, the prefab's node tree with only its MeshRenderers, each node
// keeping its name and transform (included files are followed); so a new
// display model in the prefab shows in the hangar with no edit here. Nodes tagged `_enginehispeed_` (the blur
// disc of a fast propeller or rotor) are left out: the display stands still.
//
// A prefab that cannot be read is logged as an error naming the file and the
// place, and the display stays empty.
#include "engine/core/Component.h"

#include <string>

namespace wh {

class AircraftDisplayModel : public Component {
 public:
  std::string aircraft;  ///< content-relative prefab file

  void start() override;
  /// True once the model was built.
  bool built() const { return built_; }

 private:
  bool built_ = false;
};

}  // namespace wh
