#include "engine/core/SceneFile.h"

#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/core/TypeRegistry.h"

#include <filesystem>
#include <functional>

namespace wh {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

struct BuildError {
  std::string text;
};

std::string lineColumn(const std::string& text, std::size_t byte) {
  int line = 1, col = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return std::to_string(line) + ":" + std::to_string(col);
}

class Builder {
 public:
  Builder(Engine* engine) : engine_(engine) {}

  /// Fills `n` (already placed in its tree) from a node object.
  void fill(Node& n, const Json& j, const std::string& file, const std::string& jpath, int depth) {
    Node* raw = &n;
    if (depth > 64) fail(file, jpath, raw, "nodes nested deeper than 64 levels (an include cycle?)");
    if (!j.is_object()) fail(file, jpath, raw, "a node must be an object");
    if (j.contains("include")) {
      const Json& inc = j["include"];
      if (!inc.is_string()) fail(file, jpath + "/include", raw, "include must be a file path");
      fs::path p = fs::path(file).parent_path() / inc.get<std::string>();
      std::string incPath = p.lexically_normal().string();
      Json doc;
      auto err = SceneFile::readJson(incPath, doc);
      if (!err.empty()) fail(file, jpath + "/include", raw, err);
      if (!doc.is_object() || !doc.contains("nodes") || !doc["nodes"].is_array() || doc["nodes"].empty())
        fail(incPath, "/nodes", nullptr, "an included file needs a non-empty \"nodes\" list");
      fill(n, doc["nodes"][0], incPath, "/nodes/0", depth + 1);
    }
    for (auto& [k, v] : j.items()) {
      std::string kp = jpath + "/" + clipForMessage(k);
      if (k == "name") {
        if (!v.is_string()) fail(file, kp, raw, "name must be a string");
        raw->setName(v.get<std::string>());
      } else if (k == "tag") {
        if (!v.is_string()) fail(file, kp, raw, "tag must be a string");
        raw->setTag(v.get<std::string>());
      } else if (k == "layer") {
        const bool inRange = v.is_number_unsigned()  ? v.get<std::uint64_t>() <= 31
                             : v.is_number_integer() ? v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 31
                                                     : false;
        if (!inRange)
          fail(file, kp, raw, "layer must be a whole number 0..31");
        raw->setLayer(v.get<int>());
      } else if (k == "active") {
        if (!v.is_boolean()) fail(file, kp, raw, "active must be true or false");
        raw->setActive(v.get<bool>());
      } else if (k == "position" || k == "rotation" || k == "scale") {
        Vec3 val;
        auto err = vecFromJson(&val.x, 3, v, "[x, y, z]");
        if (!err.empty()) fail(file, kp, raw, err);
        if (k == "position") raw->setLocalPosition(val);
        if (k == "rotation") raw->setLocalRotation(euler(val));
        if (k == "scale") raw->setLocalScale(val);
      } else if (k == "components" || k == "children" || k == "include" || k == "//" || k == "comment") {
      } else {
        fail(file, kp, raw, "unknown node key \"" + clipForMessage(k) + "\"");
      }
    }
    if (j.contains("components")) {
      const Json& cs = j["components"];
      if (!cs.is_array()) fail(file, jpath + "/components", raw, "components must be a list");
      // Only components an include brought are overridden; the node's own list
      // may hold several of one type (state behaviours of an animator).
      const std::size_t inherited = raw->components().size();
      for (std::size_t i = 0; i < cs.size(); ++i)
        component(cs[i], file, jpath + "/components/" + std::to_string(i), raw, inherited);
    }
    if (j.contains("children")) {
      const Json& ch = j["children"];
      if (!ch.is_array()) fail(file, jpath + "/children", raw, "children must be a list");
      for (std::size_t i = 0; i < ch.size(); ++i) {
        std::string name = ch[i].is_object() && ch[i].contains("name") && ch[i]["name"].is_string()
                               ? ch[i]["name"].get<std::string>()
                               : std::string("Node");
        fill(*raw->createChild(name), ch[i], file, jpath + "/children/" + std::to_string(i), depth + 1);
      }
    }
  }

