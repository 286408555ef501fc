#pragma once
// Activates the mission node of the current mission when the Game scene
// starts, and holds the icon table of map marks (one entry per MissionType).
//
// The mission of id N is `_missions[N]` when that is set, else the child of
// `_missionsRoot` named "Mission N" (free flight, id 0, has none). Every other
// mission node found either way is switched off, so exactly one mission runs.
//
// `Meta` is content: in a scene file a list of exactly kMissionTypeCount
// entries, by MissionType, each {"Icon": "missions/marks/checkpoint.png",
// "BG": [r, g, b, a]}.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "missions/core/MissionType.h"

#include <array>
#include <string>
#include <vector>

namespace wh {

class Node;

struct MissionMeta {
  std::string Icon;     ///< content-relative picture of the mark
  Vec4 BG{1, 1, 1, 1};  ///< background colour, straight RGBA 0..1
};

class MissionManager : public Component {
 public:
  std::vector<Node*> _missions;  ///< mission root nodes by mission id; entries may be empty
  Node* _missionsRoot = nullptr;  ///< parent of mission nodes named "Mission N" (may be empty)
  std::array<MissionMeta, kMissionTypeCount> Meta{};

  /// The node of mission `id`, null when there is none.
  Node* MissionNode(int id) const;
  const MissionMeta& MetaOf(MissionType type) const { return Meta[static_cast<std::size_t>(type)]; }

  void start() override;
};

}  // namespace wh
