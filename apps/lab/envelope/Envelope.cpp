#include "Envelope.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/aircraft/WorldLayers.h"
#include "flight/gear/GSLandingGearAux.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>

namespace wh::lab {

const char* const kEnvelopeKeys[10] = {"stallSpeed",   "liftBreakSpeed", "topSpeed",     "climbRate",
                                       "takeoffRoll",  "takeoffTo15m",   "landingRoll",  "glideRatio",
                                       "rollRate",     "rollTime90"};
const char* const kEnvelopeCsvColumns = "time,distance,height,airspeed,vario,pitch,roll,elevator,throttle";

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct KeyInfo {
  const char* key;
  const char* label;
  const char* unit;
  double defaultTolerance;
};
// Speeds are the most certain figures (published at a stated mass), climb and
// distances depend on technique and surface, so they get wider bands.
constexpr KeyInfo kKeyInfo[10] = {
    {"stallSpeed", "stall speed", "m/s", 0.15},
    {"liftBreakSpeed", "stall (lift breaks)", "m/s", 0.15},
    {"topSpeed", "top level speed", "m/s", 0.15},
    {"climbRate", "best climb rate", "m/s", 0.25},
    {"takeoffRoll", "take-off ground roll", "m", 0.30},
    {"takeoffTo15m", "take-off to 15 m", "m", 0.30},
    {"landingRoll", "landing roll", "m", 0.35},
    {"glideRatio", "glide ratio", "", 0.30},
    {"rollRate", "full-aileron roll rate", "deg/s", 0.25},
    {"rollTime90", "time to 90 % roll rate", "s", 0.50}};

const KeyInfo& info(const std::string& key) {
  for (const KeyInfo& k : kKeyInfo)
    if (key == k.key) return k;
  return kKeyInfo[0];
}

// ------------------------------------------------------------------ figures file

std::string where(const std::string& path, const std::string& at) { return path + ": at " + at + ": "; }

bool readNumber(const nlohmann::json& j, const char* key, double& out, const std::string& path,
                const std::string& at, std::string& error) {
  if (!j.contains(key)) return true;
  if (!j[key].is_number()) {
    error = where(path, at + "/" + key) + "expected a number";
    return false;
  }
  out = j[key].get<double>();
  return true;
}

}  // namespace

std::string defaultFiguresFile(const std::string& prefab) {
  return (std::filesystem::path(prefab).parent_path() / "envelopes.json").string();
}

