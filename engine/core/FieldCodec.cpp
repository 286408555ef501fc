#include "engine/core/FieldCodec.h"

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

}  // namespace wh
