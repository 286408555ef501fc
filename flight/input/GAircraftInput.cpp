/*
 * Turns keys and axes into smoothed control values for an aircraft, one fixed step per call.
 * GAircraft::ProcessInput() passes crash state and speed to ProcessInputChannels(), which samples
 * the keys first, then updates trim and sensitivity, the throttle modifiers, throttle and nitro,
 * and last the sticks and switches, so each stage sees this step's results from the ones before.
 * Stick and switch channels keep an internal value that follows the keys and an output that blends
 * it with an axis. Values run from 0 to 1, with 0.5 as the centre of a stick. A source set to user
 * leaves the value to other code.
 */
#include "flight/input/GAircraftInput.h"

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Input.h"
#include "flight/aircraft/GAircraft.h"

#include <cmath>

namespace wh {
namespace {

using TAxisSource = GAircraftInput::TAxisSource;

float towards(float value, float target, float weight) { return value * (1.0f - weight) + target * weight; }

// Tells the stages whether to query the axis at all; for other sources they use 0.
bool readsAxis(TAxisSource s) {
  switch (s) {
    case TAxisSource::axis:
    case TAxisSource::inv_axis:
    case TAxisSource::axis_exp:
    case TAxisSource::inv_axis_exp:
    case TAxisSource::mix:
    case TAxisSource::mix_exp:
    case TAxisSource::inv_mix:
    case TAxisSource::inv_mix_exp:
      return true;
    default:
      return false;
  }
}

// The mixes belong here as well as in readsAxis(), since they combine both devices.
bool followsKeys(TAxisSource s) {
  switch (s) {
    case TAxisSource::keys:
    case TAxisSource::keys_exp:
    case TAxisSource::mix:
    case TAxisSource::mix_exp:
    case TAxisSource::inv_mix:
    case TAxisSource::inv_mix_exp:
      return true;
    default:
      return false;
  }
}

// A setting stepped by key presses. Steps of 0.05 add up to slightly more or
// less than the round limit in float (ten trim steps give 0.50000006), so a
// result within a thousandth of a step of the limit counts as the limit.
void stepUp(float& value, float step, float max) {
  const float r = value + step;
  // A step that would clearly overshoot is refused, not shortened: 0.48 plus 0.05 against a limit
  // of 0.5 stays at 0.48.
  if (r <= max + std::fabs(step) * 1e-3f) value = std::min(r, max);
}
void stepDown(float& value, float step, float min) {
  const float r = value - step;
  if (r >= min - std::fabs(step) * 1e-3f) value = std::max(r, min);
}

}  // namespace

// Fields a channel's stage reads, so the three sticks and the four switches
// share one formula each.
struct GAircraftInput::Stick {
  TAxisSource source;
  float exponent;
  const std::string& axisName;
  KeySlot increment, decrement;
  float keyFilter, globalFilter, trim;
  // References into the aircraft's own fields, so writing through a const Stick still updates the
  // channel. A Stick is built for one call and should not outlive it.
  float& internal;
  float& output;
  TSensivityChannel channel;
};

// Like Stick, but without trim, sensitivity or a second key. The enabled pointer decides between a
// toggle and a held control.
struct GAircraftInput::Switch {
  TAxisSource source;
  float exponent;
  const std::string& axisName;
  KeySlot key;
  float keyFilter, globalFilter;
  float& internal;
  float& output;
  bool* enabled;     ///< toggles; null for the held brakes
  float noneTarget;  ///< output with no source
};

float GAircraftInput::ProcessInputAxisPow(float v, float p) {
  // Recentres to -1..1 and bends each half separately, because pow() of a negative base with a
  // fractional exponent is not a number. With p = 2, 0.75 becomes 0.625 and 0.25 becomes 0.375,
  // while 0, 0.5 and 1 stay put.
  const float u = (v - 0.5f) * 2.0f;
  return u >= 0.0f ? std::pow(u, p) * 0.5f + 0.5f : 0.5f - std::pow(-u, p) * 0.5f;
}

float GAircraftInput::ProcessInputAxisClamp(float v, float min, float max) { return clamp(v, min, max); }

// Scales the deflection around the centre 0.5 by a factor that depends on speed. The result can
// leave 0..1, so processStick() clamps after smoothing.
float GAircraftInput::ProcessInputSensivity(float v, TSensivityChannel channel, float speed) const {
  double c = inputSensivityCoefficientSpeed;
  switch (channel) {
    case TSensivityChannel::elevator: c *= inputElevatorSensivityCoefficientSpeed; break;
    case TSensivityChannel::ailerons: c *= inputAileronsSensivityCoefficientSpeed; break;
    case TSensivityChannel::rudder: c *= inputRudderSensivityCoefficientSpeed; break;
    default: break;
  }
  const double s = speed;
  // A coefficient above 1 makes the factor fall with the square of speed, down to the limit, which
  // acts as a floor. With c = 2 and speed 1 the factor is 0.5, so at inputSensivity 1 an input of
  // 0.9 becomes 0.7.
  const float factor =
      std::max(static_cast<float>(std::pow(c, -s * s)), inputSensivityCoefficientSpeedLimit);
  return (v - 0.5f) * inputSensivity * factor + 0.5f;
}

const std::string& GAircraftInput::keyName(KeySlot slot) const {
  switch (static_cast<int>(slot)) {
    case kElevatorInc: return inputElevatorKeyForIncrement;
    case kElevatorDec: return inputElevatorKeyForDecrement;
    case kAileronsInc: return inputAileronsKeyForIncrement;
    case kAileronsDec: return inputAileronsKeyForDecrement;
    case kRudderInc: return inputRudderKeyForIncrement;
    case kRudderDec: return inputRudderKeyForDecrement;
    case kThrottleInc: return inputThrottleKeyForIncrement;
    case kThrottleDec: return inputThrottleKeyForDecrement;
    // The percentage slots are addressed by offset here and in processThrottle(), so they must
    // stay consecutive in the enum, with kThrottle100p right after the 90 % slot.
    case kThrottle0p + 0: return inputThrottleKeyFor0p;
    case kThrottle0p + 1: return inputThrottleKeyFor10p;
    case kThrottle0p + 2: return inputThrottleKeyFor20p;
    case kThrottle0p + 3: return inputThrottleKeyFor30p;
    case kThrottle0p + 4: return inputThrottleKeyFor40p;
    case kThrottle0p + 5: return inputThrottleKeyFor50p;
    case kThrottle0p + 6: return inputThrottleKeyFor60p;
    case kThrottle0p + 7: return inputThrottleKeyFor70p;
    case kThrottle0p + 8: return inputThrottleKeyFor80p;
    case kThrottle0p + 9: return inputThrottleKeyFor90p;
    case kThrottle100p: return inputThrottleKeyFor100p;
    case kAfterburner: return inputThrottleKeyForAfterburner;
    case kReverse: return inputThrottleKeyForReverse;
    case kNitro: return inputThrottleKeyForNitro;
    case kGearsToggle: return inputGearsKeyForToggle;
    case kFlapsToggle: return inputFlapsKeyForToggle;
    case kBrakesInc: return inputBrakesKeyForIncrement;
    case kTrailsToggle: return inputTrailsKeyForToggle;
    case kTrim: return inputTrimKey;
    case kSensivityInc: return inputSensivityKeyForIncrement;
    case kSensivityDec: return inputSensivityKeyForDecrement;
    case kEngineToggle: return inputThrottleKeyForEngineToggle;
    case kForcesOff: return inputForcesOffKey;
    default: break;
  }
  return inputTrimKey;  // not reached: every slot is listed
}

void GAircraftInput::readKeys(const Input& input) {
  for (int i = 0; i < kKeySlotCount; ++i) {
    KeyState& k = keys_[static_cast<std::size_t>(i)];
    const std::string& name = keyName(static_cast<KeySlot>(i));
    // The code is looked up again only when the configured name differs from the cached one, so a
    // key rebound at run time takes effect on the next step without a lookup per step.
    if (name != k.name) {
      k.name = name;
      k.code = Input::keyCode(name);
    }
    // A tap that went down and up again within one frame is held for that
    // frame's steps: otherwise no step would ever see it.
    const bool now = input.getKey(k.code) || input.getKeyDown(k.code);
    // Compares with the previous step's held, so it must run before the next line. When several
    // steps fall in one frame, only the first sees the press, and a toggle or trim step is not
    // repeated.
    k.pressed = now && !k.held;
    k.held = now;
  }
}

void GAircraftInput::ProcessInputChannels(const Input& input, bool isCrashed, float speed, float fixedDeltaTime) {
  readKeys(input);
  // Set before the crash check, so these two flags stay current for a wreck too.
  inputEngineToggle_pressed = pressed(kEngineToggle);
  inputForcesOff_held = held(kForcesOff);
  // The return leaves trim, sticks and switches untouched: their outputs keep the values they had
  // at the crash.
  if (isCrashed) {
    kThrottle_rev = 0.0f;
    kThrottle_aft = 0.0f;
    inputThrottle_internal = 0.0f;
    inputThrottle_output = 0.0f;
    // A boost that was running when the aircraft crashed would otherwise keep
    // the multiplier (and the nitro sound) up for as long as the wreck lies there.
    kThrottle_ntr = 0.0f;
    kThrottle_ntr_time = 0.0f;
    kThrottle_ntr_multiplier = 1.0f;
    return;
  }
  // Ahead of the sticks, so a trim or sensitivity change already counts in this step's outputs.
  processTrimAndSensivity();

  // The three modifiers must be fresh before processThrottle() reads reverse and afterburner and
  // processNitro() reads nitro.
  kThrottle_aft = modifierValue(input, inputThrottleAfterburnerSource, inputThrottleAfterburnerSourceAxisName,
                                kAfterburner, kThrottle_aft);
  kThrottle_ntr =
      modifierValue(input, inputThrottleNitroSource, inputThrottleNitroSourceAxisName, kNitro, kThrottle_ntr);
  kThrottle_rev = modifierValue(input, inputThrottleReverseSource, inputThrottleReverseSourceAxisName, kReverse,
                                kThrottle_rev);
  processThrottle(input);
  processNitro(fixedDeltaTime);

  // The braces fill Stick in declaration order. The two filters and the trim are neighbouring
  // floats, so swapping them would compile without complaint.
  processStick(input,
               {inputElevatorSource, inputElevatorSourceExpK, inputElevatorSourceAxisName, kElevatorInc,
                kElevatorDec, inputElevatorKeySmoothFilter, inputElevatorGlobalSmoothFilter, inputElevatorTrim,
                inputElevator_internal, inputElevator_output, TSensivityChannel::elevator},
               speed);
  processStick(input,
               {inputAileronsSource, inputAileronsSourceExpK, inputAileronsSourceAxisName, kAileronsInc,
                kAileronsDec, inputAileronsKeySmoothFilter, inputAileronsGlobalSmoothFilter, inputAileronsTrim,
                inputAilerons_internal, inputAilerons_output, TSensivityChannel::ailerons},
               speed);
  processStick(input,
               {inputRudderSource, inputRudderSourceExpK, inputRudderSourceAxisName, kRudderInc, kRudderDec,
                inputRudderKeySmoothFilter, inputRudderGlobalSmoothFilter, inputRudderTrim, inputRudder_internal,
                inputRudder_output, TSensivityChannel::rudder},
               speed);

  // The last value is the output without a source: gears settle at 1, the other three switches at
  // 0.
  processSwitch(input, {inputGearsSource, inputGearsSourceExpK, inputGearsSourceAxisName, kGearsToggle,
                        inputGearsKeySmoothFilter, inputGearsGlobalSmoothFilter, inputGears_internal,
                        inputGears_output, &inputGears_internal_enabled, 1.0f});
  processSwitch(input, {inputFlapsSource, inputFlapsSourceExpK, inputFlapsSourceAxisName, kFlapsToggle,
                        inputFlapsKeySmoothFilter, inputFlapsGlobalSmoothFilter, inputFlaps_internal,
                        inputFlaps_output, &inputFlaps_internal_enabled, 0.0f});
  // A null enabled pointer makes the brakes follow the key: on while held, easing off after
  // release.
  processSwitch(input, {inputBrakesSource, inputBrakesSourceExpK, inputBrakesSourceAxisName, kBrakesInc,
                        inputBrakesKeySmoothFilter, inputBrakesGlobalSmoothFilter, inputBrakes_internal,
                        inputBrakes_output, nullptr, 0.0f});
  processSwitch(input, {inputTrailsSource, inputTrailsSourceExpK, inputTrailsSourceAxisName, kTrailsToggle,
                        inputTrailsKeySmoothFilter, inputTrailsGlobalSmoothFilter, inputTrails_internal,
                        inputTrails_output, &inputTrails_internal_enabled, 0.0f});
}

void GAircraft::ProcessInput() {
  // Falls back to the current engine when the component has none of its own; with neither, the
  // outputs keep their last values.
  Engine* e = engine() ? engine() : Engine::current();
  if (!e) return;
  ProcessInputChannels(e->input(), isCrashed, speed, e->time().fixedDeltaTime);
}

void GAircraftInput::processTrimAndSensivity() {
  // While the trim key is held, each fresh press of a stick key moves the trim one step.
  // processStick() still reads the same keys, so the stick deflects as well.
  if (held(kTrim)) {
    struct {
      KeySlot increment, decrement;
      // A reference, so the loop changes the real trim fields although the array is const.
      float& trim;
    } const sticks[] = {{kElevatorInc, kElevatorDec, inputElevatorTrim},
                        {kAileronsInc, kAileronsDec, inputAileronsTrim},
                        {kRudderInc, kRudderDec, inputRudderTrim}};
    for (const auto& s : sticks) {
      if (pressed(s.increment)) stepUp(s.trim, inputTrimStep, inputTrimMax);
      if (pressed(s.decrement)) stepDown(s.trim, inputTrimStep, inputTrimMin);
    }
  }
  // Down goes first: pressed together the two cancel out, but at the minimum the down step is
  // refused and a net step up remains.
  if (pressed(kSensivityDec)) stepDown(inputSensivity, inputSensivityStep, inputSensivityMin);
  if (pressed(kSensivityInc)) stepUp(inputSensivity, inputSensivityStep, inputSensivityMax);
}

// Works out one modifier (afterburner, nitro or reverse) as 0..1 without smoothing. The user
// source hands back the current value, so what other code has set survives, apart from the clamp.
float GAircraftInput::modifierValue(const Input& input, TAxisSource source, const std::string& axisName,
                                    KeySlot key, float current) const {
  const float k = held(key) ? 1.0f : 0.0f;
  const float a = readsAxis(source) ? input.getAxis(axisName) : 0.0f;
  // The throttle's exponent serves all three modifiers.
  const float e = inputThrottleSourceExpK;
  float v = 0.0f;
  switch (source) {
    case TAxisSource::keys:
    case TAxisSource::keys_exp: v = k; break;
    // Maps -1..1 to 0..1, so a centred axis gives 0.5 and only full negative travel gives 0.
    case TAxisSource::axis: v = a * 0.5f + 0.5f; break;
    case TAxisSource::inv_axis: v = -a * 0.5f + 0.5f; break;
    case TAxisSource::axis_exp: v = ProcessInputAxisPow(a * 0.5f + 0.5f, e); break;
    case TAxisSource::inv_axis_exp: v = ProcessInputAxisPow(-a * 0.5f + 0.5f, e); break;
    case TAxisSource::user: v = current; break;
    // Here the axis only adds its deflection: centred it adds nothing, and at full travel without
    // the key it gives 0.5.
    case TAxisSource::mix: v = k + a * 0.5f; break;
    // The curved axis rests at 0.5; taking that off makes a centred axis add nothing to the key.
    case TAxisSource::mix_exp: v = k + ProcessInputAxisPow(a * 0.5f + 0.5f, e) - 0.5f; break;
    case TAxisSource::inv_mix: v = k - a * 0.5f; break;
    case TAxisSource::inv_mix_exp: v = k + ProcessInputAxisPow(-a * 0.5f + 0.5f, e) - 0.5f; break;
    default: v = 0.0f; break;
  }
  return clamp01(v);
}

void GAircraftInput::processThrottle(const Input& input) {
  const TAxisSource source = inputThrottleSource;
  // The throttle setting chosen by keys. It stays where it was left on release, unlike a stick,
  // which returns to centre; inputThrottle_internal follows it smoothly.
  float& k2 = inputThrottle_internal2;
  if (source == TAxisSource::user) {
    k2 = clamp01(k2);
  } else if (source == TAxisSource::keys || source == TAxisSource::keys_exp || source == TAxisSource::mix ||
             source == TAxisSource::inv_mix) {
    // One step per call while held, so a step of 0.01 takes about 100 calls from idle to full.
    if (held(kThrottleInc)) k2 = std::min(k2 + inputThrottleIncrementDecrementStep, 1.0f);
    if (held(kThrottleDec)) k2 = std::max(k2 - inputThrottleIncrementDecrementStep, 0.0f);
    for (int i = 0; i <= 10; ++i)  // 0 % … 100 %: the last held key wins
      if (held(static_cast<KeySlot>(kThrottle0p + i))) k2 = static_cast<float>(i) * 0.1f;
  }

  const float a = readsAxis(source) ? input.getAxis(inputThrottleSourceAxisName) : 0.0f;
  const float e = inputThrottleSourceExpK;
  const float g = inputThrottleGlobalSmoothFilter;
  float& i = inputThrottle_internal;
  switch (source) {
    case TAxisSource::keys:
    case TAxisSource::keys_exp: i = towards(i, k2, g); break;
    case TAxisSource::axis: i = towards(i, a * 0.5f + 0.5f, g); break;
    case TAxisSource::inv_axis: i = towards(i, -a * 0.5f + 0.5f, g); break;
    case TAxisSource::axis_exp: i = towards(i, ProcessInputAxisPow(a * 0.5f + 0.5f, e), g); break;
    case TAxisSource::inv_axis_exp: i = towards(i, ProcessInputAxisPow(-a * 0.5f + 0.5f, e), g); break;
    case TAxisSource::user: break;
    // The throttle mixes take the whole axis value, unlike the sticks' half.
    case TAxisSource::mix: i = towards(i, k2 + a, g); break;
    case TAxisSource::inv_mix: i = towards(i, k2 - a, g); break;
    // With exponent 2 and an axis at 0.25, 0.75 bends to 0.625, so 0.125 is added to the key
    // setting.
    case TAxisSource::mix_exp: i = towards(i, k2 + ProcessInputAxisPow(a + 0.5f, e) - 0.5f, g); break;
    case TAxisSource::inv_mix_exp: i = towards(i, k2 + ProcessInputAxisPow(-a + 0.5f, e) - 0.5f, g); break;
    default: i = towards(i, 0.0f, g); break;
  }
  // The clamped value is also the next step's starting point, so a mix target above 1 cannot build
  // up an excess that has to be worked off later.
  i = clamp01(i);

  // With either source on user, inputThrottle_output is not written here and stays as other code
  // set it.
  if (source != TAxisSource::user && inputThrottleAfterburnerSource != TAxisSource::user) {
    float target = i;
    // Reverse wins over afterburner, and either one replaces the throttle setting rather than
    // scaling it. A full afterburner with multiplier 1.5 aims at 1.5 even with the throttle at
    // 0.3. The setting itself is kept, so the output eases back to it afterwards.
    if (kThrottle_rev > 0.0f)
      target = kThrottle_rev * inputThrottleReverseMultiplier;
    else if (kThrottle_aft > 0.0f)
      target = kThrottle_aft * inputThrottleAfterburnerMultiplier;
    inputThrottle_output = towards(inputThrottle_output, target, inputThrottleKeySmoothFilter);
  }
}

// Runs one of three phases per step: boosting while time is left, falling back to 1, or ready for
// the next charge. A new charge cannot start before the fall-back is over.
void GAircraftInput::processNitro(float fixedDeltaTime) {
  const float f = inputThrottleNitroFilter;
  float& m = kThrottle_ntr_multiplier;
  if (kThrottle_ntr_time > 0.0f) {
    kThrottle_ntr_time = std::max(kThrottle_ntr_time - fixedDeltaTime, 0.0f);
    m = towards(m, inputThrottleNitroMultiplier, f);
  } else if (m > 1.01f) {
    m = towards(m, 1.0f, f);
    // Smoothing alone only creeps towards 1. With a filter of 0.5, 1.016 moves to 1.008 and is
    // then set to 1, which ends this phase.
    if (m <= 1.01f) m = 1.0f;
  } else if (kThrottle_ntr > 0.25f && inputThrottleNitroCount > 0) {
    // Triggered by level, not by a fresh press: keeping the key down spends another charge as soon
    // as the previous boost has faded. The multiplier starts rising on the next step.
    --inputThrottleNitroCount;
    kThrottle_ntr_time = inputThrottleNitroTime;
  }
}

void GAircraftInput::processStick(const Input& input, const Stick& c, float speed) {
  float& i = c.internal;
  float& o = c.output;
  if (c.source == TAxisSource::user) {
    i = clamp01(i);
  } else if (followsKeys(c.source)) {
    const bool up = held(c.increment), down = held(c.decrement);
    // Both keys together count as none and aim at the centre.
    const float target = up && !down ? 1.0f : (down && !up ? 0.0f : 0.5f);
    i = towards(i, target, c.keyFilter);
  }

  const float a = readsAxis(c.source) ? input.getAxis(c.axisName) : 0.0f;
  const float e = c.exponent;
  const float t = c.trim;
  const float g = c.globalFilter;
  // Trim is added before this scaling, so it weakens with speed too. With a total scale of 0.5, a
  // centred stick with trim 0.1 gives 0.55.
  auto S = [&](float v) { return ProcessInputSensivity(v, c.channel, speed); };
  auto X = [&](float v) { return ProcessInputAxisPow(v, e); };
  switch (c.source) {
    case TAxisSource::keys: o = towards(o, S(t + i), g); break;
    case TAxisSource::keys_exp: o = towards(o, S(t + X(i)), g); break;
    case TAxisSource::axis: o = towards(o, S(t + a * 0.5f + 0.5f), g); break;
    case TAxisSource::inv_axis: o = towards(o, S(t - a * 0.5f + 0.5f), g); break;
    case TAxisSource::axis_exp: o = towards(o, S(t + X(a * 0.5f + 0.5f)), g); break;
    case TAxisSource::inv_axis_exp: o = towards(o, S(t + X(-a * 0.5f + 0.5f)), g); break;
    // The output is left alone, but the clamp at the end still applies to it.
    case TAxisSource::user: break;
    // Both parts rest at 0.5, so one centre is taken off. With no trim and a scale of 1, a full
    // key (1) against a full opposite axis (0) gives 0.5.
    case TAxisSource::mix: o = towards(o, S(t + i) + S(t + a * 0.5f + 0.5f) - 0.5f, g); break;
    case TAxisSource::inv_mix: o = towards(o, S(t + i) + S(t - a * 0.5f + 0.5f) - 0.5f, g); break;
    case TAxisSource::mix_exp: o = towards(o, S(t + i) + S(t + X(a * 0.5f + 0.5f)) - 0.5f, g); break;
    case TAxisSource::inv_mix_exp: o = towards(o, S(t + i) + S(t + X(-a * 0.5f + 0.5f)) - 0.5f, g); break;
    // Without a source the stick rests at centre, where trim still works.
    default: o = towards(o, S(t + 0.5f), g); break;
  }
  o = clamp01(o);
}

void GAircraftInput::processSwitch(const Input& input, const Switch& c) {
  float& i = c.internal;
  float& o = c.output;
  if (c.source == TAxisSource::user) {
    i = clamp01(i);
  } else if (followsKeys(c.source)) {
    if (c.enabled) {
      // Held, not pressed: a short press flips the switch, a long hold swings it back and forth.
      if (held(c.key)) {
        // The flag flips only near an end of the travel, so a press on the way is ignored. With a
        // key filter of 0.1, a hold from 0 needs 22 steps to pass 0.9, and the next held step
        // flips it back.
        if (i > 0.9f) *c.enabled = false;
        else if (i < 0.1f) *c.enabled = true;
      }
      // Runs without the key too, so a short tap carries the switch all the way.
      i = towards(i, *c.enabled ? 1.0f : 0.0f, c.keyFilter);
    } else {
      i = towards(i, held(c.key) ? 1.0f : 0.0f, c.keyFilter);
    }
  }

  const float a = readsAxis(c.source) ? input.getAxis(c.axisName) : 0.0f;
  const float g = c.globalFilter;
  auto X = [&](float v) { return ProcessInputAxisPow(v, c.exponent); };
  switch (c.source) {
    case TAxisSource::keys: o = towards(o, i, g); break;
    case TAxisSource::keys_exp: o = towards(o, X(i), g); break;
    case TAxisSource::axis: o = towards(o, a * 0.5f + 0.5f, g); break;
    case TAxisSource::inv_axis: o = towards(o, -a * 0.5f + 0.5f, g); break;
    case TAxisSource::axis_exp: o = towards(o, X(a * 0.5f + 0.5f), g); break;
    case TAxisSource::inv_axis_exp: o = towards(o, X(-a * 0.5f + 0.5f), g); break;
    case TAxisSource::user: break;
    // The internal value rests at 0 or 1, not at 0.5, so the axis just shifts it: 1 with a full
    // negative axis gives 0.5.
    case TAxisSource::mix: o = towards(o, i + a * 0.5f, g); break;
    case TAxisSource::inv_mix: o = towards(o, i - a * 0.5f, g); break;
    // A centred axis contributes 0.5, which is taken off again, leaving the curved key value
    // alone.
    case TAxisSource::mix_exp: o = towards(o, X(i) + X(a * 0.5f + 0.5f) - 0.5f, g); break;
    case TAxisSource::inv_mix_exp: o = towards(o, X(i) + X(-a * 0.5f + 0.5f) - 0.5f, g); break;
    default: o = towards(o, c.noneTarget, g); break;
  }
  o = clamp01(o);
}

}  // namespace wh