std::string loadEnvelopePlans(const std::string& path, std::vector<EnvelopePlan>& out) {
  nlohmann::json doc;
  if (std::string e = SceneFile::readJson(path, doc); !e.empty()) return e;
  if (!doc.is_object() || !doc.contains("aircraft") || !doc["aircraft"].is_array())
    return path + ": expected an object with an \"aircraft\" list";
  std::string error;
  for (std::size_t i = 0; i < doc["aircraft"].size(); ++i) {
    const nlohmann::json& a = doc["aircraft"][i];
    const std::string at = "/aircraft/" + std::to_string(i);
    if (!a.is_object()) return where(path, at) + "expected an object";
    EnvelopePlan s;
    for (const char* k : {"file", "name", "counterpart"})
      if (!a.contains(k) || !a[k].is_string()) return where(path, at + "/" + k) + "expected a string";
    s.file = a["file"];
    s.name = a["name"];
    s.counterpart = a["counterpart"];
    if (a.contains("conditions") && a["conditions"].is_string()) s.conditions = a["conditions"];
    if (a.contains("takeoffFrom")) {
      if (a["takeoffFrom"] == "water")
        s.fromWater = true;
      else if (a["takeoffFrom"] != "ground")
        return where(path, at + "/takeoffFrom") + "expected \"ground\" or \"water\"";
    }
    if (!a.contains("speeds") || !a["speeds"].is_object()) return where(path, at + "/speeds") + "expected an object";
    const nlohmann::json& sp = a["speeds"];
    for (auto [k, field] : {std::pair{"rotate", &s.rotateSpeed}, std::pair{"climb", &s.climbSpeed},
                            std::pair{"glide", &s.glideSpeed}, std::pair{"touchdown", &s.touchdownSpeed}}) {
      if (!sp.contains(k) || !sp[k].is_number() || sp[k].get<double>() <= 0)
        return where(path, at + "/speeds/" + k) + "expected a speed > 0 (m/s)";
      *field = sp[k].get<double>();
    }
    s.cruiseSpeed = a.contains("figures") && a["figures"].is_object() && a["figures"].contains("topSpeed") &&
                            a["figures"]["topSpeed"].is_object() &&
                            a["figures"]["topSpeed"].contains("value") && a["figures"]["topSpeed"]["value"].is_number()
                        ? 0.8 * a["figures"]["topSpeed"]["value"].get<double>()
                        : 1.3 * s.climbSpeed;
    if (!readNumber(sp, "cruise", s.cruiseSpeed, path, at + "/speeds", error)) return error;
    if (a.contains("autopilot")) {
      const nlohmann::json& ap = a["autopilot"];
      const std::string apAt = at + "/autopilot";
      if (!readNumber(ap, "rotatePitch", s.rotatePitch, path, apAt, error) ||
          !readNumber(ap, "groundPitch", s.groundPitch, path, apAt, error) ||
          !readNumber(ap, "pitchGain", s.pitchGain, path, apAt, error) ||
          !readNumber(ap, "pitchDamping", s.pitchDamping, path, apAt, error) ||
          !readNumber(ap, "bankGain", s.bankGain, path, apAt, error) ||
          !readNumber(ap, "bankDamping", s.bankDamping, path, apAt, error) ||
          !readNumber(ap, "takeoffFlaps", s.takeoffFlaps, path, apAt, error) ||
          !readNumber(ap, "stallFlaps", s.stallFlaps, path, apAt, error))
        return error;
      s.landingPitch = s.groundPitch;
      if (!readNumber(ap, "landingPitch", s.landingPitch, path, apAt, error))
        return error;
    }
    for (const KeyInfo& k : kKeyInfo) s.tolerance[k.key] = k.defaultTolerance;
    if (a.contains("tolerance")) {
      for (auto& [k, v] : a["tolerance"].items()) {
        bool known = std::any_of(std::begin(kKeyInfo), std::end(kKeyInfo), [&](const KeyInfo& x) { return k == x.key; });
        if (!known || !v.is_number() || v.get<double>() < 0)
          return where(path, at + "/tolerance/" + k) + "expected a figure key with a fraction >= 0";
        s.tolerance[k] = v.get<double>();
      }
    }
    if (!a.contains("figures") || !a["figures"].is_object()) return where(path, at + "/figures") + "expected an object";
    for (auto& [k, v] : a["figures"].items()) {
      const std::string fAt = at + "/figures/" + k;
      bool known = std::any_of(std::begin(kKeyInfo), std::end(kKeyInfo), [&](const KeyInfo& x) { return k == x.key; });
      if (!known) return where(path, fAt) + "unknown figure (known: stallSpeed, topSpeed, climbRate, takeoffRoll, "
                                            "takeoffTo15m, landingRoll, glideRatio)";
      if (!v.is_object() || !v.contains("value") || !v["value"].is_number() || v["value"].get<double>() <= 0)
        return where(path, fAt + "/value") + "expected a number > 0";
      EnvelopeFigure f;
      f.value = v["value"];
      f.given = true;
      if (v.contains("published") && v["published"].is_string()) f.published = v["published"];
      if (!v.contains("source") || !v["source"].is_string() || v["source"].get<std::string>().empty())
        return where(path, fAt + "/source") + "every figure needs its source";
      f.source = v["source"];
      s.figures[k] = f;
    }
    out.push_back(std::move(s));
  }
  return {};
}

std::string findPlan(const std::vector<EnvelopePlan>& plans, const std::string& prefab, EnvelopePlan& out) {
  const std::string name = std::filesystem::path(prefab).filename().string();
  for (const EnvelopePlan& s : plans)
    if (s.file == name) {
      out = s;
      return {};
    }
  return prefab + ": no entry with \"file\": \"" + name + "\" in the figures file";
}

bool EnvelopeReport::allPass() const {
  return std::all_of(results.begin(), results.end(), [](const EnvelopeResult& r) { return !r.given || r.pass; });
}

// ------------------------------------------------------------------ the test flights

std::string loadAircraft(Engine& engine, const std::string& file, LoadedAircraft& out) {
  engine.system<PhysicsWorld>();
  SceneFileResult r = SceneFile::load(file, &engine);
  if (!r.ok()) return r.error;
  if (r.roots.empty()) return file + ": the file holds no nodes";
  out.root = engine.activeScene().adopt(std::move(r.roots.front()));
  out.aircraft = out.root->getComponent<GAircraft>();
  out.body = out.root->getComponent<Rigidbody>();
  if (!out.aircraft) return file + ": root node \"" + out.root->name() + "\" has no GAircraft component";
  if (!out.body)
    return file + ": root node \"" + out.root->name() + "\" has no Rigidbody; the flight model needs one to fly";
  using S = GAircraftTypes::TAxisSource;
  GAircraft& a = *out.aircraft;
  a.inputElevatorSource = a.inputAileronsSource = a.inputRudderSource = S::user;
  a.inputThrottleSource = a.inputGearsSource = a.inputFlapsSource = S::user;
  a.inputBrakesSource = a.inputTrailsSource = S::user;
  return {};
}

