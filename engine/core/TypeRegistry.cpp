#include "engine/core/TypeRegistry.h"

namespace wh {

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
  if (auto it = types_.find(name); it != types_.end()) return it->second.get();
  // One level only: an alias names a registered type, never another alias.
  if (auto a = aliases_.find(name); a != aliases_.end())
    if (auto it = types_.find(a->second); it != types_.end()) return it->second.get();
  return nullptr;
}

void TypeRegistry::alias(std::string name, std::string target) { aliases_[std::move(name)] = std::move(target); }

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