  void component(const Json& j, const std::string& file, const std::string& jpath, Node* n, std::size_t inherited) {
    if (!j.is_object()) fail(file, jpath, n, "a component must be an object");
    if (!j.contains("type") || !j["type"].is_string()) fail(file, jpath, n, "a component needs a \"type\"");
    std::string typeName = j["type"];
    const ComponentType* t = TypeRegistry::instance().find(typeName);
    if (!t || !t->create) fail(file, jpath + "/type", n, "unknown component type \"" + clipForMessage(typeName) + "\"");
    Component* c = nullptr;
    for (std::size_t i = 0; i < inherited && i < n->components().size(); ++i)
      if (n->components()[i]->type() == t) c = n->components()[i].get();  // an include's component: override its fields
    if (!c) c = t->create(*n);
    for (auto& [k, v] : j.items()) {
      std::string kp = jpath + "/" + clipForMessage(k);
      if (k == "type" || k == "//" || k == "comment") continue;
      if (k == "enabled") {
        if (!v.is_boolean()) fail(file, kp, n, "enabled must be true or false");
        c->setEnabled(v.get<bool>());
        continue;
      }
      const FieldInfo* f = t->findField(k);
      if (!f) fail(file, kp, n, typeName + " has no field \"" + clipForMessage(k) + "\"");
      FieldContext ctx;
      ctx.node = n;
      ctx.defer = [this, file, kp, n](std::function<std::string()> fn) {
        deferred_.push_back({file, kp, n, std::move(fn)});
      };
      ctx.resolve = [this](Node* from, std::string_view path) { return resolve(from, path); };
      auto err = f->set(*c, v, ctx);
      if (!err.empty()) fail(file, kp, n, err);
    }
  }

  void resolveAll() {
    for (auto& d : deferred_) {
      auto err = d.fn();
      if (!err.empty()) fail(d.file, d.jpath, d.node, err);
    }
  }

  std::vector<std::unique_ptr<Node>>* roots = nullptr;

  [[noreturn]] void fail(const std::string& file, const std::string& jpath, Node* n, const std::string& what) {
    std::string where = file + ": at " + (jpath.empty() ? "/" : jpath);
    if (n) where += " (node \"" + clipForMessage(n->path()) + "\")";
    throw BuildError{where + ": " + what};
  }

 private:
  struct Deferred {
    std::string file, jpath;
    Node* node;
    std::function<std::string()> fn;
  };


  Node* resolve(Node* from, std::string_view path) {
    if (!path.empty() && path.front() == '/') {
      std::string_view rest = path.substr(1);
      auto slash = rest.find('/');
      std::string_view first = rest.substr(0, slash);
      if (roots)
        for (auto& r : *roots)
          if (r->name() == first) {
            if (slash == std::string_view::npos) return r.get();
            if (Node* n = r->find(rest.substr(slash + 1))) return n;
          }
      if (engine_)
        for (Scene* s : engine_->loadedScenes())
          if (Node* n = s->find(rest)) return n;
      return nullptr;
    }
    return from ? from->find(path) : nullptr;
  }

  Engine* engine_;
  std::vector<Deferred> deferred_;
};

}  // namespace