namespace {

double clampd(double v, double lo, double hi) { return std::min(hi, std::max(lo, v)); }

/// One aircraft in a fresh flat world, with the autopilot's state.
class Flight {
 public:
  Flight(const std::string& prefab, const EnvelopePlan& plan) : plan_(plan) {
    engine_.time().fixedDeltaTime = static_cast<float>(plan.fixedStep);
    LoadedAircraft loaded;
    if (error_ = loadAircraft(engine_, prefab, loaded); !error_.empty()) return;
    root_ = loaded.root;
    root_->setActive(true);
    aircraft_ = loaded.aircraft;
    body_ = loaded.body;
    aircraft_->globalDebugNodes = aircraft_->globalDebugMore = false;
    aircraft_->globalRenderForceVectors = false;

    Node* ground = engine_.createNode(plan.fromWater ? "Water" : "Ground");
    ground->setLayer(plan.fromWater ? kWaterLayer : kGroundLayer);
    ground->setPosition(Vec3(0, -10, 0));
    auto* box = ground->addComponent<BoxCollider>();
    box->size = Vec3(200000, 20, 200000);
    box->material.friction = plan.fromWater ? 0.05f : 0.9f;
    // Land aircraft on water still need the ground probe's ground below.
    if (plan.fromWater) {
      Node* bottom = engine_.createNode("Lake floor");
      bottom->setLayer(kGroundLayer);
      bottom->setPosition(Vec3(0, -40, 0));
      bottom->addComponent<BoxCollider>()->size = Vec3(200000, 20, 200000);
    }
    engine_.frame(0.0f);  // set-up of every component
    // On water an amphibian's wheels are up (they would otherwise roll on the water body).
    aircraft_->inputGears_output = plan.fromWater ? 0.0f : 1.0f;
    wheels_ = root_->getComponentsInChildren<WheelCollider>();
    floats_ = root_->getComponentsInChildren<GSLandingGearAux>();
    for (GSLandingGearAux* f : floats_) f->debugVerbose = false;
    dt_ = engine_.time().fixedDeltaTime;
  }

  const std::string& error() const { return error_; }
  double dt() const { return dt_; }
  GAircraft& aircraft() { return *aircraft_; }
  Rigidbody& body() { return *body_; }
  double mass() const { return body_ ? body_->mass : 0; }

  double pitch() const { return std::asin(clampd(root_->forward().y, -1, 1)) * kRad2Deg; }
  double roll() const { return std::asin(clampd(root_->right().y, -1, 1)) * kRad2Deg; }
  double height() const { return root_->position().y; }
  double restHeight() const { return restHeight_; }
  double airspeed() const { return magnitude(body_->velocity()); }
  /// deg/s about the nose, either way.
  double rollRate() const { return std::fabs(dot(body_->angularVelocity(), root_->forward())) * kRad2Deg; }
  double distance() const { return std::hypot(root_->position().x - start_.x, root_->position().z - start_.z); }

  /// Any wheel or float touching.
  bool touching() const {
    for (WheelCollider* w : wheels_)
      if (w->isGrounded()) return true;
    PhysicsWorld* world = engine_.findSystem<PhysicsWorld>();
    for (GSLandingGearAux* f : floats_) {
      if (!f->isActiveAndEnabled()) continue;
      const Node& n = *f->node();
      const Vec3 dir = normalized(n.transformDirection(f->projectorLocalDirection));
      const float len = f->projectorMaxDistance - f->projectorBaseDistance;
      for (const RaycastHit& h : world->raycastAll(n.position() + dir * f->projectorBaseDistance, dir, len))
        if (h.rigidbody != body_) return true;
    }
    return false;
  }

  /// Puts the aircraft in the air at `altitude` m, level, flying at `speed`.
  void release(double altitude, double speed, double throttle) {
    place(Vec3(0, static_cast<float>(altitude), 0), speed, throttle);
  }

  /// Puts the aircraft on the surface, lets it settle, then answers its resting root height.
  double restOnSurface() {
    // Start a little above the gear's full extension and let the suspension or floats settle.
    float lowest = 0;
    for (WheelCollider* w : wheels_) {
      const Vec3 top = root_->inverseTransformPoint(w->node()->transformPoint(w->center));
      lowest = std::min(lowest, top.y - w->suspensionDistance - w->radius);
    }
    for (GSLandingGearAux* f : floats_) {
      const Vec3 p = root_->inverseTransformPoint(f->node()->position());
      lowest = std::min(lowest, p.y - f->projectorMaxDistance * 0.6f);
    }
    place(Vec3(0, -lowest + 0.05f, 0), 0, 0);
    aircraft_->inputBrakes_output = 1;
    for (int i = 0; i < 150; ++i) step();
    aircraft_->inputBrakes_output = 0;
    restHeight_ = height();
    // Keep the settled pose; only forget the run so far.
    start_ = root_->position();
    t_ = 0;
    flight_.samples.clear();
    return restHeight_;
  }

  /// Sets the speed along the nose while on the surface (a touch-down).
  void setGroundSpeed(double speed) {
    // A placement, so the jump in speed is neither a crash nor a shake.
    aircraft_->placeAt(root_->position(), root_->eulerAngles(), static_cast<float>(speed));
    aircraft_->ignore_check_simulation_broken();
    body_->setAngularVelocity(Vec3(0));
  }

