#include "engine/core/FieldCodec.h"

namespace wh {

std::string jsonTypeError(const Json& j, const char* expected) {
  return std::string("expected ") + expected + ", found " + j.type_name() + " " + j.dump();
}

std::string vecFromJson(float* out, int n, const Json& j, const char* typeName) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) return jsonTypeError(j, typeName);
  for (int i = 0; i < n; ++i) {
    if (!j[static_cast<std::size_t>(i)].is_number()) return jsonTypeError(j, typeName);
    out[i] = j[static_cast<std::size_t>(i)].get<float>();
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
    return *slot ? std::string() : "reference \"" + path + "\" leads nowhere";
  });
  return {};
}

}  // namespace wh
