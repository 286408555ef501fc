#pragma once
// SceneLandmark: a map mark that belongs to the scene rather than to a
// mission (a place to fly to in a demonstration or a free-flight scene).
// While it is enabled the radars of the scene show it at its node's world
// position, as if a mission had announced it; switching it off removes it.
#include "engine/core/Component.h"

#include <string>

namespace wh {

class SceneLandmark : public Component {
 public:
  std::string MarkID = "Landmark";
  int Objective = 0;  ///< MissionType value: the icon table entry (0 checkpoint)

  void start() override;
  void onDisable() override;

 private:
  bool shown_ = false;
};

}  // namespace wh
