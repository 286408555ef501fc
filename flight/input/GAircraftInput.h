#pragma once
// The eight control channels of an aircraft (elevator, ailerons, rudder,
// throttle, gears, flaps, brakes, trails), their trims, the speed-dependent
// stick sensitivity and the throttle modifiers (afterburner, reverse, nitro).
// GAircraft derives from this; its control-input stage (GAircraft::ProcessInput,
// second stage of the fixed step) runs ProcessInputChannels once per step.
//
// Each channel ends in `…_output`, which pivots, drives, trails and the game
// read: 0..1, 0.5 neutral for the sticks, gears 1 = extended. The throttle
// output is not limited: reverse drives it towards
// inputThrottleReverseMultiplier (-1), the afterburner towards
// inputThrottleAfterburnerMultiplier (2).
//
// Sources (TAxisSource) per channel: keyboard keys (`keys`, `keys_exp`), a
// named input axis in -1..1 (`axis`, `inv_axis`, `axis_exp`, `inv_axis_exp`),
// both (`mix`, `mix_exp`, `inv_mix`, `inv_mix_exp`), or an outside writer
// (`user`: the game's controls write `…_output`, which is only limited to
// 0..1 here; the throttle output is left as written). With key sources an
// outside writer may instead set `…_internal`, which the output then follows
// (the assisted controller does this). A source outside 0..11 acts as `none`.
// The `_exp` forms bend the value around the centre with the channel's
// `…SourceExpK` (ProcessInputAxisPow).
//
// Keys are key names of the engine's input layer (lower case: "s", "left
// shift", "[+]" for keypad plus, "delete", "1", "f4", ...); an unknown name
// is never held. "Held" means held in this fixed step; "pressed" means held
// now and not held in this aircraft's previous fixed step, so a press counts
// once however frames and fixed steps interleave.
//
// Filters move a value v toward a target t with weight w once per step:
// v = v × (1 − w) + t × w. Key filters (`…KeySmoothFilter`) act on the
// internal values, global filters (`…GlobalSmoothFilter`, 1 = no smoothing)
// on the outputs; the throttle has them the other way round (the global
// filter on its internal value, the key filter on its output).
//
// Crash rule: while crashed, the stage sets the throttle (internal and
// output) and the afterburner and reverse values to 0, ends a running nitro
// boost, and leaves every other channel as it is.
//
// Nitro: holding the nitro key (kThrottle_ntr > 0.25) starts a boost of
// inputThrottleNitroTime s if boosts remain: kThrottle_ntr_multiplier moves
// toward inputThrottleNitroMultiplier with weight inputThrottleNitroFilter,
// and after the boost back toward 1; the next boost can start only once it is
// at most 1.01. The drives multiply their thrust by it; the nitro sound's
// volume is kThrottle_ntr_multiplier − 1.
//
// One thread: the engine's main thread. The stage allocates nothing unless a
// key name setting changed since the last step.
#include "flight/aircraft/GAircraftTypes.h"

#include <array>
#include <string>

namespace wh {

class Input;

struct GAircraftInput {
  using TAxisSource = GAircraftTypes::TAxisSource;
  using TSensivityChannel = GAircraftTypes::TSensivityChannel;

  // --- elevator (stick)
  TAxisSource inputElevatorSource = TAxisSource::inv_axis;
  float inputElevatorSourceExpK = 1.25f;                 ///< exponent of the _exp sources
  std::string inputElevatorSourceAxisName = "Vertical";  ///< named axis, -1..1
  std::string inputElevatorKeyForIncrement = "s";        ///< nose up (towards 1)
  std::string inputElevatorKeyForDecrement = "w";
  float inputElevatorKeySmoothFilter = 0.05f;     ///< weight per step on the internal value
  float inputElevatorGlobalSmoothFilter = 1.0f;   ///< weight per step on the output
  float inputElevatorTrim = 0.0f;                 ///< added to the stick value, inputTrimMin..inputTrimMax
  float inputElevatorSensivityCoefficientSpeed = 1.0f;  ///< factor on inputSensivityCoefficientSpeed
  float inputElevator_internal = 0.5f;            ///< key value, 0..1
  float inputElevator_output = 0.5f;              ///< 0..1, 0.5 neutral

