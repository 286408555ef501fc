/*
 * Drives an aircraft's engine, stall and crash sounds and puts the aircraft back into flight on
 * request. start() walks the node tree once, sorting audio sources into four fixed arrays by flags
 * in the node names, and remembers the start placement. After that, update() passes the frame time
 * to processSounds(), which reads the inputs, has levels() turn them into pitch and volume, and
 * writes these to the collected sources. The crash flag of the aircraft links the two halves:
 * processSounds() plays the crash sounds when it rises, and recoverVehicle() clears it.
 */
#include "flight/rig/GSCameraAux.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/pivots/GPivot.h"
#include "flight/tags/TagReader.h"

namespace wh {
namespace {

constexpr int kSearchDepth = 11;  ///< levels below the own node

// A scale of 0 (or one that is no number) would make every level infinite.
float scaled(float input, float scale) {
  if (!std::isfinite(scale) || scale == 0.0f) scale = 1.0f;
  return input / scale;
}

// Infinity gives 0 just as NaN does, so a broken input ends in silence rather than full volume.
float unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// The count moves only on success, and callers change a source only after a true result. A node
// without an AudioSource therefore takes no slot and its tags are not read. The smaller of the two
// limits keeps a large countmax from writing past the array.
bool add(GSCameraAux::Sounds& sounds, int& count, int countmax, AudioSource* s) {
  if (!s || count >= std::min(countmax, GSCameraAux::kMaxSounds)) return false;
  sounds[static_cast<std::size_t>(count++)] = s;
  return true;
}

}  // namespace

// For example, with both inputs at 0.6, scales of 1, the default bases 1 and 0.1 and full master
// volume, the low sound gets pitch 2.2 at volume 1, and the high sound pitch 0.85 at volume 0.4.
GSCameraSoundLevels GSCameraAux::levels(float inputMin, const GSCameraSoundParams& low, float inputMax,
                                        const GSCameraSoundParams& high, float globalVolume) {
  GSCameraSoundLevels l;
  const float g = unit(globalVolume);
  const float rMin = scaled(inputMin, low.pivotScale);
  l.pitchMin = rMin * 2.0f * low.pitchScale + low.pitchBase;
  l.volumeMin = g * unit(2.0f * rMin);
  const float rMax = scaled(inputMax, high.pivotScale);
  // The pitch jumps at 0.5, but the volume starts from 0 there, so the step is not heard. A NaN
  // ratio fails this comparison and leaves the high sound silent.
  if (rMax > 0.5f) {
    l.pitchMax = rMax * 1.25f * high.pitchScale + high.pitchBase;
    l.volumeMax = g * unit((rMax - 0.5f) * 4.0f);
  } else {
    l.pitchMax = high.pitchBase;
    l.volumeMax = 0.0f;
  }
  return l;
}

GSCameraSoundLevels GSCameraAux::levels(float input, float scale, float globalVolume) {
  const GSCameraSoundParams p{"", scale, 1.0f, 1.0f};
  return levels(input, p, input, p, globalVolume);
}

// An input of 10000 gives a ratio of 0.5: the low sound is at full volume and the high one is
// about to fade in.
GSCameraSoundLevels GSCameraAux::levels(float input, float globalVolume) { return levels(input, 20000.0f, globalVolume); }

GSCameraSoundParams GSCameraAux::lowParams() const {
  return {soundmin_pivotId, soundmin_pivotScale, soundmin_pitchBase, soundmin_pitchScale};
}
GSCameraSoundParams GSCameraAux::highParams() const {
  return {soundmax_pivotId, soundmax_pivotScale, soundmax_pitchBase, soundmax_pitchScale};
}

void GSCameraAux::start() {
  if (Node* meter = engine()->find(searchScreenAutopilotMeterObjectName)) autopilotmeter = meter->getComponent<Text>();
  if (searchSounds) {
    // Emptying the slots first keeps a repeated start() from listing the same sources twice.
    // Parameters read from tags are not reset.
    soundmin = soundmax = soundstall = soundcrash = Sounds{};
    soundmin_count = soundmax_count = soundstall_count = soundcrash_count = 0;
    collect(*node(), 0);
  }
  sm = node()->getComponent<GAircraft>();
  // The placement has to be taken here, before the aircraft moves, because recoverVehicle()
  // returns to it in reset mode.
  if (sm && enableRecoverVehicle) {
    enableRecoverVehiclePosition = sm->node()->position();
    enableRecoverVehicleRotation = sm->node()->eulerAngles();
  }
}

void GSCameraAux::collect(Node& n, int depth) {
  // An inactive node hides its whole subtree, including any active children.
  if (!n.activeInHierarchy()) return;
  // Depth 0 is the own node, whose name is not checked for sound flags. The flags below are tried
  // in order, so a node carrying two of them joins only the first group.
  if (searchSounds && depth > 0) {
    const std::string& name = n.name();
    AudioSource* s = n.getComponent<AudioSource>();
    // Tag values keep the current setting when absent, so a later node overrides only what it names.
    auto readTags = [&](std::string& id, float& scale, float& base, float& pitchScale) {
      id = GAircraft::ReplaceStringIgnoreCase(name, "pivotId", id);
      scale = GAircraft::ReplaceFloatIgnoreCase(name, "pivotScale", scale);
      base = GAircraft::ReplaceFloatIgnoreCase(name, "pitchBase", base);
      pitchScale = GAircraft::ReplaceFloatIgnoreCase(name, "pitchScale", pitchScale);
    };
    if (TagReader::hasFlag(name, "_soundmin_")) {
      // Read before add() raises the count, so the first copy starts at once and the third after 2
      // × 1.7 = 3.4 s.
      const int n0 = soundmin_count;
      if (add(soundmin, soundmin_count, soundmin_countmax, s)) {
        s->loop = true;
        // The loop starts playing silently and becomes audible only when processSounds() sets its
        // level.
        s->volume = 0;
        readTags(soundmin_pivotId, soundmin_pivotScale, soundmin_pitchBase, soundmin_pitchScale);
        s->playDelayed(static_cast<float>(n0) * kLowStagger);
      }
    } else if (TagReader::hasFlag(name, "_soundmax_")) {
      const int n0 = soundmax_count;
      if (add(soundmax, soundmax_count, soundmax_countmax, s)) {
        s->loop = true;
        s->volume = 0;
        readTags(soundmax_pivotId, soundmax_pivotScale, soundmax_pitchBase, soundmax_pitchScale);
        s->playDelayed(static_cast<float>(n0) * kHighStagger);
      }
    } else if (TagReader::hasFlag(name, "_soundstall_")) {
      const int n0 = soundstall_count;
      if (add(soundstall, soundstall_count, soundstall_countmax, s)) {
        s->loop = true;
        s->volume = 0;
        s->playDelayed(static_cast<float>(n0) * kHighStagger);
      }
    } else if (TagReader::hasFlag(name, "_soundcrash_")) {
      if (add(soundcrash, soundcrash_count, soundcrash_countmax, s)) {
        // Crash sounds are only prepared here; processSounds() starts them.
        s->loop = false;
        s->volume = 0;
      }
    }
  }
  // Checked after the node itself has been handled, so nodes on the deepest level still count but
  // their children do not.
  if (depth >= kSearchDepth) return;
  for (const auto& c : n.children()) collect(*c, depth + 1);
}

void GSCameraAux::update() { processSounds(engine()->time().unscaledDeltaTime); }

void GSCameraAux::processSounds(float dt) {
  // Fires on the frame after the time left falls below zero. Adding the period instead of
  // assigning it keeps the overshoot: -0.01 becomes 0.24 with a period of 0.25. After a long frame
  // it fires on several frames in a row until it has caught up, and a period of 0 fires on every
  // frame once below zero.
  auto tick = [dt](float& left, float period) {
    if (left >= 0.0f) {
      left -= dt;
      return false;
    }
    left += period;
    return true;
  };
  // Both timers are advanced before the early return and outside the condition in drive, where
  // short-circuiting could skip one.
  const bool shortTick = tick(ProcessSounds_timeLeft, ProcessSounds_granularityTime);
  const bool longTick = tick(ProcessSounds_timeLeft2, ProcessSounds_granularityTime2);
  if (!searchSounds || !sm) return;

  const float iMin = GPivot::toTAxisValue(soundmin_pivotId, sm, "throttle");
  const float iMax = GPivot::toTAxisValue(soundmax_pivotId, sm, "throttle");
  GSCameraSoundLevels l = levels(iMin, lowParams(), iMax, highParams(), GAircraft::globalVolume());
  if (GAircraft::isSimulationPaused() || sm->isCrashed) l.volumeMin = l.volumeMax = 0.0f;

  auto drive = [&](Sounds& sounds, int count, float volume, float pitch) {
    for (int i = 0; i < count; ++i) {
      AudioSource* s = sounds[static_cast<std::size_t>(i)];
      s->volume = volume;
      // Volume follows every frame, but pitch waits for a tick. A drift of 0.008 is below the
      // default granularity and is applied only on the long tick. Silent sources keep their old
      // pitch, which also keeps a NaN pitch from a NaN input away from them.
      if (volume > 0.0f &&
          (longTick || (shortTick && std::fabs(s->pitch - pitch) >= ProcessSounds_granularityPitch)))
        s->pitch = pitch;
    }
  };
  drive(soundmin, soundmin_count, l.volumeMin, l.pitchMin);
  drive(soundmax, soundmax_count, l.volumeMax, l.pitchMax);

  // Unlike the engine sounds, the stall sound is not muted by a pause, only by a crash.
  const float stallVolume = sm->isCrashed ? 0.0f : unit(sm->stall) * unit(GAircraft::globalVolume());
  for (int i = 0; i < soundstall_count; ++i) soundstall[static_cast<std::size_t>(i)]->volume = stallVolume;

  // iscrashed makes this run once per crash. The volume is taken at that moment and does not
  // follow later changes of the master volume.
  if (sm->isCrashed && !iscrashed) {
    iscrashed = true;
    for (int i = 0; i < soundcrash_count; ++i) {
      AudioSource* s = soundcrash[static_cast<std::size_t>(i)];
      s->volume = unit(GAircraft::globalVolume());
      s->playDelayed(static_cast<float>(i) * kCrashStagger);
    }
  } else if (!sm->isCrashed) {
    iscrashed = false;
  }
}

bool GSCameraAux::recoverVehicle() {
  if (!sm) return true;
  // With the flag cleared, the next processSounds() call also resets iscrashed, so another crash
  // is heard again.
  sm->isCrashed = false;
  const float scale = sm->globalSimulationScale;
  if (enableRecoverVehicleReset) {
    sm->placeAt(enableRecoverVehiclePosition, enableRecoverVehicleRotation, true, 0.0f, true, 0.0f);
  } else {
    const Input& in = engine()->input();
    // Height and speed both grow with the simulation scale: at 0.1 the aircraft is placed 5 units
    // up, or 50 with Shift.
    const float up = (in.getKey("left shift") || in.getKey("right shift")) ? kRecoverHeightShift : kRecoverHeight;
    const Vec3 at = node()->position() + Vec3(0, up * scale, 0);
    // Only the heading survives; roll is levelled and pitch is set to the fixed climb angle.
    sm->placeAt(at, Vec3(kRecoverPitch, sm->node()->eulerAngles().y, 0), true, kRecoverSpeed * scale);
  }
  sm->ignore_check_simulation_broken();
  return true;
}

// Only settings are registered. Sources, counts, timers and the start placement are running state
// that start() and processSounds() fill.
WH_REGISTER_COMPONENT(GSCameraAux, [](auto& t) {
  t.field("searchSounds", &GSCameraAux::searchSounds);
  t.field("soundmin_countmax", &GSCameraAux::soundmin_countmax);
  t.field("soundmin_pivotId", &GSCameraAux::soundmin_pivotId);
  t.field("soundmin_pivotScale", &GSCameraAux::soundmin_pivotScale);
  t.field("soundmin_pitchBase", &GSCameraAux::soundmin_pitchBase);
  t.field("soundmin_pitchScale", &GSCameraAux::soundmin_pitchScale);
  t.field("soundmax_countmax", &GSCameraAux::soundmax_countmax);
  t.field("soundmax_pivotId", &GSCameraAux::soundmax_pivotId);
  t.field("soundmax_pivotScale", &GSCameraAux::soundmax_pivotScale);
  t.field("soundmax_pitchBase", &GSCameraAux::soundmax_pitchBase);
  t.field("soundmax_pitchScale", &GSCameraAux::soundmax_pitchScale);
  t.field("soundstall_countmax", &GSCameraAux::soundstall_countmax);
  t.field("soundcrash_countmax", &GSCameraAux::soundcrash_countmax);
  t.field("ProcessSounds_granularityPitch", &GSCameraAux::ProcessSounds_granularityPitch);
  t.field("ProcessSounds_granularityTime", &GSCameraAux::ProcessSounds_granularityTime);
  t.field("ProcessSounds_granularityTime2", &GSCameraAux::ProcessSounds_granularityTime2);
  t.field("searchScreenAutopilotMeterObjectName", &GSCameraAux::searchScreenAutopilotMeterObjectName);
  t.field("enableRecoverVehicle", &GSCameraAux::enableRecoverVehicle);
  t.field("enableRecoverVehicleReset", &GSCameraAux::enableRecoverVehicleReset);
});

WH_REGISTER_ALIAS("GSCamera", "GSCameraAux")

}  // namespace wh
