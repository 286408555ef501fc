#pragma once
// How one field type is read from and written to a scene file, and how a node
// reference inside it follows a cloned tree.
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wh {

using Json = nlohmann::json;

/// Old→new node map while a tree is cloned, so references inside the tree follow the copy.
struct CloneMap {
  std::unordered_map<const Node*, Node*> nodes;
  Node* map(Node* n) const {
    auto it = nodes.find(n);
    return it == nodes.end() ? n : it->second;
  }
};

/// Where a field is being read from a scene file; references are resolved after
/// the whole file has been built, through `defer`.
struct FieldContext {
  Node* node = nullptr;  ///< node of the component being filled
  std::function<void(std::function<std::string()>)> defer;
  /// Finds a node by path: "/Root/Child" from the file's roots, "Child" or "../Sibling" from `node`.
  std::function<Node*(Node* from, std::string_view path)> resolve;
};

// --- field codecs -----------------------------------------------------------
template <typename T, typename Enable = void>
struct FieldCodec;


std::string jsonTypeError(const Json& j, const char* expected);
/// `text` as it may stand in an error message: at most 200 bytes, cut at a character boundary.
std::string clipForMessage(std::string_view text);
/// Empty when the JSON number `j` fits T (an integer in range, a finite float); else why not.
template <typename T>
std::string numberFitError(const Json& j) {
  if constexpr (std::is_integral_v<T>) {
    const bool fits = j.is_number_unsigned() ? std::in_range<T>(j.get<std::uint64_t>())
                                             : std::in_range<T>(j.get<std::int64_t>());
    if (!fits)
      return clipForMessage(j.dump()) + " is outside " + std::to_string(std::numeric_limits<T>::min()) + ".." +
             std::to_string(std::numeric_limits<T>::max());
  } else if (!std::isfinite(static_cast<T>(j.get<double>()))) {
    return clipForMessage(j.dump()) + " is too large for a " + (sizeof(T) == 4 ? "float" : "double");
  }
  return {};
}

template <>
struct FieldCodec<bool> {
  static const char* typeName() { return "bool"; }
  static Json toJson(const bool& v) { return v; }
  static std::string fromJson(bool& v, const Json& j, FieldContext&) {
    if (!j.is_boolean()) return jsonTypeError(j, "bool");
    v = j.get<bool>();
    return {};
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static const char* typeName() { return std::is_integral_v<T> ? "int" : "float"; }
  static Json toJson(const T& v) { return v; }
  static std::string fromJson(T& v, const Json& j, FieldContext&) {
    if (!j.is_number()) return jsonTypeError(j, typeName());
    if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer()) return jsonTypeError(j, "int");
    }
    if (auto err = numberFitError<T>(j); !err.empty()) return err;
    v = j.get<T>();
    return {};
  }
};

template <>
struct FieldCodec<std::string> {
  static const char* typeName() { return "string"; }
  static Json toJson(const std::string& v) { return v; }
  static std::string fromJson(std::string& v, const Json& j, FieldContext&) {
    if (!j.is_string()) return jsonTypeError(j, "string");
    v = j.get<std::string>();
    return {};
  }
};

std::string vecFromJson(float* out, int n, const Json& j, const char* typeName);

template <>
struct FieldCodec<Vec2> {
  static const char* typeName() { return "vec2"; }
  static Json toJson(const Vec2& v) { return Json::array({v.x, v.y}); }
  static std::string fromJson(Vec2& v, const Json& j, FieldContext&) { return vecFromJson(&v.x, 2, j, "vec2"); }
};
template <>
struct FieldCodec<Vec3> {
  static const char* typeName() { return "vec3"; }
  static Json toJson(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
  static std::string fromJson(Vec3& v, const Json& j, FieldContext&) { return vecFromJson(&v.x, 3, j, "vec3"); }
};
/// Colours are [r, g, b, a] in 0..1.
template <>
struct FieldCodec<Vec4> {
  static const char* typeName() { return "vec4"; }
  static Json toJson(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
  static std::string fromJson(Vec4& v, const Json& j, FieldContext&) {
    if (j.is_array() && j.size() == 3) {
      v.w = 1;
      return vecFromJson(&v.x, 3, j, "vec4");
    }
    return vecFromJson(&v.x, 4, j, "vec4");
  }
};
/// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
  static const char* typeName() { return "rotation"; }
  static Json toJson(const Quat& q) { return FieldCodec<Vec3>::toJson(eulerAngles(q)); }
  static std::string fromJson(Quat& q, const Json& j, FieldContext& c) {
    Vec3 e;
    auto err = FieldCodec<Vec3>::fromJson(e, j, c);
    if (err.empty()) q = euler(e);
    return err;
  }
};

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const char* typeName() { return "enum"; }
  static Json toJson(const E& v) {
    for (auto& [e, n] : EnumNames<E>::names())
      if (e == v) return n;
    return static_cast<int>(v);
  }
  static std::string fromJson(E& v, const Json& j, FieldContext&) {
    if (j.is_number_integer()) {
      // Only the numbers of named values: a cast of any other would be a value the code never handles.
      const bool fitsInt64 = !j.is_number_unsigned() || j.get<std::uint64_t>() <= INT64_MAX;
      for (auto& [e, n] : EnumNames<E>::names())
        if (fitsInt64 && static_cast<std::int64_t>(e) == j.get<std::int64_t>()) {
          v = e;
          return {};
        }
      return clipForMessage(j.dump()) + " is not the number of a value of this enum";
    }
    if (!j.is_string()) return jsonTypeError(j, "enum name");
    auto s = j.get<std::string>();
    s = clipForMessage(s);
    std::string known;
    for (auto& [e, n] : EnumNames<E>::names()) {
      if (s == n) {
        v = e;
        return {};
      }
      known += known.empty() ? n : std::string(", ") + n;
    }
    return "unknown value \"" + s + "\" (expected one of: " + known + ")";
  }
};