  /// Elevator toward a pitch attitude (with a slow trim integrator), ailerons toward wings level.
  void holdAttitude(double pitchTarget) {
    const double p = pitch(), r = roll();
    const double pRate = (p - lastPitch_) / dt_, rRate = (r - lastRoll_) / dt_;
    const double e = pitchTarget - p;
    elevatorTrim_ = clampd(elevatorTrim_ + plan_.pitchGain * 0.5 * e * dt_, -0.5, 0.5);
    aircraft_->inputElevator_output =
        static_cast<float>(clampd(0.5 + elevatorTrim_ + plan_.pitchGain * e - plan_.pitchDamping * pRate, 0, 1));
    aircraft_->inputAilerons_output =
        static_cast<float>(clampd(0.5 + plan_.bankGain * r + plan_.bankDamping * rRate, 0, 1));
    aircraft_->inputRudder_output = 0.5f;
  }
  /// Pitch attitude that holds an airspeed (faster: nose up), limited to ±limit degrees.
  double pitchForSpeed(double target, double limit = 20) {
    const double v = airspeed();
    const double accel = (v - lastSpeed_) / dt_;
    speedIntegral_ = clampd(speedIntegral_ + 0.4 * (v - target) * dt_, -limit, limit);
    return clampd(1.5 * (v - target) + 3.0 * accel + speedIntegral_, -limit, limit);
  }
  /// Pitch attitude that holds a height.
  double pitchForHeight(double target) {
    const double vz = body_->velocity().y;
    const double e = target - height();
    heightIntegral_ = clampd(heightIntegral_ + 0.05 * e * dt_, -10, 20);
    return clampd(0.2 * e - 2.0 * vz + heightIntegral_ + 2.0, -10, 30);
  }

  void step() {
    engine_.stepFixed(1);
    t_ += dt_;
    lastPitch_ = pitch();
    lastRoll_ = roll();
    lastSpeed_ = airspeed();
    const Vec3 v = body_->velocity();
    flight_.samples.push_back({t_, distance(), height() - restHeight_, airspeed(), v.y, lastPitch_, lastRoll_,
                               aircraft_->inputElevator_output, aircraft_->inputThrottle_output});
  }
  bool finite() const {
    return isFinite(root_->position()) && isFinite(body_->velocity()) && std::isfinite(aircraft_->speed);
  }
  double time() const { return t_; }
  EnvelopeFlight take(const std::string& test) {
    flight_.test = test;
    return std::move(flight_);
  }

 private:
  void place(const Vec3& p, double speed, double throttle) {
    aircraft_->placeAt(p, Vec3(0), static_cast<float>(speed), static_cast<float>(throttle));
    aircraft_->inputThrottle_output = static_cast<float>(throttle);
    start_ = p;
    lastPitch_ = pitch();
    lastRoll_ = roll();
    lastSpeed_ = speed;
  }

