#include "engine/core/SceneFile.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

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
      std::string kp = jpath + "/" + k;
      if (k == "name") {
        if (!v.is_string()) fail(file, kp, raw, "name must be a string");
        raw->setName(v.get<std::string>());
      } else if (k == "tag") {
        if (!v.is_string()) fail(file, kp, raw, "tag must be a string");
        raw->setTag(v.get<std::string>());
      } else if (k == "layer") {
        if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 31)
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
        fail(file, kp, raw, "unknown node key \"" + k + "\"");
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
    if (!t || !t->create) fail(file, jpath + "/type", n, "unknown component type \"" + typeName + "\"");
    Component* c = nullptr;
    for (std::size_t i = 0; i < inherited && i < n->components().size(); ++i)
      if (n->components()[i]->type() == t) c = n->components()[i].get();  // an include's component: override its fields
    if (!c) c = t->create(*n);
    for (auto& [k, v] : j.items()) {
      std::string kp = jpath + "/" + k;
      if (k == "type" || k == "//" || k == "comment") continue;
      if (k == "enabled") {
        if (!v.is_boolean()) fail(file, kp, n, "enabled must be true or false");
        c->setEnabled(v.get<bool>());
        continue;
      }
      const FieldInfo* f = t->findField(k);
      if (!f) fail(file, kp, n, typeName + " has no field \"" + k + "\"");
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
    if (n) where += " (node \"" + n->path() + "\")";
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

std::string SceneFile::readJson(const std::string& path, Json& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": cannot open file";
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  try {
    out = Json::parse(text);
  } catch (const Json::parse_error& e) {
    std::string msg = e.what();
    auto pos = msg.find("]: ");
    return path + ":" + lineColumn(text, e.byte > 0 ? e.byte - 1 : 0) +
           ": malformed JSON: " + (pos != std::string::npos ? msg.substr(pos + 3) : msg);
  }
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
        b.fail(path, "/" + k, nullptr, "unknown key \"" + k + "\"");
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
