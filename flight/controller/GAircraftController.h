#pragma once
// GAircraftController: the assisted controller beside an aircraft's
// GAircraft. Once per fixed step it runs its law, writes the named values
// "cailerons", "celevator", "crudder" and "cthrottle" (for pivots that show
// the controls) or the aircraft's channels, then its status line.
//
// Laws (`type`):
//   bypass (and any value outside the table)
//                          publishes the aircraft's four channel outputs.
//   helicopter_autolevel   levels the aircraft and damps its height changes:
//                          ailerons and elevator 0.5 + 0.01 per degree of
//                          bank and pitch (nose down > 0), rudder towards a
//                          heading that follows the aircraft's own (r = 0.9),
//                          throttle 0.2 … 0.8 from the height follower. It
//                          mixes 20 % of its stick commands into the
//                          channels' internal values and sets the throttle
//                          output to 40 % of its command plus 60 % of the
//                          pilot's throttle (internal value + afterburner);
//                          the pilot's share never includes the output
//                          itself, so the throttle cannot run away.
//   airplane_autolevel     wings level, flight path level (0.1 per degree of
//                          flight-path angle around 0.65), heading follower
//                          r = 0.99; filtered; publishes only (set P below).
//   airplane_goto, airplaned_goto, airplanep_goto
//                          towards `target`: pitch command = flight-path
//                          angle + pitchMultiplier × elevation (cut to
//                          ±pitchLimit), bank command = bank + yawMultiplier ×
//                          bearing (cut to ±yawLimit); filtered. goto publishes
//                          set P and full throttle; d publishes nothing; p
//                          also copies the mix into the stick outputs. All
//                          three allow the gear and flap toggles only at
//                          speed ≤ 100.
//   airplane2_goto         pointer steering on top of the attitude: bank from
//                          the pointer's x (±0.12 of the screen), pitch from
//                          its y (±0.3), half-mixed into the internal values.
//   airplaned              pointer position straight into the elevator and
//                          aileron internal values; throttle 1 while the
//                          primary button is held.
//   airplane_fast_autolevel  wings (±15°) and pitch levelled through the
//                          internal values, rudder half-way to 0.25 a step.
//   basic_touch_control    pointer position half-way into the elevator and
//                          aileron outputs each step; throttle as airplaned.
// Set P: "cailerons" = 0.2 filtered + 0.8 pilot, "celevator" = 0.7 filtered +
// 0.3 pilot, "crudder" = the pilot's rudder.
//
// Where the plain formulas are undefined the controller defines them: the
// flight-path angle of a vertical velocity is ∓90° (atan2), of no velocity the
// Euler pitch; the bearing of a target straight above or below (or with the
// nose vertical) is 0; the pointer laws without a screen size (0 × 0) read the
// pointer as centred. The elevator command of the pitch laws is kept in 0..1.
//
// Angles in degrees (the node's Euler angles, wrapped to −180 … 180; pitch
// and flight-path angle positive nose down / descending, bank positive left
// wing down), heights in world units, commands 0..1 with 0.5 centred. Main
// thread, fixed step; allocates nothing once the four named values exist
// (the status line is written into a fixed buffer).
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

#include <array>
#include <string>

namespace wh {

class GAircraft;
class Node;

class GAircraftController : public Component {
 public:
  enum class TAircraftControllerType : int {
    bypass = 0,
    helicopter_autolevel = 1,
    airplane_autolevel = 2,
    airplane_goto = 3,
    airplaned_goto = 4,
    airplane2_goto = 5,
    airplaned = 6,
    airplane_fast_autolevel = 7,
    basic_touch_control = 8,
    airplanep_goto = 9,
  };