  const EnvelopePlan& plan_;
  mutable Engine engine_;
  LogCapture capture_;  // keeps the flight model's lines out of the report
  std::string error_;
  Node* root_ = nullptr;
  GAircraft* aircraft_ = nullptr;
  Rigidbody* body_ = nullptr;
  std::vector<WheelCollider*> wheels_;
  std::vector<GSLandingGearAux*> floats_;
  double dt_ = 0.02;
  double t_ = 0;
  double lastPitch_ = 0, lastRoll_ = 0, lastSpeed_ = 0;
  double elevatorTrim_ = 0, speedIntegral_ = 0, heightIntegral_ = 0;
  double restHeight_ = 0;
  Vec3 start_{0};
  EnvelopeFlight flight_;
};

struct Measured {
  double value = kNaN;
  std::string note;
};

/// Runs `each` once per step until it answers false or `seconds` pass; false when the state went non-finite.
bool fly(Flight& f, double seconds, const std::function<bool()>& each) {
  const long steps = std::lround(seconds / f.dt());
  for (long i = 0; i < steps; ++i) {
    if (!each()) return true;
    f.step();
    if (!f.finite()) return false;
  }
  return true;
}

void takeoff(const std::string& prefab, const EnvelopePlan& plan, Measured& roll, Measured& to15,
             std::vector<EnvelopeFlight>& flights, double& restHeight) {
  Flight f(prefab, plan);
  if (!f.error().empty()) return;
  restHeight = f.restOnSurface();
  GAircraft& a = f.aircraft();
  bool rotated = false, airborne = false;
  double clearSince = -1, clearAt = 0;
  const bool ok = fly(f, 150, [&] {
    if (f.airspeed() >= plan.rotateSpeed) rotated = true;
    double target = plan.groundPitch;
    // The obstacle climb is flown between the rotate and the climb speed (about Vx).
    const double vx = 0.5 * (plan.rotateSpeed + plan.climbSpeed);
    // Until 15 m up the nose stays at least at the rotation attitude (a real wing needs it at these speeds).
    if (rotated) target = airborne ? std::max(f.pitchForSpeed(vx), f.height() - f.restHeight() < 15 ? plan.rotatePitch : 2.0)
                                   : plan.rotatePitch;
    f.holdAttitude(target);
    a.inputThrottle_output = 1;
    a.inputFlaps_output = static_cast<float>(plan.takeoffFlaps);
    if (f.touching()) {
      clearSince = -1;
    } else if (clearSince < 0) {
      clearSince = f.time();
      clearAt = f.distance();
    }
    // Lifted off once clear of the surface for a second; the roll ends where that began.
    if (!airborne && clearSince >= 0 && f.time() - clearSince > 1.0) {
      airborne = true;
      roll.value = clearAt;
    }
    return true;
  });
  EnvelopeFlight flight = f.take("takeoff");
  for (const EnvelopeSample& s : flight.samples)
    if (s.height >= 15.0) {
      to15.value = s.distance;
      break;
    }
  if (!ok) roll.note = to15.note = "the flight went non-finite";
  if (std::isnan(roll.value)) roll.note = "never lifted off within 150 s";
  if (std::isnan(to15.value) && roll.note.empty()) to15.note = "never reached 15 m within 150 s";
  // Keep the plot short: up to 15 s after reaching 15 m.
  if (!std::isnan(to15.value)) {
    double t15 = 0;
    for (const EnvelopeSample& s : flight.samples)
      if (s.height >= 15.0) {
        t15 = s.t;
        break;
      }
    while (!flight.samples.empty() && flight.samples.back().t > t15 + 15) flight.samples.pop_back();
  }
  flights.push_back(std::move(flight));
}

void climb(const std::string& prefab, const EnvelopePlan& plan, Measured& out, std::vector<EnvelopeFlight>& flights) {
  Flight f(prefab, plan);
  if (!f.error().empty()) return;
  f.release(300, plan.climbSpeed, 1);
  double sum = 0;
  int n = 0;
  const bool ok = fly(f, 28, [&] {
    f.holdAttitude(f.pitchForSpeed(plan.climbSpeed, 25));
    f.aircraft().inputThrottle_output = 1;
    if (f.time() >= 8) {
      sum += f.body().velocity().y;
      ++n;
    }
    return true;
  });
  if (ok && n > 0) out.value = sum / n;
  if (!ok) out.note = "the flight went non-finite";
  flights.push_back(f.take("climb"));
}

void topSpeed(const std::string& prefab, const EnvelopePlan& plan, Measured& out, std::vector<EnvelopeFlight>& flights) {
  Flight f(prefab, plan);
  if (!f.error().empty()) return;
  const double start = plan.figures.count("topSpeed") ? plan.figures.at("topSpeed").value : plan.climbSpeed * 2;
  f.release(300, start, 1);
  double sum = 0;
  int n = 0;
  const bool ok = fly(f, 45, [&] {
    f.holdAttitude(f.pitchForHeight(300));
    f.aircraft().inputThrottle_output = 1;
    if (f.time() >= 40) {
      sum += f.airspeed();
      ++n;
    }
    return true;
  });
  if (ok && n > 0) out.value = sum / n;
  if (!ok) out.note = "the flight went non-finite";
  flights.push_back(f.take("topspeed"));
}

void stall(const std::string& prefab, const EnvelopePlan& plan, Measured& out, Measured& liftBreak,
           std::vector<EnvelopeFlight>& flights) {
  Flight f(prefab, plan);
  if (!f.error().empty()) return;
  const double published = plan.figures.count("stallSpeed") ? plan.figures.at("stallSpeed").value : plan.glideSpeed / 1.4;
  f.release(300, published * 1.6, 0);
  double sinkAt = 0;
  const bool ok = fly(f, 100, [&] {
    if (std::isnan(liftBreak.value) && f.aircraft().stall > 0.5f) liftBreak.value = f.airspeed();
    f.holdAttitude(f.pitchForHeight(300));
    f.aircraft().inputThrottle_output = 0;
    f.aircraft().inputFlaps_output = static_cast<float>(plan.stallFlaps);
    if (std::isnan(out.value) && f.time() > 3 && f.body().velocity().y < -2.0) {
      out.value = f.airspeed();
      sinkAt = f.time();
    }
    // Past the sink, a little longer for the lift to break.
    return std::isnan(out.value) || (std::isnan(liftBreak.value) && f.time() < sinkAt + 1);
  });
  if (!ok) out.note = "the flight went non-finite";
  if (ok && std::isnan(out.value)) out.note = "held its height for 90 s";
  if (!ok) liftBreak.note = out.note;
  if (ok && std::isnan(liftBreak.value)) liftBreak.note = "no surface stalled before the sink began";
  // A moment of the break for the plot (longer, the flight after a stall is
  // too chaotic to compare with a stored reference).
  if (!std::isnan(out.value))
    fly(f, 1.5, [&] {
      f.holdAttitude(25);
      return true;
    });
  flights.push_back(f.take("stall"));
}

void landing(const std::string& prefab, const EnvelopePlan& plan, Measured& out, std::vector<EnvelopeFlight>& flights) {
  Flight f(prefab, plan);
  if (!f.error().empty()) return;
  f.restOnSurface();
  f.setGroundSpeed(plan.touchdownSpeed);
  const double stop = plan.fromWater ? 2.0 : 1.0;
  const bool ok = fly(f, 120, [&] {
    f.holdAttitude(plan.landingPitch);
    f.aircraft().inputThrottle_output = 0;
    f.aircraft().inputBrakes_output = f.time() > 0.5 ? 1.0f : 0.0f;
    if (f.time() > 0.5 && f.airspeed() < stop) {
      out.value = f.distance();
      return false;
    }
    return true;
  });
  if (!ok) out.note = "the flight went non-finite";
  if (ok && std::isnan(out.value)) out.note = "still rolling after 120 s";
  flights.push_back(f.take("landing"));
}

void glide(const std::string& prefab, const EnvelopePlan& plan, Measured& out, std::vector<EnvelopeFlight>& flights) {
  Flight f(prefab, plan);
  if (!f.error().empty()) return;
  f.release(600, plan.glideSpeed, 0);
  double d0 = 0, h0 = 0;
  const bool ok = fly(f, 40, [&] {
    f.holdAttitude(f.pitchForSpeed(plan.glideSpeed));
    f.aircraft().inputThrottle_output = 0;
    if (std::fabs(f.time() - 10) < 0.01) {
      d0 = f.distance();
      h0 = f.height();
    }
    return true;
  });
  const double lost = h0 - f.height();
  if (ok && lost > 1) out.value = (f.distance() - d0) / lost;
  if (!ok) out.note = "the flight went non-finite";
  if (ok && lost <= 1) out.note = "did not descend";
  flights.push_back(f.take("glide"));
}

void roll(const std::string& prefab, const EnvelopePlan& plan, Measured& rate, Measured& time90,
          std::vector<EnvelopeFlight>& flights) {
  Flight f(prefab, plan);
  if (!f.error().empty()) return;
  f.release(300, plan.cruiseSpeed, plan.cruiseThrottle);
  bool ok = fly(f, 3, [&] {
    f.holdAttitude(f.pitchForHeight(300));
    f.aircraft().inputThrottle_output = static_cast<float>(plan.cruiseThrottle);
    return true;
  });
  // Full right aileron, the elevator and throttle left where level flight had them.
  std::vector<double> rates;  // deg/s about the nose, rates[i] after i steps
  if (ok)
    ok = fly(f, 2, [&] {
      rates.push_back(f.rollRate());
      f.aircraft().inputAilerons_output = 1;
      f.aircraft().inputRudder_output = 0.5f;
      return true;
    });
  double peak = 0;
  for (double r : rates) peak = std::max(peak, r);
  if (ok && peak > 1) {
    rate.value = peak;
    for (std::size_t i = 0; i < rates.size(); ++i)
      if (rates[i] >= 0.9 * peak) {
        time90.value = static_cast<double>(i) * f.dt();
        break;
      }
  }
  if (!ok) rate.note = time90.note = "the flight went non-finite";
  if (ok && !(peak > 1)) rate.note = time90.note = "did not roll";
  flights.push_back(f.take("roll"));
}

}  // namespace

