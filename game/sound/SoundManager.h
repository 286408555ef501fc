#pragma once
// The player aircraft's sounds: engine, gear, crash and checkpoint. On the
// aircraft's node; sources not set in the scene are taken from the nodes of
// the same names below a child "Sounds" ("Engine idle", "Engine full",
// "Engine inside", "Gear start", "Gear middle", "Gear end", "Crash",
// "Crash water", "Check point"), and `throttle` from the first
// ThrottleReplicator in the aircraft.
//
// Engine, every frame, with t the smoothed throttle (0..1) and s the stored
// effects volume (0..1; 0 while the effects are muted):
//   jet        idle pitch 1 − 0.5 t, volume (0.75 − 0.5 t) s; full 0.5 + 0.75 t, (0.25 + 0.5 t) s
//   propeller  idle pitch 1 + 0.2 t, volume (0.8 + 0.2 t) s;  full 0.5 + 0.5 t,  (0.5 + 0.5 t) s
//   inside     engineInside only: pitch 1 − 0.5 t, volume (1 − 0.5 t) s
// Gear: Gear() plays gearStart (it is called when the aircraft's gear channel
// starts to move); from 1 s on gearMiddle loops; at gearTime
// it stops and gearEnd plays.
// Death(water) plays the crash (and the water crash) once per aircraft and
// stops every engine and gear sound.
#include <cstdint>

#include "engine/core/Component.h"

namespace wh {

class AudioSource;
class GAircraft;
class ThrottleReplicator;

class SoundManager : public Component {
 public:
  AudioSource* engineInside = nullptr;
  AudioSource* engineIdle = nullptr;
  AudioSource* engineFull = nullptr;
  AudioSource* gearStart = nullptr;
  AudioSource* gearMiddle = nullptr;
  AudioSource* gearEnd = nullptr;
  AudioSource* crash = nullptr;
  AudioSource* crashWater = nullptr;
  AudioSource* checkPoint = nullptr;
  ThrottleReplicator* throttle = nullptr;
  float gearTime = 3.0f;    ///< s from Gear() to the end clunk
  float deployTime = 0.0f;  ///< s of game time at the last Gear()
  bool gear = false;        ///< a gear movement is sounding
  bool prop = false;        ///< propeller (true) or jet engine sound
  bool inside = false;      ///< cockpit sound set
  bool wasInside = false;
  bool isDead = true;       ///< the crash sound has not played yet

  static constexpr float kGearMiddleDelay = 1.0f;  ///< s after Gear() before the motor loop

  /// Pitch and volume (before the effects volume) of one engine sound.
  struct Level {
    float pitch, volume;
  };
  static Level idleLevel(bool prop, float throttle);
  static Level fullLevel(bool prop, float throttle);
  static Level insideLevel(float throttle);

  void start() override;
  void update() override;

  /// The landing gear starts to move.
  void Gear();
  /// The crash sound; `water` adds the water crash. Only the first call sounds.
  void Death(bool water);
  /// A checkpoint was passed.
  void CheckPoint();

 private:
  void findSources();
  void applyInside();
  float effectsVolume();
  GAircraft* aircraft_ = nullptr;
  float lastGear_ = 0.0f;
  bool gearMoving_ = false;
  std::uint64_t settingsSeen_ = 0;
  float effects_ = 0.0f;
};

}  // namespace wh
