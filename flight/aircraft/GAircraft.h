#pragma once
// GAircraft: the flight model of one aircraft. It sits on the aircraft's root
// node beside the Rigidbody; everything else about the aircraft (surfaces,
// pivots, drives, camera positions, trails, centre of mass) is found below
// that node at set-up, as marker components or as tags in node names
// (flight/tags/TAGS.md).
//
// Set-up (start, and Restart): scans the hierarchy into the element tables
// (two passes), measures the bounding box of the surface nodes and prepares
// the inertia model. Without a Rigidbody on its node it logs
// "GAircraft needs to be attached to a RigidBody!" and stays inert. A body
// it cannot fly (mass not finite and above 0, a set kineticsInertiaTensor
// with a moment that is not, a tag number that overflows a float or is
// nan/inf) is refused: one error naming the node and the key (refusal()),
// the body frozen (kinematic), the aircraft inert.
//
// Fixed step, in this order: pause check; first frames (the teleport flag is
// raised for `simulationFirstFrames` steps, no forces); the guard (a dynamic
// body past kMaxSpeed or kMaxHeight, or not finite, is reported once with the
// time and frozen until placeAt or a new set-up: halted()); inertia; control input
// (ProcessInput); drives (ProcessDrives); lift and drag (ProcessLiftnDrag);
// gauges, speed and pivots (ProcessPivots, which starts with
// ProcessGaugesAndSpeed); trails (ProcessTrails); crash check. Once per
// rendered frame only the pause check runs.
//
// Teleport flag `GAircraftDropPointVelocity` (shared): raised by placeAt
// and in the first frames, lowered when a fixed step that the aircraft
// completed with it raised ends (by the FlightSystem, after every aircraft
// has stepped, so all of them see it; a placement made during a step lasts
// through the next one as well). While raised, body and point velocities
// count as zero and remembered positions are reset, so a placement shows
// neither as speed nor as a crash. A placement of one aircraft therefore
// affects the next step of every aircraft.
//
// Pausing: `isPhysicsPaused` freezes the body (kinematic) and skips the steps;
// `isSimulationPaused` skips the steps while the body flies on. Both push
// `ignoreCrashUntil` to the current real time, so crash detection resumes
// only after the pause.
//
// Units: lengths in world units (metres × globalSimulationScale), speeds in
// world units/s, angles in degrees, times in seconds; "real time" is the
// engine's unscaled time since start.
//
// Shared values (singleton, the teleport flag, the pause flags,
// globalVolume) belong to the engine's FlightSystem and are shared by all
// aircraft of that engine without locks: one thread, the engine's main
// thread. The static accessors below answer for the current engine; the
// aircraft itself uses its own engine's.
//
// Element tables only refer to nodes and components that live in the
// aircraft's hierarchy. When one of them is destroyed (or a component of an
// entry on its own), its entries leave the tables before it is deleted,
// keeping the order of the others, so the next step flies with what is left.
// That happens in the engine's destruction at the end of a frame, never in
// the step.
//
// The fixed step allocates nothing: tables, records, line renderers and the
// force-line material are made at set-up, the vibrator records on first use.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "flight/aircraft/FlightSystem.h"
#include "flight/input/GAircraftInput.h"
#include "flight/vibration/GAircraftShake.h"
#include "flight/aircraft/GAircraftTypes.h"
#include "flight/vibration/GAircraftVibrators.h"
#include "flight/surfaces/GSurface.h"
#include "flight/surfaces/LabeledSurfaceDesc.h"
#include "flight/drives/LabeledSurfaceDriveDesc.h"
#include "flight/discovery/LabeledSurfaceMiscDesc.h"
#include "flight/trails/LabeledSurfaceTrailDesc.h"
#include "flight/tags/TagReader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

class AudioSource;
class GDrive;
class GPivot;
class GTrail;
class LineRenderer;
class Node;
class Rigidbody;
struct LabeledSurfacePivotDesc;

