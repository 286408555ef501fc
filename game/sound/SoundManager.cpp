/*
 * Drives the sound sources of one aircraft from its throttle, gear channel and cockpit flag. start
 * resolves the sources and picks the audible engine set; update then sets pitch and volume each
 * frame, detects gear movement and runs the timed gear sequence that Gear() opens. isDead reads
 * inverted: it is true until Death() and gates the engine, gear and crash paths. Any source may be
 * null, and its sound is then skipped.
 */
#include "game/sound/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "flight/aircraft/GAircraft.h"
#include "game/sound/SoundChannel.h"
#include "player/aircraft/ThrottleReplicator.h"

namespace wh {
namespace {
// Starts only a looping source; a one-shot source is enabled and left for a later play().
void setOn(AudioSource* s, bool on) {
  if (!s) return;
  s->setEnabled(on);
  if (on && s->loop && !s->isPlaying()) s->play();
  if (!on) s->stop();
}
void stop(AudioSource* s) {
  if (s) s->stop();
}
void play(AudioSource* s) {
  if (s) s->play();
}
void drive(AudioSource* s, SoundManager::Level l, float effects) {
  if (!s) return;
  s->pitch = l.pitch;
  s->volume = l.volume * effects;
}
}  // namespace

// At half throttle a jet gives idle pitch 0.75 and volume 0.5, full pitch 0.875 and volume 0.5, so
// the two cross-fade. A propeller raises both sounds instead, its idle volume going from 0.8 to 1.
SoundManager::Level SoundManager::idleLevel(bool prop, float t) {
  return prop ? Level{1.0f + 0.2f * t, 0.8f + 0.2f * t} : Level{1.0f - 0.5f * t, 0.75f - 0.5f * t};
}
SoundManager::Level SoundManager::fullLevel(bool prop, float t) {
  return prop ? Level{0.5f + 0.5f * t, 0.5f + 0.5f * t} : Level{0.5f + 0.75f * t, 0.25f + 0.5f * t};
}
SoundManager::Level SoundManager::insideLevel(float t) { return {1.0f - 0.5f * t, 1.0f - 0.5f * t}; }

void SoundManager::findSources() {
  Node* sounds = node()->find("Sounds");
  auto take = [sounds](AudioSource*& s, const char* name) {
    if (s || !sounds) return;
    if (Node* n = sounds->find(name)) s = n->getComponent<AudioSource>();
  };
  take(engineInside, "Engine inside");
  take(engineIdle, "Engine idle");
  take(engineFull, "Engine full");
  take(gearStart, "Gear start");
  take(gearMiddle, "Gear middle");
  take(gearEnd, "Gear end");
  take(crash, "Crash");
  take(crashWater, "Crash water");
  take(checkPoint, "Check point");
  if (!throttle) throttle = node()->getComponentInChildren<ThrottleReplicator>(true);
}

void SoundManager::start() {
  findSources();
  aircraft_ = node()->getComponentInParent<GAircraft>();
  // Taking the present gear value as the baseline keeps an aircraft that starts with its gear at 1
  // from sounding a movement on the first update.
  if (aircraft_) lastGear_ = aircraft_->inputGears_output;
  wasInside = inside;
  applyInside();
}

void SoundManager::applyInside() {
  if (!isDead) return;  // after the crash the engine stays silent
  setOn(engineFull, !inside);
  setOn(engineIdle, !inside);
  setOn(engineInside, inside);
}

float SoundManager::effectsVolume() {
  if (settingsSeen_ != SoundSettings::version()) {
    settingsSeen_ = SoundSettings::version();
    effects_ = SoundSettings::effective(SoundChannel::Sound);
  }
  return effects_;
}

void SoundManager::update() {
  const float s = effectsVolume();
  const float t = throttle ? std::clamp(throttle->throttle, 0.0f, 1.0f) : 0.0f;
  if (inside != wasInside) {
    wasInside = inside;
    applyInside();
  }
  if (isDead) {
    if (inside) {
      drive(engineInside, insideLevel(t), s);
    } else {
      drive(engineIdle, idleLevel(prop, t), s);
      drive(engineFull, fullLevel(prop, t), s);
    }
  }
  // The channel may be a step or a ramp: a movement sounds once, when it begins.
  if (aircraft_) {
    const bool moving = aircraft_->inputGears_output != lastGear_;
    lastGear_ = aircraft_->inputGears_output;
    // With channel values 0, 0.5, 1, 1 in successive frames, moving is true twice but Gear() runs
    // only at 0.5; the frame without a change rearms it.
    if (moving && !gearMoving_) Gear();
    gearMoving_ = moving;
  }
  if (!gear) return;
  const float since = static_cast<float>(engine()->time().time) - deployTime;
  // With gearTime 3 and Gear() at 10 s, the middle sound starts at 11 s and the end sound at 13 s.
  // A frame that jumps past gearTime goes straight to the end sound.
  if (since >= kGearMiddleDelay && gearMiddle && !gearMiddle->isPlaying() && since < gearTime) gearMiddle->play();
  if (since >= gearTime) {
    // The motor loop would otherwise run on under the clunk until the next movement.
    stop(gearMiddle);
    play(gearEnd);
    gear = false;
  }
}

void SoundManager::Gear() {
  if (!isDead) return;
  if (gearMiddle) {
    // A second movement during the first restarts the sequence, so the middle sound has to stop
    // and wait out its delay again.
    gearMiddle->stop();
    gearMiddle->volume = effectsVolume();
  }
  play(gearStart);
  gear = true;
  deployTime = static_cast<float>(engine()->time().time);
}

void SoundManager::Death(bool water) {
  if (!isDead) return;
  isDead = false;
  if (water) play(crashWater);
  play(crash);
  for (AudioSource* s : {engineFull, engineIdle, engineInside, gearStart, gearMiddle, gearEnd}) stop(s);
  // Clearing the flag keeps update() from playing gearEnd after the crash.
  gear = false;
}

void SoundManager::CheckPoint() { play(checkPoint); }

WH_REGISTER_COMPONENT(SoundManager, [](auto& t) {
  t.field("engineInside", &SoundManager::engineInside);
  t.field("engineIdle", &SoundManager::engineIdle);
  t.field("engineFull", &SoundManager::engineFull);
  t.field("gearStart", &SoundManager::gearStart);
  t.field("gearMiddle", &SoundManager::gearMiddle);
  t.field("gearEnd", &SoundManager::gearEnd);
  t.field("crash", &SoundManager::crash);
  t.field("crashWater", &SoundManager::crashWater);
  t.field("checkPoint", &SoundManager::checkPoint);
  t.field("throttle", &SoundManager::throttle);
  t.field("gearTime", &SoundManager::gearTime);
  t.field("prop", &SoundManager::prop);
  t.field("inside", &SoundManager::inside);
  t.op("Gear", &SoundManager::Gear);
  t.op("CheckPoint", &SoundManager::CheckPoint);
});

}  // namespace wh