  // --- ailerons (stick)
  TAxisSource inputAileronsSource = TAxisSource::axis;
  float inputAileronsSourceExpK = 1.25f;
  std::string inputAileronsSourceAxisName = "Horizontal";
  std::string inputAileronsKeyForIncrement = "d";
  std::string inputAileronsKeyForDecrement = "a";
  float inputAileronsKeySmoothFilter = 0.05f;
  float inputAileronsGlobalSmoothFilter = 1.0f;
  float inputAileronsTrim = 0.0f;
  float inputAileronsSensivityCoefficientSpeed = 1.0f;
  float inputAilerons_internal = 0.5f;
  float inputAilerons_output = 0.5f;  ///< 0..1, 0.5 neutral

  // --- rudder (stick)
  TAxisSource inputRudderSource = TAxisSource::keys;
  float inputRudderSourceExpK = 1.25f;
  std::string inputRudderSourceAxisName = "Write here the Rudder Axisname";
  std::string inputRudderKeyForIncrement = "e";
  std::string inputRudderKeyForDecrement = "q";
  float inputRudderKeySmoothFilter = 0.05f;
  float inputRudderGlobalSmoothFilter = 1.0f;
  float inputRudderTrim = 0.0f;
  float inputRudderSensivityCoefficientSpeed = 1.0f;
  float inputRudder_internal = 0.5f;
  float inputRudder_output = 0.5f;  ///< 0..1, 0.5 neutral

  // --- throttle
  TAxisSource inputThrottleSource = TAxisSource::keys;
  float inputThrottleSourceExpK = 1.25f;  ///< also the exponent of the three modifiers
  std::string inputThrottleSourceAxisName = "Write here the Throttle Axisname";
  std::string inputThrottleKeyForIncrement = "r";
  std::string inputThrottleKeyForDecrement = "t";
  float inputThrottleKeySmoothFilter = 0.05f;    ///< weight per step on the output
  float inputThrottleGlobalSmoothFilter = 1.0f;  ///< weight per step on the internal value
  float inputThrottle_internal2 = 0.0f;          ///< key value, 0..1
  float inputThrottle_internal = 0.0f;           ///< 0..1
  float inputThrottle_output = 0.0f;             ///< unlimited: -1 (reverse) .. 2 (afterburner)
  float inputThrottleIncrementDecrementStep = 0.01f;  ///< key value change per step while a key is held
  std::string inputThrottleKeyFor0p = "delete";  ///< held: key value 0
  std::string inputThrottleKeyFor10p = "1";      ///< held: key value 0.1 (and so on)
  std::string inputThrottleKeyFor20p = "2";
  std::string inputThrottleKeyFor30p = "3";
  std::string inputThrottleKeyFor40p = "4";
  std::string inputThrottleKeyFor50p = "5";
  std::string inputThrottleKeyFor60p = "6";
  std::string inputThrottleKeyFor70p = "7";
  std::string inputThrottleKeyFor80p = "8";
  std::string inputThrottleKeyFor90p = "9";
  std::string inputThrottleKeyFor100p = "0";      ///< held: key value 1
  std::string inputThrottleKeyForEngineToggle = "f4";  ///< pressed: inputEngineToggle_pressed

