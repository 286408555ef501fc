#pragma once
// Component types by name: their public fields (name, type, read, write) and
// callable operations. The scene loader, cloning and the UI's action lists
// use this. Registering a component is one block beside its class:
//
//   WH_REGISTER_COMPONENT(GPivot, [](auto& t) {
//     t.field("pivotAxis", &GPivot::pivotAxis);
//     t.op("Reset", &GPivot::Reset);
//   });
//
// A class with a member `onFieldWritten()` hears of every write through its
// registered fields (scene files, cloning, action lists), so it can learn of
// an edit without comparing its fields every step.
//
// A type registered with `.base<Parent>()` inherits the parent's fields and
// operations. Another name for a type, so scene files may use either, is one
// line beside it: WH_REGISTER_ALIAS("GSurfacePivot", "GPivot").
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace wh {

// --- types ----------------------------------------------------------------------
struct FieldInfo {
  std::string name;
  std::string typeName;
  std::function<Json(const Component&)> get;
  std::function<std::string(Component&, const Json&, FieldContext&)> set;
  std::function<void(const Component&, Component&, const CloneMap*)> copy;
};

struct OperationInfo {
  std::string name;
  bool takesArgument = false;
  /// Returns an error text when the argument does not fit, empty on success.
  std::function<std::string(Component&, const Json&)> call;
};

class ComponentType {
 public:
  std::string name;
  std::string baseName;  ///< resolved on use: registration order across files is unknown
  std::function<Component*(Node&)> create;

  const ComponentType* base() const;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  const FieldInfo* findField(std::string_view n) const;
  const OperationInfo* findOperation(std::string_view n) const;
  /// Every field, the base type's first.
  std::vector<const FieldInfo*> allFields() const;
  bool isA(const ComponentType* other) const;
};

class TypeRegistry {
 public:
  static TypeRegistry& instance();
  /// The type registered under `name`, or the type an alias of that name stands for.
  const ComponentType* find(std::string_view name) const;
  ComponentType& add(std::string name);
  /// `name` finds the type registered as `target`; resolved on use, since
  /// registration order across files is unknown.
  void alias(std::string name, std::string target);
  /// Every registered type once; aliases are not listed.
  std::vector<const ComponentType*> all() const;

 private:
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
  std::map<std::string, std::string, std::less<>> aliases_;
};

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& t) : t_(t) {}

  /// Inherit the fields and operations of the type registered as `baseName`.
  TypeBuilder& base(std::string baseName) {
    t_.baseName = std::move(baseName);
    return *this;
  }

  template <typename F>
  TypeBuilder& field(std::string name, F T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldCodec<F>::typeName();
    f.get = [member](const Component& c) { return FieldCodec<F>::toJson(static_cast<const T&>(c).*member); };
    f.set = [member](Component& c, const Json& j, FieldContext& ctx) {
      std::string err = FieldCodec<F>::fromJson(static_cast<T&>(c).*member, j, ctx);
      written(static_cast<T&>(c));
      return err;
    };
    f.copy = [member](const Component& from, Component& to, const CloneMap* m) {
      auto& dst = static_cast<T&>(to).*member;
      dst = static_cast<const T&>(from).*member;
      if constexpr (requires(F& v, const CloneMap& cm) { FieldCodec<F>::remap(v, cm); })
        if (m) FieldCodec<F>::remap(dst, *m);
      written(static_cast<T&>(to));
    };
    t_.fields.push_back(std::move(f));
    return *this;
  }

  TypeBuilder& op(std::string name, void (T::*fn)()) {
    t_.operations.push_back({std::move(name), false, [fn](Component& c, const Json&) -> std::string {
                               (static_cast<T&>(c).*fn)();
                               return {};
                             }});
    return *this;
  }
  template <typename R>
  TypeBuilder& op(std::string name, R (T::*fn)()) {
    t_.operations.push_back({std::move(name), false, [fn](Component& c, const Json&) -> std::string {
                               (void)(static_cast<T&>(c).*fn)();
                               return {};
                             }});
    return *this;
  }
  template <typename R, typename A>
  TypeBuilder& op(std::string name, R (T::*fn)(A)) {
    using V = std::remove_cvref_t<A>;
    t_.operations.push_back({std::move(name), true, [fn](Component& c, const Json& j) -> std::string {
                               V v{};
                               FieldContext ctx;
                               ctx.node = c.node();
                               if constexpr (std::is_same_v<V, Node*> || std::is_pointer_v<V>) {
                                 return "operations taking references are not callable from actions";
                               } else {
                                 auto err = FieldCodec<V>::fromJson(v, j, ctx);
                                 if (!err.empty()) return err;
                                 (void)(static_cast<T&>(c).*fn)(v);
                                 return {};
                               }
                             }});
    return *this;
  }

 private:
  static void written(T& c) {
    if constexpr (requires { c.onFieldWritten(); }) c.onFieldWritten();
  }
  ComponentType& t_;
};

template <typename T>
ComponentType& registerComponent(std::string name) {
  ComponentType& t = TypeRegistry::instance().add(std::move(name));
  t.create = [&t](Node& n) -> Component* {
    auto c = std::make_unique<T>();
    c->type_ = &t;
    return n.attach(std::move(c), Component::callMaskOf<T>());
  };
  Component::typeOf<T>() = &t;
  return t;
}

#define WH_REG_CAT2(a, b) a##b
#define WH_REG_CAT(a, b) WH_REG_CAT2(a, b)
/// Registers component class T under its own name; `body` is a callable taking TypeBuilder<T>&.
#define WH_REGISTER_COMPONENT_NAMED(T, NAME, body)                            \
  namespace {                                                               \
  const bool WH_REG_CAT(whRegistered_, __LINE__) = [] {                     \
    ::wh::TypeBuilder<T> builder(::wh::registerComponent<T>(NAME));         \
    (body)(builder);                                                        \
    return true;                                                            \
  }();                                                                      \
  }
#define WH_REGISTER_COMPONENT(T, body) WH_REGISTER_COMPONENT_NAMED(T, #T, body)
/// Registers ALIAS (a string) as another name of the component type registered as TARGET.
#define WH_REGISTER_ALIAS(ALIAS, TARGET)                                      \
  namespace {                                                               \
  const bool WH_REG_CAT(whAliased_, __LINE__) = [] {                        \
    ::wh::TypeRegistry::instance().alias(ALIAS, TARGET);                    \
    return true;                                                            \
  }();                                                                      \
  }

}  // namespace wh
