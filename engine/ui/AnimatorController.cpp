#include "engine/ui/AnimatorController.h"

#include <algorithm>
#include <cmath>

namespace wh {

using Json = nlohmann::json;

namespace {

// A number that a float holds: 1e39 would become infinity in every key and time it touched.
bool isFloat(const Json& j) { return j.is_number() && std::isfinite(static_cast<float>(j.get<double>())); }

const char* propertyName(AnimProperty p) {
  switch (p) {
    case AnimProperty::LocalPosition: return "localPosition";
    case AnimProperty::LocalEulerAngles: return "localEulerAngles";
    case AnimProperty::LocalScale: return "localScale";
    case AnimProperty::Active: return "active";
  }
  return "localEulerAngles";
}

std::string readVec3(const Json& j, Vec3& out) {
  if (isFloat(j)) {
    out = Vec3{j.get<float>(), 0, 0};
    return {};
  }
  if (!j.is_array() || j.size() != 3) return "expected [x, y, z]";
  for (int i = 0; i < 3; ++i) {
    if (!isFloat(j[static_cast<std::size_t>(i)])) return "expected [x, y, z]";
    out[i] = j[static_cast<std::size_t>(i)].get<float>();
  }
  return {};
}

std::string readConditions(const Json& j, std::vector<std::pair<std::string, bool>>& out) {
  if (j.is_null()) return {};
  if (!j.is_object()) return "expected an object of name: bool";
  for (auto& [k, v] : j.items()) {
    if (!v.is_boolean()) return "\"" + k + "\": expected a bool";
    out.emplace_back(k, v.get<bool>());
  }
  return {};
}

std::string readClip(const Json& j, AnimationClip& clip) {
  if (!j.is_object()) return "expected an object";
  if (j.contains("length")) {
    if (!isFloat(j["length"]) || j["length"].get<float>() < 0) return "length: expected a number >= 0";
    clip.length = j["length"].get<float>();
  }
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) return "loop: expected a bool";
    clip.loop = j["loop"].get<bool>();
  }
  if (j.contains("tracks")) {
    if (!j["tracks"].is_array()) return "tracks: expected a list";
    for (std::size_t i = 0; i < j["tracks"].size(); ++i) {
      const Json& tj = j["tracks"][i];
      const std::string where = "tracks[" + std::to_string(i) + "]";
      if (!tj.is_object()) return where + ": expected an object";
      AnimationTrack t;
      t.path = tj.value("path", "");
      const std::string prop = tj.value("property", "localEulerAngles");
      bool known = false;
      for (AnimProperty p : {AnimProperty::LocalPosition, AnimProperty::LocalEulerAngles, AnimProperty::LocalScale,
                             AnimProperty::Active})
        if (prop == propertyName(p)) t.property = p, known = true;
      if (!known)
        return where + ".property: unknown \"" + prop +
               "\" (expected localPosition, localEulerAngles, localScale or active)";
      if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty())
        return where + ".keys: expected a non-empty list of [time, value]";
      for (std::size_t k = 0; k < tj["keys"].size(); ++k) {
        const Json& kj = tj["keys"][k];
        const std::string kw = where + ".keys[" + std::to_string(k) + "]";
        if (!kj.is_array() || kj.size() != 2 || !isFloat(kj[0])) return kw + ": expected [time, value]";
        Vec3 v;
        if (auto err = readVec3(kj[1], v); !err.empty()) return kw + ": " + err;
        t.keys.emplace_back(kj[0].get<float>(), v);
      }
      std::stable_sort(t.keys.begin(), t.keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
      clip.tracks.push_back(std::move(t));
    }
  }
  if (j.contains("events")) {
    if (!j["events"].is_array()) return "events: expected a list";
    for (std::size_t i = 0; i < j["events"].size(); ++i) {
      const Json& ej = j["events"][i];
      const std::string where = "events[" + std::to_string(i) + "]";
      if (!ej.is_object() || !ej.contains("time") || !isFloat(ej["time"]) || !ej.contains("component") ||
          !ej["component"].is_string() || !ej.contains("operation") || !ej["operation"].is_string())
        return where + ": expected {\"time\", \"component\", \"operation\"}";
      clip.events.push_back({ej["time"].get<float>(), ej["component"].get<std::string>(),
                             ej["operation"].get<std::string>(), ej.value("argument", Json())});
    }
  }
  return {};
}

}  // namespace

Vec3 AnimationTrack::sample(float t) const {
  if (keys.empty()) return Vec3{0};
  if (t <= keys.front().first) return keys.front().second;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].first) {
      const auto& [t0, v0] = keys[i - 1];
      const auto& [t1, v1] = keys[i];
      const float f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
      return v0 + (v1 - v0) * f;
    }
  }
  return keys.back().second;
}