namespace {

// Builds the document as nlohmann's own DOM reader does, but keeps the byte at
// which the text went wrong for every fault the reader finds (a number that
// overflows a double included, which nlohmann reports without a place).
class PlacedDomReader {
 public:
  explicit PlacedDomReader(Json& out) : dom_(out, false) {}
  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const std::string& s) { return dom_.number_float(v, s); }
  bool string(std::string& v) { return dom_.string(v); }
  bool binary(Json::binary_t& v) { return dom_.binary(v); }
  bool start_object(std::size_t n) { return dom_.start_object(n); }
  bool key(std::string& k) { return dom_.key(k); }
  bool end_object() { return dom_.end_object(); }
  bool start_array(std::size_t n) { return dom_.start_array(n); }
  bool end_array() { return dom_.end_array(); }
  template <typename Exception>
  bool parse_error(std::size_t byte, const std::string&, const Exception& e) {
    byte_ = byte;
    std::string msg = e.what();
    auto pos = msg.find("] ");
    what_ = pos != std::string::npos ? msg.substr(pos + 2) : msg;
    if (what_.starts_with("parse error at ")) {
      // "parse error at line 3, column 5: syntax error ..." carries the place we print ourselves.
      if (auto colon = what_.find(": "); colon != std::string::npos) what_ = what_.substr(colon + 2);
    }
    return false;
  }
  std::size_t byte() const { return byte_; }
  const std::string& what() const { return what_; }

 private:
  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::size_t byte_ = 0;
  std::string what_;
};

// The byte at which brackets nest deeper than `limit`, or npos. The JSON
// reader would take any depth, but walking and freeing such a tree recurses
// once per level.
std::size_t tooDeepAt(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string::npos;
}

}  // namespace

std::string SceneFile::readJson(const std::string& path, Json& out) {
  std::string text, error;
  switch (readRegularFile(path, text, error, kMaxFileBytes)) {
    case FileReadStatus::Missing:
      return path + ": cannot open file";
    case FileReadStatus::Failed:
      return error;
    case FileReadStatus::Ok:
      break;
  }
  return parseJson(text, path, out);
}

std::string SceneFile::parseJson(const std::string& text, const std::string& path, Json& out) {
  if (auto at = tooDeepAt(text, kMaxNesting); at != std::string::npos)
    return path + ":" + lineColumn(text, at) + ": malformed JSON: nested deeper than " +
           std::to_string(kMaxNesting) + " levels";
  Json doc;
  PlacedDomReader reader(doc);
  if (!Json::sax_parse(text, &reader, nlohmann::detail::input_format_t::json, true)) {
    return path + ":" + lineColumn(text, reader.byte() > 0 ? reader.byte() - 1 : 0) +
           ": malformed JSON: " + clipForMessage(reader.what());
  }
  out = std::move(doc);
  return {};
}

SceneFileResult SceneFile::build(const Json& doc, const std::string& path, Engine* engine) {
  SceneFileResult r;
  Builder b(engine);
  b.roots = &r.roots;
  try {
    if (!doc.is_object()) b.fail(path, "", nullptr, "a scene file must be a JSON object");
    for (auto& [k, v] : doc.items())
      if (k != "nodes" && k != "scene" && k != "//" && k != "comment")
        b.fail(path, "/" + clipForMessage(k), nullptr, "unknown key \"" + clipForMessage(k) + "\"");
    if (!doc.contains("nodes") || !doc["nodes"].is_array()) b.fail(path, "/nodes", nullptr, "needs a \"nodes\" list");
    const Json& nodes = doc["nodes"];
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      std::string name = nodes[i].is_object() && nodes[i].contains("name") && nodes[i]["name"].is_string()
                             ? nodes[i]["name"].get<std::string>()
                             : std::string("Node");
      r.roots.push_back(std::make_unique<Node>(name));
      b.fill(*r.roots.back(), nodes[i], path, "/nodes/" + std::to_string(i), 0);
    }
    b.resolveAll();
  } catch (const BuildError& e) {
    r.roots.clear();
    r.error = e.text;
  } catch (const std::exception& e) {
    r.roots.clear();
    r.error = path + ": " + e.what();
  }
  return r;
}

SceneFileResult SceneFile::load(const std::string& path, Engine* engine) {
  Json doc;
  SceneFileResult r;
  r.error = readJson(path, doc);
  if (!r.error.empty()) return r;
  return build(doc, path, engine);
}

}  // namespace wh