std::string runEnvelope(const std::string& prefab, const EnvelopePlan& plan, EnvelopeReport& out) {
  out = EnvelopeReport{};
  out.plan = plan;
  {
    Flight probe(prefab, plan);
    if (!probe.error().empty()) return probe.error();
    out.mass = probe.mass();
  }
  std::map<std::string, Measured> m;
  takeoff(prefab, plan, m["takeoffRoll"], m["takeoffTo15m"], out.flights, out.restHeight);
  climb(prefab, plan, m["climbRate"], out.flights);
  topSpeed(prefab, plan, m["topSpeed"], out.flights);
  stall(prefab, plan, m["stallSpeed"], m["liftBreakSpeed"], out.flights);
  roll(prefab, plan, m["rollRate"], m["rollTime90"], out.flights);
  landing(prefab, plan, m["landingRoll"], out.flights);
  glide(prefab, plan, m["glideRatio"], out.flights);
  for (const char* key : kEnvelopeKeys) {
    EnvelopeResult r;
    r.key = key;
    r.measured = m[key].value;
    r.valid = !std::isnan(r.measured);
    r.note = m[key].note;
    r.tolerance = plan.tolerance.count(key) ? plan.tolerance.at(key) : info(key).defaultTolerance;
    auto it = plan.figures.find(key);
    r.given = it != plan.figures.end() && it->second.given;
    if (r.given && r.valid) r.pass = std::fabs(r.measured - it->second.value) <= r.tolerance * it->second.value;
    out.results.push_back(r);
  }
  return {};
}

// ------------------------------------------------------------------ output

namespace {

std::string number(double v, const char* unit) {
  if (std::isnan(v)) return "-";
  const std::string u = unit[0] ? std::string(" ") + unit : "";
  if (std::string_view(unit) == "s") return fmt::format("{:.2f}{}", v, u);  // times to 90 % are tenths of a second
  return std::fabs(v) >= 100 ? fmt::format("{:.0f}{}", v, u) : fmt::format("{:.1f}{}", v, u);
}

}  // namespace