const AnimatorState* AnimatorController::find(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

std::string AnimatorController::fromJson(AnimatorController& out, const Json& j) {
  AnimatorController c;
  if (!j.is_object()) return "expected an object with \"states\"";
  if (auto err = readConditions(j.value("parameters", Json()), c.parameters); !err.empty())
    return "parameters: " + err;
  if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
    return "states: expected a non-empty list";
  for (std::size_t i = 0; i < j["states"].size(); ++i) {
    const Json& sj = j["states"][i];
    const std::string where = "states[" + std::to_string(i) + "]";
    if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string()) return where + ": expected {\"name\": …}";
    AnimatorState s;
    s.name = sj["name"].get<std::string>();
    if (s.name == "Any") return where + ": \"Any\" is reserved for transitions from every state";
    if (c.find(s.name)) return where + ": state \"" + s.name + "\" appears twice";
    if (sj.contains("speed")) {
      if (!isFloat(sj["speed"])) return where + ".speed: expected a number";
      s.speed = sj["speed"].get<float>();
    }
    if (sj.contains("clip"))
      if (auto err = readClip(sj["clip"], s.clip); !err.empty()) return where + ".clip." + err;
    c.states.push_back(std::move(s));
  }
  c.defaultState = j.value("defaultState", c.states.front().name);
  if (!c.find(c.defaultState)) return "defaultState: no state \"" + c.defaultState + "\"";
  if (j.contains("transitions")) {
    if (!j["transitions"].is_array()) return "transitions: expected a list";
    for (std::size_t i = 0; i < j["transitions"].size(); ++i) {
      const Json& tj = j["transitions"][i];
      const std::string where = "transitions[" + std::to_string(i) + "]";
      if (!tj.is_object() || !tj.contains("from") || !tj["from"].is_string() || !tj.contains("to") ||
          !tj["to"].is_string())
        return where + ": expected {\"from\", \"to\"}";
      AnimatorTransition t;
      t.from = tj["from"].get<std::string>();
      t.to = tj["to"].get<std::string>();
      if (t.from != "Any" && !c.find(t.from)) return where + ".from: no state \"" + t.from + "\"";
      if (!c.find(t.to)) return where + ".to: no state \"" + t.to + "\"";
      if (auto err = readConditions(tj.value("conditions", Json()), t.conditions); !err.empty())
        return where + ".conditions: " + err;
      for (auto& [name, v] : t.conditions) {
        (void)v;
        bool declared = false;
        for (auto& p : c.parameters) declared = declared || p.first == name;
        if (!declared) return where + ".conditions: no parameter \"" + name + "\"";
      }
      if (tj.contains("exitTime")) {
        if (!isFloat(tj["exitTime"])) return where + ".exitTime: expected a number";
        t.hasExitTime = true;
        t.exitTime = tj["exitTime"].get<float>();
      }
      c.transitions.push_back(std::move(t));
    }
  }
  out = std::move(c);
  return {};
}

Json AnimatorController::toJson() const {
  Json j;
  Json params = Json::object();
  for (auto& [n, v] : parameters) params[n] = v;
  j["parameters"] = params;
  j["defaultState"] = defaultState;
  Json states_ = Json::array();
  for (auto& s : states) {
    Json sj{{"name", s.name}, {"speed", s.speed}};
    Json clip{{"length", s.clip.length}, {"loop", s.clip.loop}};
    Json tracks = Json::array();
    for (auto& t : s.clip.tracks) {
      Json keys = Json::array();
      for (auto& [time, v] : t.keys) keys.push_back(Json::array({time, Json::array({v.x, v.y, v.z})}));
      tracks.push_back({{"path", t.path}, {"property", propertyName(t.property)}, {"keys", keys}});
    }
    clip["tracks"] = tracks;
    Json events = Json::array();
    for (auto& e : s.clip.events) {
      Json ej{{"time", e.time}, {"component", e.component}, {"operation", e.operation}};
      if (!e.argument.is_null()) ej["argument"] = e.argument;
      events.push_back(ej);
    }
    clip["events"] = events;
    sj["clip"] = clip;
    states_.push_back(sj);
  }
  j["states"] = states_;
  Json transitions_ = Json::array();
  for (auto& t : transitions) {
    Json tj{{"from", t.from}, {"to", t.to}};
    Json cond = Json::object();
    for (auto& [n, v] : t.conditions) cond[n] = v;
    tj["conditions"] = cond;
    if (t.hasExitTime) tj["exitTime"] = t.exitTime;
    transitions_.push_back(tj);
  }
  j["transitions"] = transitions_;
  return j;
}

}  // namespace wh