  GAircraft* aircraft = nullptr;  ///< found on the own node at start
  TAircraftControllerType type = TAircraftControllerType::bypass;
  Node* target = nullptr;  ///< node to fly towards, looked up once at start
  std::string targetNodeName = "(name of the target node)";
  float pitchLimit = 25.0f, pitchMultiplier = 2.0f;  ///< deg of elevation; gain
  float yawLimit = 55.0f, yawMultiplier = 1.5f;      ///< deg of bearing; gain
  float rollLimit = 45.0f, rollMultiplier = 1.5f;    ///< aileron gain rollLimit / 45; rollMultiplier is stored only
  float auto_ailerons = 0.0f, auto_elevator = 0.0f, auto_rudder = 0.0f, auto_throttle = 0.0f;  ///< 0..1
  float auto_ailerons_filtered = 0.0f, auto_elevator_filtered = 0.0f, auto_rudder_filtered = 0.0f,
        auto_throttle_filtered = 0.0f;
  float auto_ailerons_filter_coeficient = 0.01f, auto_elevator_filter_coeficient = 0.01f,
        auto_rudder_filter_coeficient = 0.01f, auto_throttle_filter_coeficient = 0.01f;  ///< weight per step
  float auto_rudder_target = 0.0f;    ///< deg, slowly following heading
  float auto_throttle_target = 0.0f;  ///< world units, slowly following height

  void start() override;
  void fixedUpdate() override;

  /// The status line of the last step (for the camera rig's autopilot display).
  const char* statusText() const { return status_.data(); }

  // --- the shared steps, for other autopilots built on this controller
  /// An angle in 0..360 as −180 … 180 (above 180 minus 360).
  static float wrap(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }
  /// The node's Euler angles, each wrapped: x pitch (nose down > 0), y heading, z bank (left wing down > 0).
  static Vec3 attitude(const Node& n);
  /// deg between `velocity` and the horizontal, positive descending; `fallback`
  /// for no velocity; ∓90 for a vertical one.
  static float flightPathAngle(const Vec3& velocity, float fallback);
  /// deg: elevation of `d` (positive above the horizontal) and its bearing
  /// from the horizontal `forward` (positive to the right; 0 when either has
  /// no horizontal part).
  struct TargetAngles {
    float elevation = 0, bearing = 0;
  };
  static TargetAngles targetAngles(const Vec3& d, const Vec3& forward);
  /// value ← value × (1 − k) + command × k.
  static void filter(float& value, float command, float k) { value = value * (1.0f - k) + command * k; }

 private:
  struct Step {
    Vec3 e{0};              // attitude, deg
    TargetAngles aim;       // towards the target, deg
  };
  void publish(float ailerons, float elevator, float rudder, float throttle);
  /// Publishes set P with `throttle`; the three stick mixes (ailerons, elevator, rudder).
  Vec3 publishSetP(float throttle);
  void headingFollower(float heading, float r);
  void heightFollower();
  void filterAll();
  void elevatorFromPitch(float a);
  void aileronsFromBank(float bank, float ez);
  /// Pointer offset from the screen centre as a fraction of the screen (x, y); 0 without a screen.
  Vec2 pointerOffset() const;
  bool primaryHeld() const;

  void helicopterAutolevel(Step& s);
  void airplaneAutolevel(Step& s);
  void airplaneGoto(Step& s);
  void airplane2Goto(Step& s);
  void airplaned();
  void airplaneFastAutolevel(Step& s);
  void basicTouchControl();
  void writeStatus(const Step& s);

  std::array<char, 256> status_{};
  // helicopter_autolevel's throttle: what the law last wrote to the channel,
  // and what an on-screen control (source user) last wrote there; < 0: none yet.
  float lawThrottle_ = -1, controlThrottle_ = -1;
};

}  // namespace wh

WH_ENUM_NAMES(wh::GAircraftController::TAircraftControllerType,
              {{wh::GAircraftController::TAircraftControllerType::bypass, "bypass"},
               {wh::GAircraftController::TAircraftControllerType::helicopter_autolevel, "helicopter_autolevel"},
               {wh::GAircraftController::TAircraftControllerType::airplane_autolevel, "airplane_autolevel"},
               {wh::GAircraftController::TAircraftControllerType::airplane_goto, "airplane_goto"},
               {wh::GAircraftController::TAircraftControllerType::airplaned_goto, "airplaned_goto"},
               {wh::GAircraftController::TAircraftControllerType::airplane2_goto, "airplane2_goto"},
               {wh::GAircraftController::TAircraftControllerType::airplaned, "airplaned"},
               {wh::GAircraftController::TAircraftControllerType::airplane_fast_autolevel, "airplane_fast_autolevel"},
               {wh::GAircraftController::TAircraftControllerType::basic_touch_control, "basic_touch_control"},
               {wh::GAircraftController::TAircraftControllerType::airplanep_goto, "airplanep_goto"}})
