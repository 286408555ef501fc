#pragma once
// GAircraftController: the assisted controller beside an aircraft's
// GAircraft. Once per fixed step it runs its law and publishes the mixed
// commands as the named values "cailerons", "celevator", "crudder" and
// "cthrottle" (for pivots that show the controls).
//
// Built laws:
//   bypass                 publishes the aircraft's four channel outputs.
//   helicopter_autolevel   levels the aircraft and damps its height changes:
//                          ailerons and elevator 0.5 + 0.01 per degree of
//                          bank and pitch (nose down > 0), rudder towards a
//                          heading that follows the aircraft's own (r = 0.9),
//                          throttle 0.2 … 0.8 from a height that follows the
//                          aircraft's (0.01 a step), 0.4 per m below it. It
//                          mixes 20 % of its stick commands into the
//                          channels' internal values and sets the throttle
//                          output to 40 % of its command plus 60 % of the
//                          pilot's throttle (internal value + afterburner);
//                          the pilot's share never includes the output
//                          itself, so the throttle cannot run away.
// The aeroplane, goto and pointer laws are not built yet: such a type logs a
// warning at start and flies as bypass.
//
// Angles in degrees (the node's Euler angles, wrapped to −180 … 180), heights
// in world units, commands 0..1 with 0.5 centred. Main thread, fixed step;
// allocates nothing once the four named values exist.
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

#include <string>

namespace wh {

class GAircraft;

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
  float pitchLimit = 25.0f, pitchMultiplier = 2.0f;
  float yawLimit = 55.0f, yawMultiplier = 1.5f;
  float rollLimit = 45.0f, rollMultiplier = 1.5f;  ///< rollMultiplier is stored
  float auto_ailerons = 0.0f, auto_elevator = 0.0f, auto_rudder = 0.0f, auto_throttle = 0.0f;
  float auto_ailerons_filtered = 0.0f, auto_elevator_filtered = 0.0f, auto_rudder_filtered = 0.0f,
        auto_throttle_filtered = 0.0f;
  float auto_ailerons_filter_coeficient = 0.01f, auto_elevator_filter_coeficient = 0.01f,
        auto_rudder_filter_coeficient = 0.01f, auto_throttle_filter_coeficient = 0.01f;
  float auto_rudder_target = 0.0f;    ///< deg, slowly following heading
  float auto_throttle_target = 0.0f;  ///< world units, slowly following height

  void start() override;
  void fixedUpdate() override;

 private:
  void publish(float ailerons, float elevator, float rudder, float throttle);
  void helicopterAutolevel();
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