void printEnvelope(const EnvelopeReport& r, std::FILE* out) {
  fmt::print(out, "Envelope of {} ({:g} kg), counterpart {}\n", r.plan.name, r.mass, r.plan.counterpart);
  if (!r.plan.conditions.empty()) fmt::print(out, "Published figures: {}\n", r.plan.conditions);
  fmt::print(out, "Test world: flat, sea-level air, no wind; take-off and landing on {}.\n",
             r.plan.fromWater ? "water" : "a paved runway");
  fmt::print(out, "At rest its root node is {:.2f} m above the {}.\n\n", r.restHeight,
             r.plan.fromWater ? "water" : "ground");
  fmt::print(out, "  {:<22} {:>10} {:>11} {:>10} {:>9}  {}\n", "figure", "measured", "published", "deviation",
             "tolerance", "result");
  for (const EnvelopeResult& x : r.results) {
    const KeyInfo& k = info(x.key);
    auto it = r.plan.figures.find(x.key);
    const double pub = x.given ? it->second.value : kNaN;
    const std::string dev = x.given && x.valid ? fmt::format("{:+.0f} %", (x.measured / pub - 1) * 100) : "-";
    const char* result = !x.given ? "(no figure)" : x.pass ? "pass" : "FAIL";
    fmt::print(out, "  {:<22} {:>10} {:>11} {:>10} {:>8.0f}%  {}{}\n", k.label, number(x.measured, k.unit),
               number(pub, k.unit), dev, x.tolerance * 100, result, x.note.empty() ? "" : " (" + x.note + ")");
  }
  fmt::print(out, "\n{}\n", r.allPass() ? "All figures within tolerance." : "Some figures are out of tolerance.");
}

std::string flightCsv(const EnvelopeFlight& flight, int every) {
  std::string s = std::string(kEnvelopeCsvColumns) + "\n";
  for (std::size_t i = 0; i < flight.samples.size(); i += static_cast<std::size_t>(std::max(every, 1))) {
    const EnvelopeSample& x = flight.samples[i];
    s += fmt::format("{:.2f},{:.2f},{:.2f},{:.3f},{:.3f},{:.2f},{:.2f},{:.3f},{:.2f}\n", x.t, x.distance, x.height,
                     x.airspeed, x.vario, x.pitch, x.roll, x.elevator, x.throttle);
  }
  return s;
}

bool parseFlightCsv(const std::string& text, std::vector<EnvelopeSample>& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kEnvelopeCsvColumns) {
    error = "line 1: expected the header \"" + std::string(kEnvelopeCsvColumns) + "\"";
    return false;
  }
  int n = 1;
  while (std::getline(in, line)) {
    ++n;
    if (line.empty()) continue;
    EnvelopeSample s{};
    double* fields[] = {&s.t, &s.distance, &s.height, &s.airspeed, &s.vario, &s.pitch, &s.roll, &s.elevator, &s.throttle};
    std::istringstream row(line);
    std::string cell;
    int i = 0;
    while (std::getline(row, cell, ',')) {
      if (i >= 9) break;
      char* end = nullptr;
      *fields[i] = std::strtod(cell.c_str(), &end);
      if (end == cell.c_str() || *end != '\0') {
        error = fmt::format("line {}: column {} is not a number: \"{}\"", n, i + 1, cell);
        return false;
      }
      ++i;
    }
    if (i != 9) {
      error = fmt::format("line {}: expected 9 columns, found {}", n, i);
      return false;
    }
    out.push_back(s);
  }
  return true;
}

std::string envelopeMarkdown(const std::vector<EnvelopeReport>& reports) {
  std::string s =
      "# Aircraft envelopes\n\n"
      "Made by `windhop-lab envelope content/aircraft/{trainer,aerobatic,bushplane,waterbomber}.json\n"
      "--markdown docs/aircraft-envelopes.md`;\n"
      "do not edit by hand. Each aircraft of the hangar is flown headless through the lab's standard\n"
      "tests (flat test world, sea-level air, no wind, " +
      fmt::format("{:g}", reports.empty() ? 1 / kGameFixedStep : 1 / reports.front().plan.fixedStep) +
      " fixed steps per second as in the Game world;\n"
      "see apps/lab/envelope/Envelope.h for how each figure is\n"
      "measured) and compared with the published figures of the real aircraft it stands for\n"
      "(content/aircraft/README.md and content/aircraft/envelopes.json give the sources).\n"
      "A figure passes when it lies within the stated tolerance of the published one.\n";
  for (const EnvelopeReport& r : reports) {
    s += fmt::format("\n## {} — {}\n\n", r.plan.name, r.plan.counterpart);
    s += fmt::format("Mass in the game {:g} kg. Published figures: {}.\n\n", r.mass, r.plan.conditions);
    s += "| figure | game | published | as published | deviation | tolerance | result | source |\n";
    s += "|---|---|---|---|---|---|---|---|\n";
    for (const EnvelopeResult& x : r.results) {
      const KeyInfo& k = info(x.key);
      auto it = r.plan.figures.find(x.key);
      const bool g = x.given;
      const double pub = g ? it->second.value : kNaN;
      s += fmt::format("| {} | {} | {} | {} | {} | ±{:.0f} % | {} | {} |\n", k.label, number(x.measured, k.unit),
                       number(pub, k.unit), g ? it->second.published : "-",
                       g && x.valid ? fmt::format("{:+.0f} %", (x.measured / pub - 1) * 100) : "-", x.tolerance * 100,
                       !g ? "no figure" : x.pass ? "pass" : "**fail**", g ? it->second.source : "-");
    }
  }
  return s;
}