  // --- throttle modifiers (values of the step in kThrottle_aft, kThrottle_rev, kThrottle_ntr)
  TAxisSource inputThrottleAfterburnerSource = TAxisSource::keys;
  std::string inputThrottleAfterburnerSourceAxisName = "Write here Throttle Afterburner Axisname";
  std::string inputThrottleKeyForAfterburner = "space";
  float inputThrottleAfterburnerMultiplier = 2.0f;  ///< throttle output target while the afterburner is on
  TAxisSource inputThrottleReverseSource = TAxisSource::keys;
  std::string inputThrottleReverseSourceAxisName = "Write here Throttle Reverse Axisname";
  std::string inputThrottleKeyForReverse = "left ctrl";
  float inputThrottleReverseMultiplier = -1.0f;  ///< throttle output target while reversing (wins over afterburner)
  TAxisSource inputThrottleNitroSource = TAxisSource::keys;
  std::string inputThrottleNitroSourceAxisName = "Write here Throttle Nitro Axisname";
  std::string inputThrottleKeyForNitro = "tab";
  float inputThrottleNitroMultiplier = 3.0f;  ///< boost multiplier reached during a boost
  float inputThrottleNitroTime = 5.0f;        ///< s, length of one boost
  float inputThrottleNitroFilter = 0.1f;      ///< weight per step of the boost multiplier
  int inputThrottleNitroInitialCount = 5;     ///< boosts available at start
  int inputThrottleNitroCount = 5;            ///< boosts remaining
  std::string inputThrottleNitroSoundNodeName = "sound_nitro";  ///< node whose audio source plays while boosting
  float kThrottle_aft = 0.0f;             ///< afterburner value of the step, 0..1
  float kThrottle_rev = 0.0f;             ///< reverse value of the step, 0..1
  float kThrottle_ntr = 0.0f;             ///< nitro value of the step, 0..1
  float kThrottle_ntr_multiplier = 1.0f;  ///< boost multiplier, 1 = no boost
  float kThrottle_ntr_time = 0.0f;        ///< s of boost left

  // --- gears (toggle)
  TAxisSource inputGearsSource = TAxisSource::keys;
  float inputGearsSourceExpK = 1.25f;
  std::string inputGearsSourceAxisName = "Write here the Gears Axisname";
  std::string inputGearsKeyForToggle = "g";
  float inputGearsKeySmoothFilter = 0.01f;
  float inputGearsGlobalSmoothFilter = 1.0f;
  float inputGears_internal = 1.0f;
  float inputGears_output = 1.0f;  ///< 0..1, 1 = extended
  bool inputGears_internal_enabled = true;

  // --- flaps (toggle)
  TAxisSource inputFlapsSource = TAxisSource::keys;
  float inputFlapsSourceExpK = 1.25f;
  std::string inputFlapsSourceAxisName = "Write here the Flaps Axisname";
  std::string inputFlapsKeyForToggle = "f";
  float inputFlapsKeySmoothFilter = 0.05f;
  float inputFlapsGlobalSmoothFilter = 1.0f;
  float inputFlaps_internal = 0.0f;
  float inputFlaps_output = 0.0f;  ///< 0..1
  bool inputFlaps_internal_enabled = false;

  // --- brakes (held)
  TAxisSource inputBrakesSource = TAxisSource::keys;
  float inputBrakesSourceExpK = 1.25f;
  std::string inputBrakesSourceAxisName = "Write here the Brakes Axisname";
  std::string inputBrakesKeyForIncrement = "b";
  float inputBrakesKeySmoothFilter = 0.05f;
  float inputBrakesGlobalSmoothFilter = 1.0f;
  float inputBrakes_internal = 0.0f;
  float inputBrakes_output = 0.0f;  ///< 0..1
  bool inputBrakes_internal_enabled = false;  ///< kept for scenes; no stage reads it

  // --- trails (toggle)
  TAxisSource inputTrailsSource = TAxisSource::keys;
  float inputTrailsSourceExpK = 1.25f;
  std::string inputTrailsSourceAxisName = "Write here the Trails Axisname";
  std::string inputTrailsKeyForToggle = "z";
  float inputTrailsKeySmoothFilter = 0.05f;
  float inputTrailsGlobalSmoothFilter = 1.0f;
  float inputTrails_internal = 0.0f;
  float inputTrails_output = 0.0f;  ///< 0..1
  bool inputTrails_internal_enabled = true;

  // --- debugging aid of the flight model
  /// Held, it suspends the aerodynamic forces. It shares "z" with the smoke
  /// toggle in the lab; a game scene names a key that does not exist ("none")
  /// so that the smoke key only toggles smoke.
  std::string inputForcesOffKey = "z";

