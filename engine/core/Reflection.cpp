#include "engine/core/Reflection.h"

#include "engine/core/Log.h"

namespace wh {

std::string clipForMessage(std::string_view text) {
  constexpr std::size_t kMax = 200;
  if (text.size() <= kMax) return std::string(text);
  std::size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // inside a UTF-8 sequence
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string jsonTypeError(const Json& j, const char* expected) {
  return std::string("expected ") + expected + ", found " + j.type_name() + " " + clipForMessage(j.dump());
}

std::string vecFromJson(float* out, int n, const Json& j, const char* typeName) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) return jsonTypeError(j, typeName);
  for (int i = 0; i < n; ++i) {
    const Json& e = j[static_cast<std::size_t>(i)];
    if (!e.is_number()) return jsonTypeError(j, typeName);
    if (auto err = numberFitError<float>(e); !err.empty()) return err;
    out[i] = e.get<float>();
  }
  return {};
}

std::string FieldCodec<Node*>::fromJson(Node*& v, const Json& j, FieldContext& c) {
  v = nullptr;
  if (j.is_null()) return {};
  if (!j.is_string()) return jsonTypeError(j, "node path");
  if (!c.defer) return "node references need a scene";
  Node** slot = &v;
  std::string path = j.get<std::string>();
  c.defer([slot, path, ctx = c]() -> std::string {
    *slot = ctx.resolve(ctx.node, path);
    return *slot ? std::string() : "reference \"" + clipForMessage(path) + "\" leads nowhere";
  });
  return {};
}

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

const ComponentType* ComponentType::base() const {
  return baseName.empty() ? nullptr : TypeRegistry::instance().find(baseName);
}

const FieldInfo* ComponentType::findField(std::string_view n) const {
  for (const ComponentType* t = this; t; t = t->base())
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const OperationInfo* ComponentType::findOperation(std::string_view n) const {
  for (const ComponentType* t = this; t; t = t->base())
    for (auto& o : t->operations)
      if (o.name == n) return &o;
  return nullptr;
}

std::vector<const FieldInfo*> ComponentType::allFields() const {
  std::vector<const FieldInfo*> out;
  if (const ComponentType* b = base()) out = b->allFields();
  for (auto& f : fields) out.push_back(&f);
  return out;
}

bool ComponentType::isA(const ComponentType* other) const {
  if (!other) return false;
  for (const ComponentType* t = this; t; t = t->base())
    if (t == other) return true;
  return false;
}

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry r;
  return r;
}

const ComponentType* TypeRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

ComponentType& TypeRegistry::add(std::string name) {
  auto& slot = types_[name];
  if (!slot) {
    slot = std::make_unique<ComponentType>();
    slot->name = name;
  }
  return *slot;
}

std::vector<const ComponentType*> TypeRegistry::all() const {
  std::vector<const ComponentType*> out;
  for (auto& [n, t] : types_) out.push_back(t.get());
  return out;
}

}  // namespace wh