class GAircraft : public Component,
                  public GAircraftInput,
                  public GAircraftShake,
                  public GAircraftVibrators {
 public:
  using TAxisSource = GAircraftTypes::TAxisSource;
  using TSensivityChannel = GAircraftTypes::TSensivityChannel;
  using TSurfaceMethod = GAircraftTypes::TSurfaceMethod;
  using TGroundEffectType = GAircraftTypes::TGroundEffectType;
  using TCrashType = GAircraftTypes::TCrashType;
  using LabeledSurfaceDesc = wh::LabeledSurfaceDesc;
  using LabeledSurfacePivotDesc = wh::LabeledSurfacePivotDesc;
  using LabeledSurfaceMiscDesc = wh::LabeledSurfaceMiscDesc;
  using LabeledSurfaceDriveDesc = wh::LabeledSurfaceDriveDesc;
  using LabeledSurfaceTrailDesc = wh::LabeledSurfaceTrailDesc;

  // --- capacities of the element tables
  static constexpr int surfaces_maxcount = 100;
  static constexpr int labeled_surfaces_maxcount = 100;
  static constexpr int surfacepivots_maxcount = 100;
  static constexpr int labeled_surfacepivots_maxcount = 100;
  static constexpr int labeled_surfacemisc_maxcount = 100;
  static constexpr int surfacedrives_maxcount = 100;
  static constexpr int labeled_surfacedrives_maxcount = 100;
  static constexpr int surfacetrails_maxcount = 100;
  static constexpr int labeled_surfacetrails_maxcount = 100;
  static constexpr int surfacetrails_points = 300;  ///< samples per trail line
  static constexpr int surfacetrails_interval_maxcount = 3;  ///< steps per new trail sample

  // --- shared values of the current engine (FlightSystem.h), under their own names
  /// The first aircraft whose set-up found a rigid body; none without an engine.
  static GAircraft* singleton();
  // These need an engine (FlightSystem::current).
  static float& globalVolume() { return FlightSystem::current().globalVolume; }
  static bool& GAircraftDropPointVelocity() { return FlightSystem::current().GAircraftDropPointVelocity; }
  static bool& isSimulationPaused() { return FlightSystem::current().isSimulationPaused; }
  static bool& isPhysicsPaused() { return FlightSystem::current().isPhysicsPaused; }

  // --- general settings
  bool globalRenderPhysicSurfaces = true;  ///< false switches off the renderers of surface and labeled drive nodes
  bool globalRenderForceVectors = true;    ///< draw each element's lift and drag as coloured lines
  bool globalApplyForceVectors = true;     ///< apply the computed lift and drag to the body
  float height = 0.0f;  ///< m, altitude of the scene origin (altimeter, vario, air density); never written here
  float globalSimulationScale = 1.0f;  ///< world units per metre
  float globalDragMultiplier = 10.0f;  ///< factor on all drag
  float globalLiftMultiplier = 10.0f;  ///< factor on all lift
  /// Behaviour of faces whose behaviour is parent_behaviour.
  GSurface::TSurfaceBehaviourType globalDefaultBehaviour = GSurface::TSurfaceBehaviourType::default_behaviour;
  bool globalAnalysisLaminarEnabled = true;
  float globalAnalysisLaminarStallMultiplier = 1.0f;
  float globalAnalysisLaminarStallExponent = 1.65f;
  /// Shape of faces whose shape is parent_shape, and its parameter.
  GSurface::TSurfaceShapeType globalShapeDefaultSurface = GSurface::TSurfaceShapeType::plane;
  std::string globalShapeDefaultSurfaceParameter;
  float globalDefaultLaminarLimitAngle = 15.0f;    ///< degrees
  float globalDefaultTurbulentLimitAngle = 35.0f;  ///< degrees
  float globalDefaultStallLimitAngle = 33.0f;      ///< degrees
  bool globalDebugNodes = true;  ///< enables `log` (every discovery line)
  bool globalDebugMore = true;   ///< per-step lines of surfaces marked surfaceDebug
  /// Copied at set-up; while the copy is set, discovery gives every surface,
  /// drive and trail node a line renderer (and trails are collected at all).
  bool initializeLineRenderers = true;
  int simulationFirstFrames = 1;  ///< fixed steps at start with the teleport flag raised and no forces

  // --- kinetics
  TSurfaceMethod kineticsSurfaceMethod = TSurfaceMethod::deltaFilteredWithPropwash;
  float kineticsSurfaceDeltaFilter = 0.0f;  ///< weight of the new position in the filtered element positions
  Vec3 kineticsInertiaTensor{0};            ///< kg·m²; zero: take the body's own tensor at set-up
  Vec3 kineticsInertiaTensorScale{1, 1, 1};   ///< per-axis factor on the imposed tensor
  Vec3 kineticsMassRedistribution{1, 1, 1};   ///< per-axis weights moving mass along the box axes
  float kineticsPropwashLimit = 0.25f;
  float kineticsPropwashMultiplier = 1.05f;
  bool kineticsFiltersEnabled = true;
  float kineticsDragFilter = 1.0f;
  float kineticsLiftFilter = 1.0f;
  float kineticsDragForceByMassUnitLimit = 1000000.0f;
  float kineticsLiftForceByMassUnitLimit = 1000000.0f;
  TGroundEffectType kineticsGroundEffect = TGroundEffectType::none;
  /// Layers hit by the ground probe: all but 0, 1, 2 and 4.
  std::uint32_t kineticsGroundEffectLayermask = ~((1u << 0) | (1u << 1) | (1u << 2) | (1u << 4));
  float kineticsGroundEffectProbeMinDistance = 0.01f;  ///< world units below the centre of mass
  float kineticsGroundEffectProbeMaxDistance = 20.0f;
  float kineticsGroundEffectMaxValue = 10.0f;
  float kineticsGroundEffectCoeficient = 0.01f;
  float kineticsGroundEffectCoeficientDistance = 10.0f;

  // --- crash
  TCrashType crashType = TCrashType::airplane;
  float crashAccelerationFlippedThreshold = 0.02f;  ///< world units/s per step; below it upside down = crashed
  float crashAcceleration1Threshold = 9.5f;  ///< world units/s of velocity change within one step
  float crashAcceleration1HoldTime = 1.0f;   ///< s, compared with the hold counter
  float crashAcceleration2Threshold = 40.0f;
  float crashAcceleration2HoldTime = 0.1f;
  double ignoreCrashUntil = 0.0;  ///< s of real time before which no crash is detected
  bool isCrashed = false;         ///< the crash flag; also written by the game

  // --- public state
  float speed = 0.0f;  ///< world units/s, filtered speed over ground of the root node
  float stall = 0.0f;  ///< stalled share of the analysed faces, 0..1
  float stalled_surfaces = 0.0f;   ///< m², face statistics of the last step
  float laminar_surfaces = 0.0f;
  float analysis_surfaces = 0.0f;
  float total_surfaces = 0.0f;
  float distanceToGround = 1000000000.0f;  ///< world units below the centre of mass; 1e9 when nothing was hit
  float yPositionOfGround = 0.0f;          ///< world height of the last ground probe hit
  float body_min_x = 0, body_max_x = 0;    ///< bounding box of the surface nodes, root's local frame
  float body_min_y = 0, body_max_y = 0;
  float body_min_z = 0, body_max_z = 0;
  Vec3 body_center{0};     ///< centre of that box
  float body_radius = 0;   ///< largest half extent of the box
  float gaugesShaft_output = 0.0f;      ///< deg (360 a revolution), shaft angle of the drives; the rpm gauge reads its change
  float gaugesAltimeter_output = 0.0f;  ///< m
  float gaugesVario_output = 0.0f;      ///< m/s
  float gaugesRpm_output = 0.0f;        ///< rpm/4 of the shaft
  float gaugesAirspeed_output = 0.0f;   ///< m/s
  float gaugesHeading_output = 0.0f;    ///< degrees, −90..90 (arctan of forward x / z)
  float gaugesGs_output = 0.0f;         ///< m/s, velocity change along up over one step
  float gaugesHGs_output = 0.0f;        ///< m/s, velocity change along right over one step
  bool gaugesAltimeterGenerate = true;
  bool gaugesVarioGenerate = true;
  bool gaugesRpmGenerate = true;
  bool gaugesAirspeedGenerate = true;
  bool gaugesHeadingGenerate = true;
  bool gaugesGsGenerate = true;

  // --- element tables (entries 0 .. count−1, in discovery order)
  std::array<GSurface*, surfaces_maxcount> surfaces{};
  int surfaces_count = 0;
  std::array<LabeledSurfaceDesc*, labeled_surfaces_maxcount> labeled_surfaces{};
  int labeled_surfaces_count = 0;
  std::array<GPivot*, surfacepivots_maxcount> surfacepivots{};
  int surfacepivots_count = 0;
  std::array<LabeledSurfacePivotDesc*, labeled_surfacepivots_maxcount> labeled_surfacepivots{};
  int labeled_surfacepivots_count = 0;
  std::array<LabeledSurfaceMiscDesc*, labeled_surfacemisc_maxcount> labeled_surfacemisc{};
  int labeled_surfacemisc_count = 0;
  std::array<GDrive*, surfacedrives_maxcount> surfacedrives{};
  int surfacedrives_count = 0;
  std::array<LabeledSurfaceDriveDesc*, labeled_surfacedrives_maxcount> labeled_surfacedrives{};
  int labeled_surfacedrives_count = 0;
  std::array<GTrail*, surfacetrails_maxcount> surfacetrails{};
  int surfacetrails_count = 0;
  std::array<LabeledSurfaceTrailDesc*, labeled_surfacetrails_maxcount> labeled_surfacetrails{};
  int labeled_surfacetrails_count = 0;

  // --- working state shared by the stages
  Vec3 rigidbodyVelocity{0};            ///< world units/s, body velocity of this step (zero in teleport steps)
  Vec3 rigidbodyVelocity_lastValue{0};  ///< body velocity of the previous step
  bool simulationFirstFrames_complete = false;
  bool simulationForcesActive = false;  ///< forces may be applied in this step
  bool initializeLineRenderersHold = false;
  bool wasPaused = false;               ///< the paused state of the pause check
  float speed_filter = 0.05f;           ///< filter weight of `speed`
  Vec3 speed_lastPosition{0};           ///< world, remembered root position for `speed`
  Vec3 center{0};                       ///< centre of mass, root's local frame
  float gaugesVario_lastValue = 0.0f;   ///< previous y + height
  float gaugesRpm_lastValue = 0.0f;     ///< previous shaft
  Vec3 gaugesGs_lastValue{0};           ///< velocity remembered for the g gauges
  Vec3 kineticsInertiaTensor_original{0};   ///< set-up tensor of the inertia model
  Vec3 kineticsInertiaTensor_lastValue{0};  ///< last tensor applied
  float crashAcceleration1HoldTime_count = 0.0f;
  float crashAcceleration2HoldTime_count = 0.0f;
  /// Material (shader name) of the force lines, made at set-up.
  std::string tmp_lineRenderer_material;
  // Lift-and-drag working values read by other stages.
  Vec3 neg_windspeed{0};     ///< world units/s, apparent wind: −wind − shake
  float airdensity = 1.196f; ///< kg/m³ of the last step
  float kdrag = 0.0f;        ///< 0.5 × density × globalDragMultiplier
  float klift = 0.0f;        ///< 0.5 × density × globalLiftMultiplier
  float kineticsPropwash_internal = 0.0f;  ///< propeller wash of the last element computed
  float kineticsPropwashFactor_internal = 1.0f;  ///< its wash factor
  float max_magnitude = 1.0f;  ///< scale of the force lines
  /// Largest drag or lift magnitude of any element since set-up (never lowered).
  float max_magnitude_running = 0.0f;
  // Basic rotor (flight/drives/GBasicRotor.cpp): filtered control forces
  // shared by every rotor_basic drive of the aircraft, N before the air-density
  // factor; the filtered forward air speed (world units/s) and its fixed weight.
  float engine_force_common_filtered = 0.0f;
  float engine_force_pitch_filtered = 0.0f;
  float engine_force_roll_filtered = 0.0f;
  float engine_force_yaw_filtered = 0.0f;
  float engine_force_dumper_filtered = 0.0f;
  float overspeed_tmp_z_filtered = 0.0f;
  float overspeed_tmp_z_filter = 0.45f;
  Vec3 addTrails_value{0};  ///< world units, pending shift of the trail samples (addTrails)
  int surfacetrails_interval_count = 0;
  /// World units/s, wash speed of the last drive that pushed a trail sample back.
  /// The trail pass's own: the drives and surfaces read kineticsPropwash_internal.
  float trailsPropwash_internal = 0.0f;

  GAircraft();
  ~GAircraft() override;

  // --- engine call points
  void start() override;        ///< set-up
  void update() override;       ///< per-frame pause check
  void fixedUpdate() override;  ///< the fixed step
  void onDestroy() override;

  // --- operations for other components
  /// Runs the set-up again: the tables are rebuilt from the current hierarchy.
  void Restart();
  /// Moves and turns the aircraft (world position, Euler angles in degrees),
  /// optionally sets its speed along its forward axis and its throttle. Always true.
  bool placeAt(const Vec3& position, const Vec3& eulerAngles, bool applySpeed, float newSpeed,
               bool applyThrottle, float startThrottle);
  bool placeAt(const Vec3& position, const Vec3& eulerAngles, bool applySpeed, float newSpeed);
  bool placeAt(const Vec3& position, const Vec3& eulerAngles, bool applySpeed, float newSpeed,
               bool applyThrottle);
  bool placeAt(const Vec3& position, const Vec3& eulerAngles, bool applySpeed, bool applyThrottle,
               float startThrottle);
  /// applySpeed when |newSpeed| > 0.01; the throttle only when 0 ≤ startThrottle ≤ 1.
  bool placeAt(const Vec3& position, const Vec3& eulerAngles, float newSpeed, float startThrottle);
  bool placeAt(const Vec3& position, const Vec3& eulerAngles, float newSpeed);
  bool placeAt(const Vec3& position, const Vec3& eulerAngles);
  // The same forms with a reference node, whose world position and Euler angles are used.
  bool placeAt(const Node& reference, bool applySpeed, float newSpeed, bool applyThrottle, float startThrottle);
  bool placeAt(const Node& reference, bool applySpeed, float newSpeed);
  bool placeAt(const Node& reference, bool applySpeed, float newSpeed, bool applyThrottle);
  bool placeAt(const Node& reference, bool applySpeed, bool applyThrottle, float startThrottle);
  bool placeAt(const Node& reference, float newSpeed, float startThrottle);
  bool placeAt(const Node& reference, float newSpeed);
  bool placeAt(const Node& reference);
  /// Adds `delta` (world units) to the pending shift that the next trail pass
  /// applies to every sample but the heads, e.g. after the world moved under
  /// the aircraft. Always true.
  bool addTrails(const Vec3& delta);
  /// No crash is detected for the next second of real time.
  void ignore_check_simulation_broken();
  /// Writes `text` to the engine's log while globalDebugNodes is set; answers whether it did.
  bool log(std::string_view text);
  /// The GAircraft on `node`, else on its parent, grandparent … up to `maxDepth`
  /// levels above it; none when the top is reached or the depth is used up.
  static GAircraft* findGAircraft(const Node* node, int maxDepth);
  /// Pause handling of the step and the frame; true means: skip this step.
  bool checkPausedStatus();
  /// Resets every drive's shaft and sets its rpm for `engine_throttle`; ends a nitro boost.
  void SetDrives(float engine_throttle);

  // --- shake and random vibrators (real time, fixed step length of the engine)
  using GAircraftShake::vibrationSet;
  /// The current shake vector, world units/s.
  Vec3 vibrationGet();
  /// Random vibrator `id` advanced by one fixed step; 0 for an id outside the slots.
  float vibration(int id);
  float vibration(int id, float deltaTime);

  // --- node-name tags (flight/tags/TAGS.md); the number and text readers log
  // through the singleton aircraft, the truth-value reader through this one.
  bool FindIsSet(std::string_view name, std::string_view prefix, std::string_view suffix) const {
    return TagReader::FindIsSet(name, prefix, suffix);
  }
  bool FindIsSetIgnoreCase(std::string_view name, std::string_view prefix, std::string_view suffix) const {
    return TagReader::FindIsSetIgnoreCase(name, prefix, suffix);
  }
  bool ReplaceIsSetIgnoreCase(std::string_view name, std::string_view key) const {
    return TagReader::ReplaceIsSetIgnoreCase(name, key);
  }
  static bool FindString(std::string_view name, std::string_view prefix, std::string_view suffix,
                         std::string& value) {
    return TagReader::FindString(name, prefix, suffix, value);
  }
  static bool FindStringIgnoreCase(std::string_view name, std::string_view prefix, std::string_view suffix,
                                   std::string& value) {
    return TagReader::FindStringIgnoreCase(name, prefix, suffix, value);
  }
  static std::string ReplaceStringIgnoreCase(std::string_view name, std::string_view key,
                                             std::string_view defaultValue) {
    return TagReader::ReplaceStringIgnoreCase(name, key, defaultValue, singletonLog());
  }
  static bool FindFloat(std::string_view name, std::string_view prefix, std::string_view suffix, float& value) {
    return TagReader::FindFloat(name, prefix, suffix, value);
  }
  static bool FindFloatIgnoreCase(std::string_view name, std::string_view prefix, std::string_view suffix,
                                  float& value) {
    return TagReader::FindFloatIgnoreCase(name, prefix, suffix, value);
  }
  static float ReplaceFloatIgnoreCase(std::string_view name, std::string_view key, float defaultValue) {
    return TagReader::ReplaceFloatIgnoreCase(name, key, defaultValue, singletonLog());
  }
  bool FindBool(std::string_view name, std::string_view prefix, std::string_view suffix, bool& value) const {
    return TagReader::FindBool(name, prefix, suffix, value);
  }
  bool FindBoolIgnoreCase(std::string_view name, std::string_view prefix, std::string_view suffix,
                          bool& value) const {
    return TagReader::FindBoolIgnoreCase(name, prefix, suffix, value);
  }
  bool ReplaceBoolIgnoreCase(std::string_view name, std::string_view key, bool defaultValue);

  // --- discovery (flight/discovery/GAircraftDiscovery.cpp)
  /// First pass: surfaces, pivots, markers, drives, centre of mass. depth 0 starts fresh tables.
  void FindNodes(Node* node, int depth);
  /// Puts the camera-position markers in ascending case-insensitive name order, in their own slots.
  void SortCameras();
  /// Second pass: trails. depth 0 starts fresh tables.
  void FindNodes2ndPass(Node* node, int depth);
  /// Edge lengths of a node's unit box, m (world distance between the local
  /// points ±0.5 on that axis, divided by globalSimulationScale).
  float calcXScale(const Node& node) const;
  float calcYScale(const Node& node) const;
  float calcZScale(const Node& node) const;

  // --- stages of the fixed step, in their order
  void ProcessInertia();
  void ProcessInput();             ///< control channels (flight/input/GAircraftInput.cpp)
  void ProcessDrives();            ///< drives (flight/drives/GAircraftDrives.cpp)
  void ProcessLiftnDrag();         ///< lift and drag of every element (flight/surfaces/GAircraftLiftDrag.cpp)
  /// One element's drag and lift of this step, filtered into its `drag` and
  /// `lift`; uses the stage's values of this step (apparent wind, kdrag,
  /// klift, ground probe).
  void ProcessLiftnDragOfElement(GSurface& surface);
  void ProcessLiftnDragOfElement(LabeledSurfaceDesc& surface);
  /// Applies one element's filtered force (drag + lift) × globalSimulationScale
  /// at its node's position, while forces are active and applied and the key
  /// "z" is not held.
  void ProcessLiftnDragOfElement2ndPass(GSurface& surface);
  void ProcessLiftnDragOfElement2ndPass(LabeledSurfaceDesc& surface);
  void ProcessPivots();            ///< ProcessGaugesAndSpeed, then the pivots (flight/pivots/GAircraftPivots.cpp)
  void ProcessGaugesAndSpeed();
  void ProcessTrails();            ///< trails (flight/trails/GAircraftTrails.cpp)
  void ProcessCrash();

  /// Sane bounds of the fixed step's guard: past them, or with a position or
  /// velocity that is not finite, the aircraft is reported once and put at
  /// rest. No aircraft of this game flies near them.
  static constexpr float kMaxSpeed = 1500.0f;     ///< m/s, body speed
  static constexpr float kMaxHeight = 200000.0f;  ///< m, |y| of the root node
  /// Why the set-up refused this aircraft (it then stays inert, its body
  /// frozen); empty when it flies.
  const std::string& refusal() const { return refusal_; }
  /// The guard has put the aircraft at rest; placeAt or a new set-up releases it.
  bool halted() const { return halted_; }

  /// Reads the drive keys of a labeled drive's node name (keys listed in
  /// flight/drives/GDrive.h; flight/drives/GAircraftDrives.cpp).
  void ReadLabeledDriveTags(LabeledSurfaceDriveDesc& drive, const std::string& name);

  /// The rigid body found at set-up, or none (inert aircraft).
  Rigidbody* rigidbody() const { return rigidbody_; }
  /// The nitro sound found at set-up, or none.
  AudioSource* nitroSound() const { return nitroSound_; }
  /// The shared values of this aircraft's engine.
  FlightSystem& flight() const;

 private:
  void setUp();
  /// The `log` of the current engine's singleton, as a tag-reader sink; empty without one.
  static const TagReader::LogSink& singletonLog();
  void watchDestruction();
  /// Drops the entries that refer to `node` or a node below it.
  void dropEntriesUnder(const Node& node);
  /// Drops the entries of a component destroyed on its own; clears references to it.
  void dropEntriesOf(const Component& component);
  /// surfaceId_int of a trail: the first surface, then labeled surface, whose id is its surfaceId; else −1.
  void linkTrailSurface(GTrailSettings& trail);
  void relinkTrailSurfaces();
  struct LiftnDragStep;
  struct LiftnDragElement;  // one element's working values and named steps (flight/surfaces)
  LiftnDragStep liftnDragStep() const;
  void liftnDragOfElement(GSurfaceSettings& s, Node& n, const LiftnDragStep& step);
  void liftnDragOfElement2ndPass(const GSurfaceSettings& s, const Node& n);
  /// A record from the kept pool (reset to its defaults), allocated only when the pool is used up.
  template <typename T>
  T* takeRecord(std::vector<std::unique_ptr<T>>& pool, int index);
  void discoverFirst(Node& child, int depth);
  void discoverSecond(Node& child);
  void readLabeledSurfaceTags(LabeledSurfaceDesc& s, const std::string& n);
  void readLabeledPivotTags(LabeledSurfacePivotDesc& p, const std::string& n);
  void readLabeledTrailTags(LabeledSurfaceTrailDesc& t, const std::string& n);
  void prepareTrailLine(GTrailSettings& trail, Node& node);
  /// One trail's part of the trail pass: head, drift, wash and line.
  void stepTrail(GTrailSettings& trail, const Node& node, bool enabled, bool newSample, const Vec3& drift, float dt);
  /// Moves a sample (not a head) back along the aircraft's forward axis when a washing drive is near.
  void washTrailSample(Vec3& sample, float dt);
  void growBox(const Node& node);
  void measure(GSurfaceSettings& s, const Node& node);
  LineRenderer* lineRendererFor(Node& node);
  double realTime() const;
  /// Empty when the body and the tags can be flown; else an error naming the node and the key.
  std::string checkSetUp() const;
  /// The fixed step's guard; false when the aircraft is (now) at rest.
  bool guardBounds();

  Rigidbody* rigidbody_ = nullptr;
  std::string refusal_;
  bool halted_ = false;
  AudioSource* nitroSound_ = nullptr;
  FlightSystem* flight_ = nullptr;  ///< of the engine the set-up ran in; it outlives the aircraft
  TagReader::LogSink logSink_;      ///< this aircraft's `log`
  Engine* watchedEngine_ = nullptr;  ///< whose destruction events the aircraft listens to
  Event<Node&>::Id nodeWatch_ = 0;
  Event<Component&>::Id componentWatch_ = 0;
  // Records made by discovery, kept for the aircraft's lifetime and reused by Restart.
  std::vector<std::unique_ptr<LabeledSurfaceDesc>> labeledSurfacePool_;
  std::vector<std::unique_ptr<LabeledSurfacePivotDesc>> labeledPivotPool_;
  std::vector<std::unique_ptr<LabeledSurfaceMiscDesc>> labeledMiscPool_;
  std::vector<std::unique_ptr<LabeledSurfaceDriveDesc>> labeledDrivePool_;
  std::vector<std::unique_ptr<LabeledSurfaceTrailDesc>> labeledTrailPool_;
};

}  // namespace wh
