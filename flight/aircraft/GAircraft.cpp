#include "flight/aircraft/GAircraft.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "flight/pivots/GPivot.h"
#include "flight/aircraft/InheritedField.h"
#include "flight/pivots/LabeledSurfacePivotDesc.h"
#include "flight/drives/GDrive.h"
#include "flight/trails/GTrail.h"
#include "flight/wind/GWindBasic.h"

#include <fmt/format.h>

#include <cfloat>
#include <charconv>
#include <cmath>

namespace wh {

GAircraft::GAircraft() : logSink_([this](std::string_view line) { return log(line); }) {}
GAircraft::~GAircraft() { onDestroy(); }

GAircraft* GAircraft::singleton() {
  const FlightSystem* f = FlightSystem::find();
  return f ? f->singleton : nullptr;
}

const TagReader::LogSink& GAircraft::singletonLog() {
  static const TagReader::LogSink none;
  const GAircraft* s = singleton();
  return s ? s->logSink_ : none;
}

FlightSystem& GAircraft::flight() const {
  if (flight_) return *flight_;
  Engine* e = engine();
  return e ? FlightSystem::of(*e) : FlightSystem::current();
}

double GAircraft::realTime() const {
  const Engine* e = engine() ? engine() : Engine::current();
  return e ? e->time().realtimeSinceStartup : 0.0;
}

namespace {
/// "key:value" of the first tag segment of `name` whose value is a number that
/// is not finite or does not fit a float (1e39, nan, inf; the words only
/// outside ids); empty when none is.
std::string_view unfitNumberTag(std::string_view name) {
  while (!name.empty()) {
    const std::size_t cut = name.find('_');
    const std::string_view segment = name.substr(0, cut);
    name = cut == std::string_view::npos ? std::string_view() : name.substr(cut + 1);
    const std::size_t colon = segment.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view value = segment.substr(colon + 1);
    if (!value.empty() && value.front() == '+') value.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (value.empty() || end != value.data() + value.size()) continue;  // not a number: a text tag
    // Ids are free text ("id:inf" names a surface); every other text key takes words that are no numbers.
    const std::string_view key = segment.substr(0, colon);
    const bool textKey = key.size() >= 2 && (key[key.size() - 2] | 0x20) == 'i' && (key.back() | 0x20) == 'd';
    const bool digits = value.find_first_of("0123456789") != std::string_view::npos;
    if (textKey && !digits) continue;
    if (ec == std::errc::result_out_of_range || !std::isfinite(v) || std::fabs(v) > static_cast<double>(FLT_MAX))
      return segment;
  }
  return {};
}

float fixedStepLength(const Component& c) {
  const Engine* e = c.engine() ? c.engine() : Engine::current();
  return e ? e->time().fixedDeltaTime : 0.02f;
}
}  // namespace

// --- set-up ---------------------------------------------------------------------

void GAircraft::start() { setUp(); }

void GAircraft::Restart() { setUp(); }

void GAircraft::setUp() {
  initializeLineRenderersHold = initializeLineRenderers;
  if (Engine* e = engine()) {
    flight_ = &FlightSystem::of(*e);
    watchDestruction();
  }
  Node* root = node();
  rigidbody_ = root ? root->getComponent<Rigidbody>() : nullptr;
  refusal_.clear();
  halted_ = false;
  if (!rigidbody_) {
    Log::error("GAircraft needs to be attached to a RigidBody!");
    return;
  }
  refusal_ = checkSetUp();
  if (!refusal_.empty()) {
    // Flown as it stands, such a body reaches thousands of km/s within seconds.
    Log::error(refusal_);
    rigidbody_->isKinematic = true;
    rigidbody_ = nullptr;
    surfaces_count = labeled_surfaces_count = surfacepivots_count = labeled_surfacepivots_count = 0;
    labeled_surfacemisc_count = surfacedrives_count = labeled_surfacedrives_count = 0;
    surfacetrails_count = labeled_surfacetrails_count = 0;
    return;
  }
  if (FlightSystem& shared = flight(); !shared.singleton) shared.singleton = this;

  nitroSound_ = nullptr;
  if (engine())
    if (Node* n = flight().findNode(inputThrottleNitroSoundNodeName)) nitroSound_ = n->getComponent<AudioSource>();

  tmp_lineRenderer_material = kAdditiveParticleShader;
  center = rigidbody_->centerOfMass();
  speed_lastPosition = root->position();

  body_min_x = body_min_y = body_min_z = 1000000000.0f;
  body_max_x = body_max_y = body_max_z = -1000000000.0f;

  log("GAircraft: looking for the airplane parts...");
  FindNodes(root, 0);
  SortCameras();

  if (surfaces_count + labeled_surfaces_count == 0)
    body_min_x = body_max_x = body_min_y = body_max_y = body_min_z = body_max_z = 0.0f;
  if (body_max_x - body_min_x < 0.0001f) body_max_x = body_min_x + 0.0001f;
  if (body_max_y - body_min_y < 0.0001f) body_max_y = body_min_y + 0.0001f;
  if (body_max_z - body_min_z < 0.0001f) body_max_z = body_min_z + 0.0001f;
  body_center = Vec3((body_min_x + body_max_x) * 0.5f, (body_min_y + body_max_y) * 0.5f,
                     (body_min_z + body_max_z) * 0.5f);
  body_radius = std::max({(body_max_x - body_min_x) * 0.5f, (body_max_y - body_min_y) * 0.5f,
                          (body_max_z - body_min_z) * 0.5f, 0.0f});

  FindNodes2ndPass(root, 0);

  log("GAircraft: found " + std::to_string(surfaces_count + labeled_surfaces_count) + " surfaces, " +
      std::to_string(surfacepivots_count + labeled_surfacepivots_count) + " pivots and " +
      std::to_string(surfacedrives_count + labeled_surfacedrives_count) + " drives.");

  if (kineticsInertiaTensor == Vec3(0)) {
    kineticsInertiaTensor = rigidbody_->inertiaTensor();
    kineticsInertiaTensor_original = kineticsInertiaTensor;
    kineticsInertiaTensor_lastValue = kineticsInertiaTensor;
  }
}

std::string GAircraft::checkSetUp() const {
  const Node& root = *node();
  const float mass = rigidbody_->mass;
  if (!std::isfinite(mass) || mass <= 0.0f)
    return fmt::format("GAircraft \"{}\": Rigidbody \"mass\" is {:g} kg; expected a finite mass above 0", root.name(),
                       mass);
  const Vec3& t = kineticsInertiaTensor;
  if (t != Vec3(0) && !(isFinite(t) && t.x > 0.0f && t.y > 0.0f && t.z > 0.0f))
    return fmt::format("GAircraft \"{}\": \"kineticsInertiaTensor\" is ({:g}, {:g}, {:g}) kg m2; expected three finite "
                       "moments above 0 (or all three 0 for the body's own)",
                       root.name(), t.x, t.y, t.z);
  std::string error;
  auto visit = [&](auto& self, const Node& n) -> void {
    if (const std::string_view tag = unfitNumberTag(n.name()); !tag.empty()) {
      error = fmt::format("GAircraft: node \"{}\": tag \"{}\" is not a finite number that fits a float (largest {:g})",
                          n.name(), tag, static_cast<double>(FLT_MAX));
      return;
    }
    for (int i = 0; i < n.childCount() && error.empty(); ++i) self(self, *n.child(i));
  };
  visit(visit, root);
  return error;
}

bool GAircraft::guardBounds() {
  // A kinematic body goes where its node is put; its velocity is that move over one step, no runaway.
  if (rigidbody_->isKinematic) return true;
  Node& root = *node();
  const Vec3 p = root.position();
  const Vec3 v = rigidbody_->velocity();
  const float k = globalSimulationScale;
  const float speedNow = magnitude(v) / k;
  const float heightNow = std::fabs(p.y) / k;
  if (isFinite(p) && isFinite(v) && isFinite(rigidbody_->angularVelocity()) && speedNow <= kMaxSpeed &&
      heightNow <= kMaxHeight)
    return true;
  const Engine* e = engine() ? engine() : Engine::current();
  const double t = e ? e->time().fixedTime : 0.0;
  std::string what;
  if (!isFinite(p) || !isFinite(v) || !std::isfinite(speedNow))
    what = "its position or velocity is not finite";
  else if (speedNow > kMaxSpeed)
    what = fmt::format("speed {:.0f} m/s, past the bound of {:g} m/s", speedNow, kMaxSpeed);
  else
    what = fmt::format("height {:.0f} m, past the bound of {:g} m", p.y / k, kMaxHeight);
  Log::error(fmt::format("GAircraft \"{}\": at t = {:.2f} s {}; put at rest", root.name(), t, what));
  halted_ = true;
  rigidbody_->setVelocity(Vec3(0));
  rigidbody_->setAngularVelocity(Vec3(0));
  rigidbody_->isKinematic = true;
  if (!isFinite(p)) root.setPosition(isFinite(speed_lastPosition) ? speed_lastPosition : Vec3(0));
  return false;
}

void GAircraft::onDestroy() {
  // Also run from the destructor: a node torn down without onDestroy must not
  // leave a dangling singleton or a listener. The flight values and the
  // events outlive every node of their engine.
  if (flight_ && flight_->singleton == this) {
    // Later aircraft never take the place; without this the readers would log through a dead one.
    flight_->singleton = nullptr;
  }
  if (watchedEngine_) {
    watchedEngine_->onNodeDestroying.remove(nodeWatch_);
    watchedEngine_->onComponentDestroying.remove(componentWatch_);
    watchedEngine_ = nullptr;
  }
}

// --- the fixed step and the frame ----------------------------------------------

void GAircraft::fixedUpdate() {
  // Before the pause check: ending a pause must not release a halted body.
  if (halted_) return;
  if (checkPausedStatus()) {
    if (nitroSound_) nitroSound_->volume = 0.0f;
    return;
  }
  if (nitroSound_) nitroSound_->volume = kThrottle_ntr_multiplier - 1.0f;

  bool& teleport = flight().GAircraftDropPointVelocity;
  if (simulationFirstFrames > 0) {
    --simulationFirstFrames;
    teleport = true;
  } else {
    simulationFirstFrames_complete = true;
  }
  if (!rigidbody_ || !guardBounds()) return;

  if (teleport) {
    rigidbodyVelocity = Vec3(0);
    rigidbodyVelocity_lastValue = Vec3(0);
  } else {
    rigidbodyVelocity = rigidbody_->velocity();
  }
  simulationForcesActive = simulationFirstFrames_complete && !(isCrashed && crashType == TCrashType::helicopter);

  ProcessInertia();
  ProcessInput();
  ProcessDrives();
  ProcessLiftnDrag();
  ProcessPivots();
  ProcessTrails();
  ProcessCrash();

  // After a teleport step the next one compares against the body's real
  // velocity: remembering the zero would read a placement with speed as a
  // sudden velocity change and flag a crash one step later.
  // The flag stays raised for the aircraft still to step; the flight system
  // lowers it when the step ends.
  rigidbodyVelocity_lastValue = teleport ? rigidbody_->velocity() : rigidbodyVelocity;
  if (teleport) flight().teleportSeen();
}

void GAircraft::update() {
  if (!halted_) checkPausedStatus();
}

bool GAircraft::checkPausedStatus() {
  const FlightSystem& shared = flight();
  const bool physicsPaused = shared.isPhysicsPaused;
  const bool simulationPaused = shared.isSimulationPaused;
  if (!wasPaused) {
    if (physicsPaused && rigidbody_) {
      rigidbody_->isKinematic = true;
      wasPaused = true;
      ignoreCrashUntil = realTime();
      return true;
    }
  } else {
    if (!physicsPaused && rigidbody_) {
      rigidbody_->isKinematic = false;
      wasPaused = false;
      // The frozen body has lost its velocity: the release step's velocity
      // change is the pause's doing, not a crash.
      ignoreCrashUntil = realTime();
    } else {
      return true;
    }
  }
  if (simulationPaused || physicsPaused) ignoreCrashUntil = realTime();
  return simulationPaused;
}

// --- stages of this file ---------------------------------------------------------

void GAircraft::ProcessInertia() {
  const float dx = body_max_x - body_min_x;
  const float dy = body_max_y - body_min_y;
  const float dz = body_max_z - body_min_z;
  const float dx2 = dx * dx, dy2 = dy * dy, dz2 = dz * dz;
  const Vec3& m = kineticsMassRedistribution;
  const Vec3& s = kineticsInertiaTensorScale;
  auto applied = [&](const Vec3& t) {
    return Vec3(s.x * t.x * (m.y * m.y * dy2 + m.z * m.z * dz2) / (dy2 + dz2),
                s.y * t.y * (m.z * m.z * dz2 + m.x * m.x * dx2) / (dz2 + dx2),
                s.z * t.z * (m.y * m.y * dy2 + m.x * m.x * dx2) / (dy2 + dx2));
  };
  if (kineticsInertiaTensor != kineticsInertiaTensor_lastValue) {
    // A changed setting is imposed as it stands, in every step, and never folded back.
    rigidbody_->setInertiaTensor(applied(kineticsInertiaTensor));
  } else {
    const Vec3 t = applied(kineticsInertiaTensor_original);
    rigidbody_->setInertiaTensor(t);
    kineticsInertiaTensor = t;
    kineticsInertiaTensor_lastValue = t;
  }
}

void GAircraft::ProcessGaugesAndSpeed() {
  Node* root = node();
  const float dt = fixedStepLength(*this);
  const float k = globalSimulationScale;
  const Vec3 position = root->position();
  const float altitude = position.y + height;

  if (gaugesAltimeterGenerate) gaugesAltimeter_output = altitude / k;
  if (gaugesVarioGenerate) gaugesVario_output = (altitude - gaugesVario_lastValue) / dt / k;
  gaugesVario_lastValue = altitude;
  if (gaugesRpmGenerate) gaugesRpm_output = (gaugesShaft_output - gaugesRpm_lastValue) / 360.0f / dt * 60.0f * 0.25f;
  gaugesRpm_lastValue = gaugesShaft_output;

  speed = speed * (1.0f - speed_filter) + distance(speed_lastPosition, position) / dt * speed_filter;
  speed_lastPosition = position;

  if (gaugesAirspeedGenerate) {
    neg_windspeed = -GWindBasic::windAt(flight(), position) - vibrationGet();
    gaugesAirspeed_output = (magnitude(rigidbodyVelocity) + magnitude(neg_windspeed)) / k;
  }
  if (gaugesHeadingGenerate) {
    const Vec3 f = root->forward();
    // Straight up or down the ratio is undefined; the limits of the arctangent stand in.
    if (f.z != 0.0f)
      gaugesHeading_output = std::atan(f.x / f.z) * kRad2Deg;
    else
      gaugesHeading_output = f.x > 0.0f ? 90.0f : (f.x < 0.0f ? -90.0f : 0.0f);
  }
  if (gaugesGsGenerate) {
    const Vec3 dv = rigidbodyVelocity - gaugesGs_lastValue;
    gaugesGs_output = dot(dv, root->up()) / k;
    gaugesHGs_output = dot(dv, root->right()) / k;
  }
  gaugesGs_lastValue = rigidbodyVelocity;
}

void GAircraft::ProcessCrash() {
  if (crashType == TCrashType::none || realTime() <= ignoreCrashUntil) return;
  const float a = magnitude(rigidbodyVelocity - rigidbodyVelocity_lastValue);
  const Engine* e = engine() ? engine() : Engine::current();
  const float clock = e ? static_cast<float>(e->time().fixedTime) : 0.0f;
  if (!isCrashed) {
    crashAcceleration1HoldTime_count += clock;
    crashAcceleration2HoldTime_count += clock;
  } else {
    crashAcceleration1HoldTime_count = 0.0f;
    crashAcceleration2HoldTime_count = 0.0f;
  }
  if (a <= crashAcceleration1Threshold)
    crashAcceleration1HoldTime_count = 0.0f;
  else if (crashAcceleration1HoldTime_count > crashAcceleration1HoldTime)
    isCrashed = true;
  if (a <= crashAcceleration2Threshold)
    crashAcceleration2HoldTime_count = 0.0f;
  else if (crashAcceleration2HoldTime_count > crashAcceleration2HoldTime)
    isCrashed = true;
  // Upside down and at rest: lying on its back. The speed condition keeps
  // inverted flight, whose velocity barely changes from one step to the next
  // (less so the shorter the step), from counting as a crash.
  constexpr float kRestingSpeed = 1.0f;  // world units/s
  if (a < crashAccelerationFlippedThreshold && node()->up().y < 0.0f && magnitude(rigidbodyVelocity) < kRestingSpeed)
    isCrashed = true;
}

// --- operations for other components ---------------------------------------------

bool GAircraft::placeAt(const Vec3& position, const Vec3& eulerAngles, bool applySpeed, float newSpeed,
                        bool applyThrottle, float startThrottle) {
  Node* root = node();
  if (!root) return true;
  root->setPosition(position);
  flight().raiseTeleport();
  root->setRotation(euler(eulerAngles));
  Rigidbody* rb = rigidbody_ ? rigidbody_ : root->getComponent<Rigidbody>();
  if (halted_ && rigidbody_) {
    // Placed again: the guard's rest ends here.
    halted_ = false;
    rigidbody_->isKinematic = false;
  }
  if (applySpeed && rb) {
    if (rb->isKinematic) rb->isKinematic = false;
    rb->setVelocity(root->forward() * newSpeed);
    rb->setAngularVelocity(Vec3(0));
  }
  if (applyThrottle) {
    inputThrottle_internal2 = startThrottle;
    inputThrottle_internal = startThrottle;
    SetDrives(startThrottle);
  }
  return true;
}

bool GAircraft::placeAt(const Vec3& position, const Vec3& eulerAngles, bool applySpeed, float newSpeed) {
  return placeAt(position, eulerAngles, applySpeed, newSpeed, false, 0.0f);
}
bool GAircraft::placeAt(const Vec3& position, const Vec3& eulerAngles, bool applySpeed, float newSpeed,
                        bool applyThrottle) {
  return placeAt(position, eulerAngles, applySpeed, newSpeed, applyThrottle, 0.0f);
}
bool GAircraft::placeAt(const Vec3& position, const Vec3& eulerAngles, bool applySpeed, bool applyThrottle,
                        float startThrottle) {
  return placeAt(position, eulerAngles, applySpeed, 0.0f, applyThrottle, startThrottle);
}
bool GAircraft::placeAt(const Vec3& position, const Vec3& eulerAngles, float newSpeed, float startThrottle) {
  const bool throttleInRange = startThrottle >= 0.0f && startThrottle <= 1.0f;
  return placeAt(position, eulerAngles, std::fabs(newSpeed) > 0.01f, newSpeed, throttleInRange,
                 throttleInRange ? startThrottle : 0.0f);
}
bool GAircraft::placeAt(const Vec3& position, const Vec3& eulerAngles, float newSpeed) {
  return placeAt(position, eulerAngles, std::fabs(newSpeed) > 0.01f, newSpeed, false, 0.0f);
}
bool GAircraft::placeAt(const Vec3& position, const Vec3& eulerAngles) {
  return placeAt(position, eulerAngles, false, 0.0f, false, 0.0f);
}
bool GAircraft::placeAt(const Node& r, bool applySpeed, float newSpeed, bool applyThrottle, float startThrottle) {
  return placeAt(r.position(), r.eulerAngles(), applySpeed, newSpeed, applyThrottle, startThrottle);
}
bool GAircraft::placeAt(const Node& r, bool applySpeed, float newSpeed) {
  return placeAt(r.position(), r.eulerAngles(), applySpeed, newSpeed);
}
bool GAircraft::placeAt(const Node& r, bool applySpeed, float newSpeed, bool applyThrottle) {
  return placeAt(r.position(), r.eulerAngles(), applySpeed, newSpeed, applyThrottle);
}
bool GAircraft::placeAt(const Node& r, bool applySpeed, bool applyThrottle, float startThrottle) {
  return placeAt(r.position(), r.eulerAngles(), applySpeed, applyThrottle, startThrottle);
}
bool GAircraft::placeAt(const Node& r, float newSpeed, float startThrottle) {
  return placeAt(r.position(), r.eulerAngles(), newSpeed, startThrottle);
}
bool GAircraft::placeAt(const Node& r, float newSpeed) { return placeAt(r.position(), r.eulerAngles(), newSpeed); }
bool GAircraft::placeAt(const Node& r) { return placeAt(r.position(), r.eulerAngles()); }

void GAircraft::ignore_check_simulation_broken() { ignoreCrashUntil = realTime() + 1.0; }

bool GAircraft::log(std::string_view text) {
  if (!globalDebugNodes) return false;
  Log::info(text);
  return true;
}

GAircraft* GAircraft::findGAircraft(const Node* node, int maxDepth) {
  for (const Node* n = node; n; n = n->parent(), --maxDepth) {
    if (GAircraft* a = n->getComponent<GAircraft>()) return a;
    if (maxDepth <= 0) break;
  }
  return nullptr;
}

void GAircraft::SetDrives(float engine_throttle) {
  kThrottle_ntr_multiplier = 1.0f;
  kThrottle_ntr_time = 0.0f;
  auto reset = [engine_throttle](GDriveSettings& d) {
    d.drive_shaft = 0.0f;
    d.drive_rpm = d.throttleRpmConversionRatio * engine_throttle;
  };
  for (int i = 0; i < surfacedrives_count; ++i) reset(*surfacedrives[static_cast<std::size_t>(i)]);
  for (int i = 0; i < labeled_surfacedrives_count; ++i) reset(*labeled_surfacedrives[static_cast<std::size_t>(i)]);
}

Vec3 GAircraft::vibrationGet() { return GAircraftShake::vibrationGet(realTime(), fixedStepLength(*this)); }

float GAircraft::vibration(int id) { return vibration(id, fixedStepLength(*this)); }

float GAircraft::vibration(int id, float deltaTime) {
  return GAircraftVibrators::vibration(id, deltaTime, realTime());
}

bool GAircraft::ReplaceBoolIgnoreCase(std::string_view name, std::string_view key, bool defaultValue) {
  return TagReader::ReplaceBoolIgnoreCase(name, key, defaultValue, logSink_);
}

// --- registration ------------------------------------------------------------------

namespace {
template <typename Builder>
void registerSettings(Builder& t) {
  using A = GAircraft;
  t.field("globalRenderPhysicSurfaces", &A::globalRenderPhysicSurfaces);
  t.field("globalRenderForceVectors", &A::globalRenderForceVectors);
  t.field("globalApplyForceVectors", &A::globalApplyForceVectors);
  t.field("height", &A::height);
  t.field("globalSimulationScale", &A::globalSimulationScale);
  t.field("globalDragMultiplier", &A::globalDragMultiplier);
  t.field("globalLiftMultiplier", &A::globalLiftMultiplier);
  t.field("globalDefaultBehaviour", &A::globalDefaultBehaviour);
  t.field("globalAnalysisLaminarEnabled", &A::globalAnalysisLaminarEnabled);
  t.field("globalAnalysisLaminarStallMultiplier", &A::globalAnalysisLaminarStallMultiplier);
  t.field("globalAnalysisLaminarStallExponent", &A::globalAnalysisLaminarStallExponent);
  t.field("globalShapeDefaultSurface", &A::globalShapeDefaultSurface);
  t.field("globalShapeDefaultSurfaceParameter", &A::globalShapeDefaultSurfaceParameter);
  t.field("globalDefaultLaminarLimitAngle", &A::globalDefaultLaminarLimitAngle);
  t.field("globalDefaultTurbulentLimitAngle", &A::globalDefaultTurbulentLimitAngle);
  t.field("globalDefaultStallLimitAngle", &A::globalDefaultStallLimitAngle);
  t.field("globalDebugNodes", &A::globalDebugNodes);
  t.field("globalDebugMore", &A::globalDebugMore);
  t.field("initializeLineRenderers", &A::initializeLineRenderers);
  t.field("simulationFirstFrames", &A::simulationFirstFrames);
  t.field("kineticsSurfaceMethod", &A::kineticsSurfaceMethod);
  t.field("kineticsSurfaceDeltaFilter", &A::kineticsSurfaceDeltaFilter);
  t.field("kineticsInertiaTensor", &A::kineticsInertiaTensor);
  t.field("kineticsInertiaTensorScale", &A::kineticsInertiaTensorScale);
  t.field("kineticsMassRedistribution", &A::kineticsMassRedistribution);
  t.field("kineticsPropwashLimit", &A::kineticsPropwashLimit);
  t.field("kineticsPropwashMultiplier", &A::kineticsPropwashMultiplier);
  t.field("kineticsFiltersEnabled", &A::kineticsFiltersEnabled);
  t.field("kineticsDragFilter", &A::kineticsDragFilter);
  t.field("kineticsLiftFilter", &A::kineticsLiftFilter);
  t.field("kineticsDragForceByMassUnitLimit", &A::kineticsDragForceByMassUnitLimit);
  t.field("kineticsLiftForceByMassUnitLimit", &A::kineticsLiftForceByMassUnitLimit);
  t.field("kineticsGroundEffect", &A::kineticsGroundEffect);
  t.field("kineticsGroundEffectLayermask", &A::kineticsGroundEffectLayermask);
  t.field("kineticsGroundEffectProbeMinDistance", &A::kineticsGroundEffectProbeMinDistance);
  t.field("kineticsGroundEffectProbeMaxDistance", &A::kineticsGroundEffectProbeMaxDistance);
  t.field("kineticsGroundEffectMaxValue", &A::kineticsGroundEffectMaxValue);
  t.field("kineticsGroundEffectCoeficient", &A::kineticsGroundEffectCoeficient);
  t.field("kineticsGroundEffectCoeficientDistance", &A::kineticsGroundEffectCoeficientDistance);
  t.field("crashType", &A::crashType);
  t.field("crashAccelerationFlippedThreshold", &A::crashAccelerationFlippedThreshold);
  t.field("crashAcceleration1Threshold", &A::crashAcceleration1Threshold);
  t.field("crashAcceleration1HoldTime", &A::crashAcceleration1HoldTime);
  t.field("crashAcceleration2Threshold", &A::crashAcceleration2Threshold);
  t.field("crashAcceleration2HoldTime", &A::crashAcceleration2HoldTime);
  t.field("ignoreCrashUntil", &A::ignoreCrashUntil);
  t.field("isCrashed", &A::isCrashed);
  t.field("gaugesAltimeterGenerate", &A::gaugesAltimeterGenerate);
  t.field("gaugesVarioGenerate", &A::gaugesVarioGenerate);
  t.field("gaugesRpmGenerate", &A::gaugesRpmGenerate);
  t.field("gaugesAirspeedGenerate", &A::gaugesAirspeedGenerate);
  t.field("gaugesHeadingGenerate", &A::gaugesHeadingGenerate);
  t.field("gaugesGsGenerate", &A::gaugesGsGenerate);

  using S = GAircraftShake;
  inheritedField(t, "vibrationDirection", &S::vibrationDirection);
  inheritedField(t, "vibrationAmplitudePeak", &S::vibrationAmplitudePeak);
  inheritedField(t, "vibrationAmplitude", &S::vibrationAmplitude);
  inheritedField(t, "vibrationDuration", &S::vibrationDuration);
  inheritedField(t, "vibrationTime", &S::vibrationTime);
  inheritedField(t, "vibrationFrequency", &S::vibrationFrequency);
  using V = GAircraftVibrators;
  inheritedField(t, "vibratorCount", &V::vibratorCount);
  inheritedField(t, "vibratorDefault_subvibratorCount", &V::vibratorDefault_subvibratorCount);
  inheritedField(t, "vibrator0_subvibratorCount", &V::vibrator0_subvibratorCount);
  inheritedField(t, "vibrator1_subvibratorCount", &V::vibrator1_subvibratorCount);
  inheritedField(t, "vibrator2_subvibratorCount", &V::vibrator2_subvibratorCount);
  inheritedField(t, "vibrator3_subvibratorCount", &V::vibrator3_subvibratorCount);
}

// The channels' settings and values (GAircraftInput).
template <typename Builder>
void registerInput(Builder& t) {
  using I = GAircraftInput;
#define WH_INPUT_FIELD(name) inheritedField(t, #name, &I::name)
#define WH_INPUT_CHANNEL(ch)                    \
  WH_INPUT_FIELD(input##ch##Source);            \
  WH_INPUT_FIELD(input##ch##SourceExpK);        \
  WH_INPUT_FIELD(input##ch##SourceAxisName);    \
  WH_INPUT_FIELD(input##ch##KeySmoothFilter);   \
  WH_INPUT_FIELD(input##ch##GlobalSmoothFilter); \
  WH_INPUT_FIELD(input##ch##_internal);         \
  WH_INPUT_FIELD(input##ch##_output)
#define WH_INPUT_STICK(ch)                              \
  WH_INPUT_CHANNEL(ch);                                 \
  WH_INPUT_FIELD(input##ch##KeyForIncrement);           \
  WH_INPUT_FIELD(input##ch##KeyForDecrement);           \
  WH_INPUT_FIELD(input##ch##Trim);                      \
  WH_INPUT_FIELD(input##ch##SensivityCoefficientSpeed)
#define WH_INPUT_TOGGLE(ch)               \
  WH_INPUT_CHANNEL(ch);                   \
  WH_INPUT_FIELD(input##ch##KeyForToggle); \
  WH_INPUT_FIELD(input##ch##_internal_enabled)
  WH_INPUT_STICK(Elevator);
  WH_INPUT_STICK(Ailerons);
  WH_INPUT_STICK(Rudder);
  WH_INPUT_CHANNEL(Throttle);
  WH_INPUT_FIELD(inputThrottleKeyForIncrement);
  WH_INPUT_FIELD(inputThrottleKeyForDecrement);
  WH_INPUT_FIELD(inputThrottle_internal2);
  WH_INPUT_FIELD(inputThrottleIncrementDecrementStep);
  WH_INPUT_FIELD(inputThrottleKeyFor0p);
  WH_INPUT_FIELD(inputThrottleKeyFor10p);
  WH_INPUT_FIELD(inputThrottleKeyFor20p);
  WH_INPUT_FIELD(inputThrottleKeyFor30p);
  WH_INPUT_FIELD(inputThrottleKeyFor40p);
  WH_INPUT_FIELD(inputThrottleKeyFor50p);
  WH_INPUT_FIELD(inputThrottleKeyFor60p);
  WH_INPUT_FIELD(inputThrottleKeyFor70p);
  WH_INPUT_FIELD(inputThrottleKeyFor80p);
  WH_INPUT_FIELD(inputThrottleKeyFor90p);
  WH_INPUT_FIELD(inputThrottleKeyFor100p);
  WH_INPUT_FIELD(inputThrottleKeyForEngineToggle);
  WH_INPUT_FIELD(inputThrottleAfterburnerSource);
  WH_INPUT_FIELD(inputThrottleAfterburnerSourceAxisName);
  WH_INPUT_FIELD(inputThrottleKeyForAfterburner);
  WH_INPUT_FIELD(inputThrottleAfterburnerMultiplier);
  WH_INPUT_FIELD(inputThrottleReverseSource);
  WH_INPUT_FIELD(inputThrottleReverseSourceAxisName);
  WH_INPUT_FIELD(inputThrottleKeyForReverse);
  WH_INPUT_FIELD(inputThrottleReverseMultiplier);
  WH_INPUT_FIELD(inputThrottleNitroSource);
  WH_INPUT_FIELD(inputThrottleNitroSourceAxisName);
  WH_INPUT_FIELD(inputThrottleKeyForNitro);
  WH_INPUT_FIELD(inputThrottleNitroMultiplier);
  WH_INPUT_FIELD(inputThrottleNitroTime);
  WH_INPUT_FIELD(inputThrottleNitroFilter);
  WH_INPUT_FIELD(inputThrottleNitroInitialCount);
  WH_INPUT_FIELD(inputThrottleNitroCount);
  WH_INPUT_FIELD(inputThrottleNitroSoundNodeName);
  WH_INPUT_FIELD(kThrottle_aft);
  WH_INPUT_FIELD(kThrottle_rev);
  WH_INPUT_FIELD(kThrottle_ntr);
  WH_INPUT_FIELD(kThrottle_ntr_multiplier);
  WH_INPUT_FIELD(kThrottle_ntr_time);
  WH_INPUT_TOGGLE(Gears);
  WH_INPUT_TOGGLE(Flaps);
  WH_INPUT_CHANNEL(Brakes);
  WH_INPUT_FIELD(inputBrakesKeyForIncrement);
  WH_INPUT_FIELD(inputBrakes_internal_enabled);
  WH_INPUT_TOGGLE(Trails);
  WH_INPUT_FIELD(inputTrimKey);
  WH_INPUT_FIELD(inputForcesOffKey);
  WH_INPUT_FIELD(inputTrimStep);
  WH_INPUT_FIELD(inputTrimMin);
  WH_INPUT_FIELD(inputTrimMax);
  WH_INPUT_FIELD(inputSensivity);
  WH_INPUT_FIELD(inputSensivityStep);
  WH_INPUT_FIELD(inputSensivityMin);
  WH_INPUT_FIELD(inputSensivityMax);
  WH_INPUT_FIELD(inputSensivityKeyForIncrement);
  WH_INPUT_FIELD(inputSensivityKeyForDecrement);
  WH_INPUT_FIELD(inputSensivityCoefficientSpeed);
  WH_INPUT_FIELD(inputSensivityCoefficientSpeedLimit);
#undef WH_INPUT_TOGGLE
#undef WH_INPUT_STICK
#undef WH_INPUT_CHANNEL
#undef WH_INPUT_FIELD
}
}  // namespace

WH_REGISTER_COMPONENT(GAircraft, [](auto& t) {
  registerSettings(t);
  registerInput(t);
  t.op("Restart", &GAircraft::Restart);
  t.op("ignore_check_simulation_broken", &GAircraft::ignore_check_simulation_broken);
});
WH_REGISTER_ALIAS("GSurfaceManager", "GAircraft")

}  // namespace wh