/// Node references: a path string ("/Root/Child", "Child", "../Sibling") or null.
template <>
struct FieldCodec<Node*> {
  static const char* typeName() { return "node"; }
  static Json toJson(Node* const& n) { return n ? Json("/" + n->path()) : Json(nullptr); }
  static std::string fromJson(Node*& v, const Json& j, FieldContext& c);
  static void remap(Node*& v, const CloneMap& m) { v = m.map(v); }
};

/// Component references: the path of the node that carries it, or null.
template <typename T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static const char* typeName() { return "component"; }
  static Json toJson(T* const& c) { return c && c->node() ? Json("/" + c->node()->path()) : Json(nullptr); }
  static std::string fromJson(T*& v, const Json& j, FieldContext& c) {
    Node* n = nullptr;
    auto err = FieldCodec<Node*>::fromJson(n, j, c);
    if (!err.empty() || j.is_null()) {
      v = nullptr;
      return err;
    }
    T** slot = &v;
    Json copy = j;
    c.defer([slot, copy, ctx = c]() mutable -> std::string {
      Node* target = ctx.resolve(ctx.node, copy.get<std::string>());
      if (!target) return "reference \"" + clipForMessage(copy.get<std::string>()) + "\" leads nowhere";
      *slot = target->getComponent<T>();
      if (!*slot)
        return "node \"" + clipForMessage(copy.get<std::string>()) + "\" has no component of the referenced type";
      return {};
    });
    return {};
  }
  static void remap(T*& v, const CloneMap& m) {
    if (!v || !v->node()) return;
    Node* n = m.map(v->node());
    if (n != v->node()) {
      // Same position among the node's components of that type.
      auto from = v->node()->template getComponents<T>();
      auto to = n->template getComponents<T>();
      for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
        if (from[i] == v) v = to[i];
    }
  }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
  static const char* typeName() { return "list"; }
  static Json toJson(const std::vector<T>& v) {
    Json a = Json::array();
    for (auto& e : v) a.push_back(FieldCodec<T>::toJson(e));
    return a;
  }
  static std::string fromJson(std::vector<T>& v, const Json& j, FieldContext& c) {
    if (!j.is_array()) return jsonTypeError(j, "list");
    v.clear();
    v.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      auto err = FieldCodec<T>::fromJson(v[i], j[i], c);
      if (!err.empty()) return "[" + std::to_string(i) + "]: " + err;
    }
    return {};
  }
  static void remap(std::vector<T>& v, const CloneMap& m) {
    if constexpr (requires(T& t) { FieldCodec<T>::remap(t, m); })
      for (auto& e : v) FieldCodec<T>::remap(e, m);
  }
};

/// std::vector<bool> packs its bits, so the generic list codec cannot fill it.
template <>
struct FieldCodec<std::vector<bool>> {
  static const char* typeName() { return "list"; }
  static Json toJson(const std::vector<bool>& v) {
    Json a = Json::array();
    for (bool b : v) a.push_back(b);
    return a;
  }
  static std::string fromJson(std::vector<bool>& v, const Json& j, FieldContext&) {
    if (!j.is_array()) return jsonTypeError(j, "list");
    v.assign(j.size(), false);
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_boolean()) return "[" + std::to_string(i) + "]: " + jsonTypeError(j[i], "bool");
      v[i] = j[i].get<bool>();
    }
    return {};
  }
};

}  // namespace wh
