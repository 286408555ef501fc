/*
 * Handles the aircraft list in two independent ways: on waking it switches the scene's live nodes,
 * and readHangar takes the same list from the scene file's JSON without creating nodes. In both,
 * the position in the list is the aircraft index, so empty slots must keep their place.
 */
#include "game/menus/PlaneSelector.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneFile.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/GameManager.h"
#include "game/sound/SettingsScreen.h"
#include "player/aircraft/HelicopterAssist.h"

#include <nlohmann/json.hpp>

namespace wh {

void PlaneSelector::awake() {
  const int count = static_cast<int>(_planes.size());
  int index = GameManager::CurrentPlane();
  // The range is tested first because the slot itself is read last. An empty slot counts as a
  // missing aircraft.
  if (index < 0 || index >= count || !_planes[index]) {
    Log::error("PlaneSelector: no aircraft " + std::to_string(index) + " in this scene; showing aircraft 0");
    index = 0;
  }
  // Off first, so that the shown aircraft is the only "Player" when its own
  // components wake.
  for (int i = 0; i < count; ++i)
    if (_planes[i] && i != index) _planes[i]->setActive(false);
  // Checked again because the fallback to 0 may also find nothing, with an empty list or an empty
  // first slot; then no aircraft is switched on.
  if (index < count && _planes[index]) {
    // The player's choice of the helicopter's assisted laws, before the aircraft's components start.
    if (auto* assist = _planes[index]->getComponent<HelicopterAssist>())
      assist->_autoLevel = SettingsScreen::HelicopterAssistOn();
    _planes[index]->setActive(true);
  }
}

namespace {

// The first PlaneSelector in a node list, depth first: its node's name and its component record.
const nlohmann::json* findSelector(const nlohmann::json& nodes, std::string& nodeName) {
  // Anything but an array counts as holding no selector. The pointer returned leads into the
  // caller's document and is valid only as long as that document is.
  if (!nodes.is_array()) return nullptr;
  for (const nlohmann::json& n : nodes) {
    if (!n.is_object()) continue;
    // A node's own components are searched before its children, so a selector on a parent wins
    // over one further down.
    if (auto cs = n.find("components"); cs != n.end() && cs->is_array())
      for (const nlohmann::json& c : *cs)
        if (c.is_object() && c.value("type", std::string()) == "PlaneSelector") {
          nodeName = n.value("name", std::string("(unnamed)"));
          return &c;
        }
    if (auto ch = n.find("children"); ch != n.end())
      if (const nlohmann::json* found = findSelector(*ch, nodeName)) return found;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> PlaneSelector::readHangar(const std::string& sceneFile, std::string& error) {
  nlohmann::json doc;
  // The assignment also clears an error left by an earlier call when reading succeeds.
  if (error = SceneFile::readJson(sceneFile, doc); !error.empty()) return {};
  std::string nodeName;
  // Points into `doc`, which must stay alive and unchanged until the names are copied.
  const nlohmann::json* selector = nullptr;
  if (doc.is_object())
    if (auto nodes = doc.find("nodes"); nodes != doc.end()) selector = findSelector(*nodes, nodeName);
  if (!selector) {
    error = sceneFile + ": no node carries a PlaneSelector, so the file lists no hangar";
    return {};
  }
  const std::string place = sceneFile + ": node \"" + nodeName + "\", PlaneSelector._planes";
  auto planes = selector->find("_planes");
  if (planes == selector->end() || !planes->is_array()) {
    error = place + ": expected a list of node names";
    return {};
  }
  std::vector<std::string> names;
  for (const nlohmann::json& p : *planes) {
    // One name is stored per accepted entry, so names.size() is the index of the entry under test.
    if (!p.is_null() && !p.is_string()) {
      error = place + "[" + std::to_string(names.size()) + "]: expected a node name or null";
      return {};
    }
    // A null becomes "" to hold its slot: ["A", null, "B"] keeps "B" at index 2.
    names.push_back(p.is_string() ? p.get<std::string>() : std::string());
  }
  return names;
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(PlaneSelector, [](auto& t) { t.field("_planes", &PlaneSelector::_planes); })