  // --- trim and stick sensitivity
  std::string inputTrimKey = "left shift";  ///< held with a stick's increment/decrement key to trim
  float inputTrimStep = 0.05f;
  float inputTrimMin = -0.5f;
  float inputTrimMax = 0.5f;
  float inputSensivity = 1.0f;  ///< stick sensitivity, inputSensivityMin..inputSensivityMax
  float inputSensivityStep = 0.05f;
  float inputSensivityMin = 0.05f;
  float inputSensivityMax = 1.0f;
  std::string inputSensivityKeyForIncrement = "[+]";
  std::string inputSensivityKeyForDecrement = "[-]";
  /// Base of the speed attenuation c^(−speed²), speed in world units/s. Barely
  /// above 1, so it is kept in double: a float would misplace it by 1 %.
  double inputSensivityCoefficientSpeed = 1.000002;
  float inputSensivityCoefficientSpeedLimit = 0.25f;  ///< smallest attenuation factor

  // --- keys that other stages act on, set from the keys of this step, so every
  // stage sees a tap made within one frame and counts a press once
  /// The engine toggle key (inputThrottleKeyForEngineToggle) was pressed in this
  /// step: the drive stage switches every drive's `powered`.
  bool inputEngineToggle_pressed = false;
  /// inputForcesOffKey is held in this step: the lift stage applies no force vectors.
  bool inputForcesOff_held = false;

  /// Exponent curve around the centre: u = (v − 0.5) × 2, then u^p × 0.5 + 0.5
  /// for u ≥ 0 and 0.5 − (−u)^p × 0.5 for u < 0.
  static float ProcessInputAxisPow(float v, float p);
  /// v limited to [min, max].
  static float ProcessInputAxisClamp(float v, float min, float max);
  /// Stick value v after the sensitivity at `speed` (world units/s):
  /// (v − 0.5) × inputSensivity × max(c^(−speed²), inputSensivityCoefficientSpeedLimit) + 0.5,
  /// c = inputSensivityCoefficientSpeed × the channel's own coefficient
  /// (elevator, ailerons, rudder; none of them for any other channel value).
  float ProcessInputSensivity(float v, TSensivityChannel channel, float speed) const;

  /// The whole control-input stage of one fixed step. `speed`: the aircraft's
  /// speed (world units/s); `fixedDeltaTime`: s, fixed step length.
  void ProcessInputChannels(const Input& input, bool isCrashed, float speed, float fixedDeltaTime);

 private:
  enum KeySlot : int {
    kElevatorInc, kElevatorDec, kAileronsInc, kAileronsDec, kRudderInc, kRudderDec,
    kThrottleInc, kThrottleDec, kThrottle0p, kThrottle100p = kThrottle0p + 10,
    kAfterburner, kReverse, kNitro, kGearsToggle, kFlapsToggle, kBrakesInc, kTrailsToggle,
    kTrim, kSensivityInc, kSensivityDec, kEngineToggle, kForcesOff, kKeySlotCount
  };
  /// A key setting resolved to the input layer's code, re-resolved when the name changes.
  struct KeyState {
    std::string name;
    int code = -1;
    bool held = false;
    bool pressed = false;
  };
  struct Stick;
  struct Switch;

  const std::string& keyName(KeySlot slot) const;
  void readKeys(const Input& input);
  bool held(KeySlot s) const { return keys_[s].held; }
  bool pressed(KeySlot s) const { return keys_[s].pressed; }
  void processTrimAndSensivity();
  float modifierValue(const Input& input, TAxisSource source, const std::string& axisName, KeySlot key,
                      float current) const;
  void processThrottle(const Input& input);
  void processNitro(float fixedDeltaTime);
  void processStick(const Input& input, const Stick& c, float speed);
  void processSwitch(const Input& input, const Switch& c);

  std::array<KeyState, kKeySlotCount> keys_{};
};

}  // namespace wh
