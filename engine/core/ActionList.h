#pragma once
// Lists of calls a button or a scene binding makes, stored as a field.
#include "engine/core/FieldCodec.h"

#include <string>
#include <vector>

namespace wh {

// --- action lists -------------------------------------------------------------
/// One call a button or a scene binding makes: component type `component` on
/// node `target`, operation `operation`, with an optional argument.
struct Action {
  Node* target = nullptr;
  std::string component;
  std::string operation;
  Json argument;
};

class ActionList {
 public:
  std::vector<Action> actions;
  /// Runs every action; a missing target, component or operation is logged and skipped.
  void run() const;
  void add(Node* target, std::string component, std::string operation, Json argument = {});
  bool empty() const { return actions.empty(); }
};

template <>
struct FieldCodec<ActionList> {
  static const char* typeName() { return "actions"; }
  static Json toJson(const ActionList& v);
  static std::string fromJson(ActionList& v, const Json& j, FieldContext& c);
  static void remap(ActionList& v, const CloneMap& m) {
    for (auto& a : v.actions) a.target = m.map(a.target);
  }
};

}  // namespace wh
