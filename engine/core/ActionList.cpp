#include "engine/core/ActionList.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace wh {

void ActionList::add(Node* target, std::string component, std::string operation, Json argument) {
  actions.push_back({target, std::move(component), std::move(operation), std::move(argument)});
}

void ActionList::run() const {
  // Copy: an action may change this list (a button rewiring itself).
  auto copy = actions;
  for (const Action& a : copy) {
    if (!a.target) {
      Log::error("action " + a.component + "." + a.operation + ": no target");
      continue;
    }
    Component* found = nullptr;
    for (auto& c : a.target->components())
      if (c->type() && c->type()->isA(TypeRegistry::instance().find(a.component)) && !c->isDestroyed()) {
        found = c.get();
        break;
      }
    if (!found) {
      Log::error("action: \"" + a.target->path() + "\" has no component " + a.component);
      continue;
    }
    const OperationInfo* op = found->type()->findOperation(a.operation);
    if (!op) {
      Log::error("action: " + a.component + " has no operation " + a.operation);
      continue;
    }
    auto err = op->call(*found, a.argument);
    if (!err.empty()) Log::error("action " + a.component + "." + a.operation + ": " + err);
  }
}

Json FieldCodec<ActionList>::toJson(const ActionList& v) {
  Json a = Json::array();
  for (auto& x : v.actions) {
    Json o = {{"target", x.target ? Json("/" + x.target->path()) : Json(nullptr)},
              {"component", x.component},
              {"operation", x.operation}};
    if (!x.argument.is_null()) o["argument"] = x.argument;
    a.push_back(o);
  }
  return a;
}

std::string FieldCodec<ActionList>::fromJson(ActionList& v, const Json& j, FieldContext& c) {
  if (!j.is_array()) return jsonTypeError(j, "list of actions");
  v.actions.clear();
  v.actions.resize(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    std::string where = "[" + std::to_string(i) + "]";
    if (!e.is_object()) return where + ": " + jsonTypeError(e, "action object");
    for (auto& [k, val] : e.items())
      if (k != "target" && k != "component" && k != "operation" && k != "argument")
        return where + ": unknown key \"" + k + "\"";
    if (!e.contains("component") || !e["component"].is_string()) return where + ": action needs \"component\"";
    if (!e.contains("operation") || !e["operation"].is_string()) return where + ": action needs \"operation\"";
    Action& a = v.actions[i];
    a.component = e["component"];
    a.operation = e["operation"];
    if (e.contains("argument")) a.argument = e["argument"];
    const ComponentType* t = TypeRegistry::instance().find(a.component);
    if (!t) return where + ": unknown component type \"" + a.component + "\"";
    const OperationInfo* op = t->findOperation(a.operation);
    if (!op) return where + ": " + a.component + " has no operation \"" + a.operation + "\"";
    if (op->takesArgument != e.contains("argument"))
      return where + ": operation \"" + a.operation + "\" " + (op->takesArgument ? "needs" : "takes no") +
             " argument";
    if (e.contains("target")) {
      auto err = FieldCodec<Node*>::fromJson(a.target, e["target"], c);
      if (!err.empty()) return where + ".target: " + err;
    } else {
      a.target = c.node;
    }
  }
  return {};
}

}  // namespace wh
