#pragma once
// GSCameraAux: the aircraft's rig component (on the aircraft node). It drives
// the engine, stall and crash sounds of the aircraft hierarchy, keeps the
// on-screen autopilot text for the assisted controller, and can put a crashed
// aircraft back into the air (recoverVehicle). Scene files may also call it
// GSCamera.
//
// Sound nodes, found once at start below the own node (depth first, children
// in order, active nodes only, at most eleven levels down), each with an
// AudioSource:
//   _soundmin_    low engine sound, looped; tags pivotId (input, default the
//                 throttle), pivotScale (input at full level, 1), pitchBase (1),
//                 pitchScale (1) set the low sounds' shared parameters (the
//                 last node found wins); copy n starts n × 1.7 s late
//   _soundmax_    high engine sound, the same tags; pitchBase defaults to 0.1;
//                 copy n starts n × 1.9 s late
//   _soundstall_  looped, volume follows the aircraft's stall (0..1)
//   _soundcrash_  played once per crash, copy n n × 1.7 s late
// Example node name: "engine low_soundmin_pivotid:rpm_pivotscale:2400_pitchbase:0.8_".
// The staggered starts keep several copies of one clip out of phase.
//
// Levels, with r = input / pivotScale (a pivotScale of 0 reads as 1) and the
// master volume g (GAircraft::globalVolume, 0..1):
//   low:  pitch = 2 r pitchScale + pitchBase, volume = g × clamp(2 r, 0, 1)
//   high: r > 0.5: pitch = 1.25 r pitchScale + pitchBase, volume = g × clamp(4 (r − 0.5), 0, 1)
//         else pitch = pitchBase, volume 0
// so the low sound fades in over the lower half of the input and the high
// sound over 0.5..0.75. Engine sounds are silent while the simulation is
// paused or the aircraft is crashed; pitches move only on the two timers'
// ticks (0.25 s when they differ by the pitch granularity, 5.25 s always),
// which spares the audio backend a resample every frame.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace wh {

class AudioSource;
class GAircraft;
class Text;

/// One set of sound levels for the low and high engine sounds.
struct GSCameraSoundLevels {
  float pitchMin = 0, volumeMin = 0;  ///< volume 0..globalVolume
  float pitchMax = 0, volumeMax = 0;
};

/// The shared parameters of one sound group (low or high).
struct GSCameraSoundParams {
  std::string pivotId;     ///< input name (GPivot::toTAxisValue); empty: the throttle
  float pivotScale = 1;    ///< input value that counts as full
  float pitchBase = 1;     ///< pitch at input 0
  float pitchScale = 1;    ///< pitch gained per unit of scaled input (× 2 low, × 1.25 high)
};

class GSCameraAux : public Component {
 public:
  static constexpr int kMaxSounds = 10;
  using Sounds = std::array<AudioSource*, kMaxSounds>;

  GAircraft* sm = nullptr;  ///< the aircraft on the own node, found at start
  bool searchSounds = true;

  Sounds soundmin{};
  int soundmin_countmax = kMaxSounds;
  int soundmin_count = 0;
  std::string soundmin_pivotId;
  float soundmin_pivotScale = 1;
  float soundmin_pitchBase = 1;
  float soundmin_pitchScale = 1;

  Sounds soundmax{};
  int soundmax_countmax = kMaxSounds;
  int soundmax_count = 0;
  std::string soundmax_pivotId;
  float soundmax_pivotScale = 1;
  float soundmax_pitchBase = 0.1f;
  float soundmax_pitchScale = 1;

  Sounds soundstall{};
  int soundstall_countmax = kMaxSounds;
  int soundstall_count = 0;
  Sounds soundcrash{};
  int soundcrash_countmax = kMaxSounds;
  int soundcrash_count = 0;

  bool iscrashed = false;  ///< the crash state seen last frame

  float ProcessSounds_granularityPitch = 0.01f;  ///< smallest pitch change applied on the short tick
  float ProcessSounds_granularityTime = 0.25f;   ///< s, short tick period
  float ProcessSounds_granularityTime2 = 5.25f;  ///< s, long tick period
  float ProcessSounds_timeLeft = 0;              ///< s to the next short tick
  float ProcessSounds_timeLeft2 = 0;             ///< s to the next long tick

  std::string searchScreenAutopilotMeterObjectName = "Screen autopilot meter";
  Text* autopilotmeter = nullptr;  ///< read by the assisted controller

  bool enableRecoverVehicle = true;
  bool enableRecoverVehicleReset = false;  ///< recover to the start placement instead of above the rig
  Vec3 enableRecoverVehiclePosition{0};    ///< world units, start placement
  Vec3 enableRecoverVehicleRotation{0};    ///< Euler degrees, start placement

  /// Start delays of the n-th copy of a sound, s of real time.
  static constexpr float kLowStagger = 1.7f, kHighStagger = 1.9f, kCrashStagger = 1.7f;
  /// Recovery height above the rig (× globalSimulationScale); the larger with Shift held.
  static constexpr float kRecoverHeight = 50, kRecoverHeightShift = 500;
  static constexpr float kRecoverSpeed = 100;  ///< world units/s × globalSimulationScale
  static constexpr float kRecoverPitch = -30;  ///< deg, Euler x: nose 30° up

  void start() override;
  void update() override;

  /// Levels for the inputs of the low and high sounds with the given parameters.
  static GSCameraSoundLevels levels(float inputMin, const GSCameraSoundParams& low, float inputMax,
                                    const GSCameraSoundParams& high, float globalVolume);
  /// The same input and scale for both sounds, bases and pitch scales 1.
  static GSCameraSoundLevels levels(float input, float scale, float globalVolume);
  /// Input scale 20000 (an engine speed in rpm).
  static GSCameraSoundLevels levels(float input, float globalVolume);

  /// Clears the crash flag and puts the aircraft back into the air, flying
  /// (or, with enableRecoverVehicleReset, at its start placement, at rest). Always true.
  bool recoverVehicle();

  /// One sound update for a frame of `dt` seconds (update() passes the frame time).
  void processSounds(float dt);

 private:
  void collect(Node& n, int depth);
  void takeParams(GSCameraSoundParams& into, const std::string& name, float defaultBase);
  GSCameraSoundParams lowParams() const;
  GSCameraSoundParams highParams() const;
};

}  // namespace wh
