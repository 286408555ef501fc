/*
 * Selects the node of the current mission at scene start and converts the mark icon table between
 * JSON and its fixed array. The other mission nodes are switched off before the chosen one is
 * switched on, so two missions do not overlap during the change. In the table an entry's position
 * is its mark type, so order and length both matter.
 */
#include "game/menus/MissionManager.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/GameManager.h"

namespace wh {

using MetaTable = std::array<MissionMeta, kMissionTypeCount>;

// The icon table as a scene file writes it: one {"Icon", "BG"} per mark type, in MissionType order.
template <>
struct FieldCodec<MetaTable> {
  static const char* typeName() { return "mark icon table"; }
  static Json toJson(const MetaTable& table) {
    Json a = Json::array();
    for (const MissionMeta& m : table) a.push_back({{"Icon", m.Icon}, {"BG", FieldCodec<Vec4>::toJson(m.BG)}});
    return a;
  }
  // Returns an empty string on success, otherwise the reason with its place, such as "[3].BG:
  // ...".
  static std::string fromJson(MetaTable& table, const Json& j, FieldContext& c) {
    if (!j.is_array() || j.size() != table.size())
      return "expected a list of " + std::to_string(table.size()) + " entries, one per mark type, got " +
             clipForMessage(j.dump());
    for (std::size_t i = 0; i < table.size(); ++i) {
      const Json& e = j[i];
      const std::string where = "[" + std::to_string(i) + "]";
      if (!e.is_object()) return where + ": " + jsonTypeError(e, "object with Icon and BG");
      // Unknown keys are refused so that a misspelt "icon" is reported instead of silently leaving
      // the default picture.
      for (const auto& [key, value] : e.items())
        if (key != "Icon" && key != "BG") return where + ": unknown key \"" + clipForMessage(key) + "\"";
      // Starting from a fresh entry gives a missing key its default, an empty Icon or a white BG,
      // not the previous value. Entries are stored one by one, so an error in entry 3 leaves 0 to
      // 2 already replaced.
      MissionMeta m;
      if (auto icon = e.find("Icon"); icon != e.end())
        if (auto err = FieldCodec<std::string>::fromJson(m.Icon, *icon, c); !err.empty()) return where + ".Icon: " + err;
      if (auto bg = e.find("BG"); bg != e.end())
        if (auto err = FieldCodec<Vec4>::fromJson(m.BG, *bg, c); !err.empty()) return where + ".BG: " + err;
      table[i] = std::move(m);
    }
    return {};
  }
};

Node* MissionManager::MissionNode(int id) const {
  if (id >= 0 && id < static_cast<int>(_missions.size()) && _missions[static_cast<std::size_t>(id)])
    return _missions[static_cast<std::size_t>(id)];
  // Id 0 can only come from `_missions`; the search by name covers direct children and starts at
  // 1.
  if (!_missionsRoot || id <= 0) return nullptr;
  const std::string name = "Mission " + std::to_string(id);
  for (const auto& child : _missionsRoot->children())
    if (child->name() == name) return child.get();
  return nullptr;
}

void MissionManager::start() {
  const int current = GameManager::CurrentMission();
  Node* chosen = MissionNode(current);
  for (Node* mission : _missions)
    if (mission && mission != chosen) mission->setActive(false);
  // The prefix test spares children of the root that are not missions.
  if (_missionsRoot)
    for (const auto& child : _missionsRoot->children())
      if (child.get() != chosen && child->name().starts_with("Mission ")) child->setActive(false);
  const std::string id = std::to_string(current);
  if (chosen) {
    Log::info("MissionManager: mission " + id + " starts");
    chosen->setActive(true);
  } else if (current != 0) {
    // Id 0 without a node is ordinary free flight and logs nothing.
    Log::error("MissionManager on " + node()->path() + ": no node for mission " + id + "; flying without a mission");
  }
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(MissionManager, [](auto& t) {
  t.field("_missions", &MissionManager::_missions);
  t.field("_missionsRoot", &MissionManager::_missionsRoot);
  t.field("Meta", &MissionManager::Meta);
})
