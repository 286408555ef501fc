/*
 * Filters a prefab as JSON, before any node exists. start() reads the document and takes its first
 * root, drawnOnly() recursively copies the parts worth showing, and SceneFile::build turns that
 * reduced copy into nodes, which the scene adopts before they are hung below this component's
 * node. Each failure logs and returns ahead of built_, so built() tells whether a model stands
 * there.
 */
#include "game/menus/AircraftDisplayModel.h"

#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace wh {
namespace {

// A copy of a prefab node keeping its name, transform and drawing only. An
// included node is read from its file (relative to `dir`, the including
// file's folder) with the including node's own keys over it; one that cannot
// be read is left out with a warning.
nlohmann::json drawnOnly(const nlohmann::json& n, const std::filesystem::path& dir, int depth = 0) {
  // depth counts the includes followed on the way down, not the tree levels. A file that includes
  // itself therefore ends after eight reads: at depth 8 the node is treated as a plain one and its
  // include key is not copied.
  if (auto inc = n.find("include"); inc != n.end() && inc->is_string() && depth < 8) {
    const std::filesystem::path file = dir / inc->get<std::string>();
    nlohmann::json doc;
    const std::string error = SceneFile::readJson(file.string(), doc);
    const nlohmann::json* root = nullptr;
    if (error.empty() && doc.is_object())
      if (auto nodes = doc.find("nodes"); nodes != doc.end() && nodes->is_array() && !nodes->empty())
        root = &(*nodes)[0];
    if (!root || !root->is_object()) {
      Log::warning("AircraftDisplayModel: " + (error.empty() ? file.string() + ": no root node" : error) +
                   "; that part is not shown");
      // The empty object is the signal for "leave this out": the children loop below drops a child
      // whose result is empty.
      return nlohmann::json::object();
    }
    nlohmann::json merged = *root;
    for (const char* key : {"name", "position", "rotation", "scale", "active"})
      if (auto v = n.find(key); v != n.end()) merged[key] = *v;
    // Children of the including node are added after those of the file, replacing none. push_back
    // on a missing "children" key creates the array.
    if (auto ch = n.find("children"); ch != n.end() && ch->is_array())
      for (const nlohmann::json& c : *ch) merged["children"].push_back(c);
    // Filtering runs on the merged node, so a root that is itself an include is followed too, now
    // relative to the folder of the file just read.
    return drawnOnly(merged, file.parent_path(), depth + 1);
  }
  nlohmann::json out = nlohmann::json::object();
  for (const char* key : {"name", "position", "rotation", "scale", "active"})
    if (auto v = n.find(key); v != n.end()) out[key] = *v;
  nlohmann::json components = nlohmann::json::array();
  if (auto cs = n.find("components"); cs != n.end() && cs->is_array())
    for (const nlohmann::json& c : *cs)
      if (c.is_object() && c.value("type", std::string()) == "MeshRenderer") components.push_back(c);
  out["components"] = components;
  nlohmann::json children = nlohmann::json::array();
  // A child dropped by name takes its whole subtree with it, since the recursion never enters it.
  if (auto ch = n.find("children"); ch != n.end() && ch->is_array())
    for (const nlohmann::json& c : *ch)
      if (c.is_object() && c.value("name", std::string()).find("_enginehispeed_") == std::string::npos)
        if (nlohmann::json kept = drawnOnly(c, dir, depth); !kept.empty()) children.push_back(std::move(kept));
  out["children"] = children;
  return out;
}

}  // namespace

void AircraftDisplayModel::start() {
  if (built_ || !node() || !node()->scene()) return;
  const std::string file = ContentPaths::resolve(aircraft);
  const std::string place = "AircraftDisplayModel on " + node()->path() + ": ";
  nlohmann::json doc;
  if (std::string error = SceneFile::readJson(file, doc); !error.empty()) {
    Log::error(place + error);
    return;
  }
  const nlohmann::json* root = nullptr;
  if (doc.is_object())
    if (auto nodes = doc.find("nodes"); nodes != doc.end() && nodes->is_array() && !nodes->empty())
      root = &(*nodes)[0];
  if (!root || !root->is_object()) {
    Log::error(place + file + ": no root node to show");
    return;
  }
  nlohmann::json model = drawnOnly(*root, std::filesystem::path(file).parent_path());
  // Only position and rotation go; a scale on the prefab's root still counts.
  model.erase("position");  // the display stands where this node stands
  model.erase("rotation");
  SceneFileResult built = SceneFile::build(nlohmann::json{{"nodes", nlohmann::json::array({model})}}, file, engine());
  if (!built.ok() || built.roots.empty()) {
    Log::error(place + built.error);
    return;
  }
  // Ownership moves to the scene here; shown is a plain pointer used for the parenting.
  Node* shown = node()->scene()->adopt(std::move(built.roots.front()));
  shown->setParent(node(), false);
  built_ = true;
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(AircraftDisplayModel, [](auto& t) { t.field("aircraft", &AircraftDisplayModel::aircraft); })
