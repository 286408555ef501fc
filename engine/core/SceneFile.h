#pragma once
// Scene files: JSON describing a node tree with components (docs/scene-format.md).
//
//   { "nodes": [
//       { "name": "Plane", "tag": "Player", "layer": 8, "active": true,
//         "position": [0, 2, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//         "components": [ { "type": "Rigidbody", "mass": 1200 },
//                         { "type": "Button", "onClick": [
//                             { "target": "/GameManager", "component": "GameManager",
//                               "operation": "PlayMission", "argument": 3 } ] } ],
//         "children": [ { "include": "../aircraft/trainer.json", "name": "Trainer" } ] } ] }
//
// A node with "include" is built from the first root node of that file (path
// relative to the including file); its own keys override name, tag, layer,
// active and transform, its components set fields of the included root's
// components of the same type (or add new ones), and its children are added.
// Node references are paths: "/Root/Child" from the file's roots (then from the
// loaded scenes), "Child" or "../Sibling" from the node that holds the field.
//
// Every fault (malformed JSON, unknown component type or field, a value of the
// wrong type, a reference that leads nowhere, a missing include) fails the
// whole load with one message naming the file, the JSON path and the node path.
// Only regular files up to kMaxFileBytes are read; numbers that overflow, or
// lists and objects nested deeper than kMaxNesting, are malformed JSON.
#include "engine/core/Node.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace wh {

class Engine;

struct SceneFileResult {
  std::vector<std::unique_ptr<Node>> roots;  ///< detached, not yet live
  std::string error;                          ///< empty on success
  bool ok() const { return error.empty(); }
};

class SceneFile {
 public:
  /// Larger files are refused unread (the largest content file is ~0.2 MB).
  static constexpr std::size_t kMaxFileBytes = 16u << 20;
  /// Deeper nesting of lists and objects is refused (content uses about 12).
  static constexpr int kMaxNesting = 256;
  /// Reads and parses a file; on failure `error` says where (file:line:column).
  static std::string readJson(const std::string& path, nlohmann::json& out);
  /// Parses the text of file `path` (which names it in errors) as readJson does.
  static std::string parseJson(const std::string& text, const std::string& path, nlohmann::json& out);
  /// Builds the node trees of a parsed scene file. `engine` is used to resolve
  /// references into already loaded scenes (may be null).
  static SceneFileResult build(const nlohmann::json& doc, const std::string& path, Engine* engine);
  /// readJson + build.
  static SceneFileResult load(const std::string& path, Engine* engine);
};

}  // namespace wh
