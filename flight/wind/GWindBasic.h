#pragma once
// GWindBasic: the global gusting wind, blowing along the forward axis of its
// node, and the radial blast that explosions trigger.
//
// Gust speed (world units/s), with a = sin(gust_t × gust1TimesPerSecond) and
// b = sin(gust_t × gust2TimesPerSecond):
//   biasSpeed + (gust1Speed − biasSpeed)(1 + a)/2 + (gust2Speed − biasSpeed)(1 + b)/2
// so with the defaults it wanders between 1 and 3. The started GWindBasic is the
// registered wind source (`windManager`; the last one started wins, a disabled
// one stays registered, a destroyed one is unregistered).
//
// windAt(position) = blast + the registered source's wind (the blast alone
// without one). The blast is blowAmmount × D / |D|^blowDistanceExponent with
// D = position − blowSource (zero at the source itself); it decays in real
// time, also while the game is paused, at most once per fixed-step length:
// with f = remaining / initial duration, blowAmmount = blowPeak × f × cos(f × blowFrequency).
//
// The shared values (GWindState: the registered source and the blast) are
// the current engine's (FlightSystem): they last as long as the engine and
// are shared by every aircraft on it; a fresh engine starts calm. One thread,
// the engine's main thread. Nothing here allocates.
#include "engine/core/Component.h"
#include "flight/wind/GWindInterface.h"
#include "flight/wind/GWindState.h"

namespace wh {

class FlightSystem;

class GWindBasic : public Component, public GWindInterface {
 public:
  float biasSpeed = 1.0f;             ///< world units/s, base wind speed
  float gust1Speed = 2.0f;            ///< world units/s at the top of the first gust wave
  float gust1TimesPerSecond = 0.1f;   ///< rad/s, angular rate of the first wave
  float gust2Speed = 2.0f;            ///< world units/s at the top of the second gust wave
  float gust2TimesPerSecond = 0.03f;  ///< rad/s, angular rate of the second wave
  float gust_t = 0.0f;                ///< s, wind time, advanced by the fixed step length

  /// The current engine's shared wind values (there must be an engine).
  static GWindState& shared();

  /// The wind at a world position now, world units/s; none without an engine.
  static Vec3 windAt(const Vec3& position);
  /// The same in the given flight values (an aircraft passes its own engine's).
  static Vec3 windAt(FlightSystem& flight, const Vec3& position);
  /// Starts a blast (replacing a running one). True unless there is no engine.
  static bool blowSet(const Vec3& source, float amount, float duration, float frequency, float distanceExponent);

  /// The gust speed at the current gust_t, world units/s.
  float calcWindForce() const;
  /// globalWindSpeed, for any position.
  Vec3 windAtImplementation(const Vec3& position) override;

  void start() override;
  void fixedUpdate() override;
  void onDestroy() override;
  ~GWindBasic() override;
};

}  // namespace wh
