#pragma once
// Activates the mission node of the current mission when the Game scene
// starts, and holds the icon table of map marks (one entry per MissionType).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "missions/core/MissionType.h"

#include <array>
#include <string>

namespace wh {

struct MissionMeta {
  std::string Icon;     ///< content-relative picture of the mark
  Vec4 BG{1, 1, 1, 1};  ///< background colour, straight RGBA 0..1
};

class MissionManager : public Component {
 public:
  std::array<MissionMeta, kMissionTypeCount> Meta{};
};

}  // namespace wh