// ------------------------------------------------------------------ plots

namespace {

std::string slug(const std::string& name) {
  std::string s;
  for (char c : name) s += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_';
  return s;
}

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  return static_cast<bool>(f);
}

/// Fixed steps in `seconds`, at least one.
int stepsIn(double seconds, double fixedStep) { return std::max(1, static_cast<int>(std::lround(seconds / fixedStep))); }

/// Draws altitude, speed and attitude over time for one flight; an error text on failure.
std::string plot(const std::string& dir, const std::string& stem, const EnvelopeFlight& flight,
                 const std::string& title, double fixedStep) {
  const std::string data = dir + "/" + stem + ".csv";
  if (!writeFile(data, flightCsv(flight, stepsIn(0.1, fixedStep)))) return data + ": cannot be written";
  const std::string script = dir + "/" + stem + ".gp";
  const std::string png = dir + "/" + stem + ".png";
  std::string gp = fmt::format(
      "set terminal pngcairo size 900,900 noenhanced\n"
      "set output '{}'\n"
      "set datafile separator ','\n"
      "set key autotitle columnhead left top\n"
      "set grid\n"
      "set multiplot layout 3,1 title '{}'\n"
      "set xlabel 'time (s)'\n"
      "set ylabel 'height above start (m)'\n"
      "set y2label 'distance (m)'\n"
      "set y2tics\n"
      "plot '{}' using 1:3 with lines lw 2 title 'height', '' using 1:2 axes x1y2 with lines title 'distance (right)'\n"
      "unset y2tics\n"
      "unset y2label\n"
      "set ylabel 'airspeed (m/s)'\n"
      "plot '{}' using 1:4 with lines lw 2 title 'airspeed', '' using 1:5 with lines title 'climb rate (m/s)'\n"
      "set ylabel 'attitude (deg)'\n"
      "plot '{}' using 1:6 with lines lw 2 title 'pitch', '' using 1:7 with lines title 'bank', "
      "'' using 1:($8*40-20) with lines title 'elevator (-20..20 = 0..1)'\n"
      "unset multiplot\n",
      png, title, data, data, data);
  if (!writeFile(script, gp)) return script + ": cannot be written";
  const std::string cmd = "gnuplot '" + script + "' 2>&1";
  std::FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "gnuplot cannot be started (install gnuplot-nox: scripts/install-deps.sh)";
  std::string said;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) said += buf;
  const int rc = pclose(p);
  if (rc != 0) return "gnuplot failed on " + script + (said.empty() ? "" : ": " + said);
  return {};
}

}  // namespace

int envelope(const EnvelopeOptions& o, std::FILE* out) {
  std::vector<EnvelopeReport> reports;
  bool failed = false;
  for (const std::string& prefab : o.files) {
    const std::string figures = o.figures.empty() ? defaultFiguresFile(prefab) : o.figures;
    std::vector<EnvelopePlan> plans;
    EnvelopePlan plan;
    std::string error = loadEnvelopePlans(figures, plans);
    if (error.empty()) error = findPlan(plans, prefab, plan);
    plan.fixedStep = o.fixedStep;
    EnvelopeReport report;
    if (error.empty()) error = runEnvelope(prefab, plan, report);
    if (!error.empty()) {
      std::fprintf(stderr, "windhop-lab: %s\n", error.c_str());
      return 1;
    }
    printEnvelope(report, out);
    fmt::print(out, "\n");
    failed = failed || !report.allPass();
    const std::string stem = slug(std::filesystem::path(prefab).stem().string());
    for (const std::string& dir : {o.plots, o.csv}) {
      if (dir.empty()) continue;
      std::error_code ec;
      std::filesystem::create_directories(dir, ec);
      if (ec) {
        std::fprintf(stderr, "windhop-lab: %s: cannot be created: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
      }
    }
    for (const EnvelopeFlight& f : report.flights) {
      if (!o.csv.empty()) {
        const std::string path = o.csv + "/" + stem + "_" + f.test + ".csv";
        if (!writeFile(path, flightCsv(f, stepsIn(kReferenceInterval, report.plan.fixedStep)))) {
          std::fprintf(stderr, "windhop-lab: %s: cannot be written\n", path.c_str());
          return 1;
        }
      }
      if (!o.plots.empty()) {
        if (std::string e = plot(o.plots, stem + "_" + f.test, f, report.plan.name + ": " + f.test, report.plan.fixedStep); !e.empty()) {
          std::fprintf(stderr, "windhop-lab: %s\n", e.c_str());
          return 1;
        }
      }
    }
    reports.push_back(std::move(report));
  }
  if (!o.markdown.empty() && !writeFile(o.markdown, envelopeMarkdown(reports))) {
    std::fprintf(stderr, "windhop-lab: %s: cannot be written\n", o.markdown.c_str());
    return 1;
  }
  return failed ? 2 : 0;
}

}  // namespace wh::lab
