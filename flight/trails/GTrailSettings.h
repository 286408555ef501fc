#pragma once
// The settings and state of one trail: a smoke or vapour ribbon left behind by
// a point of the aircraft, kept as the last `surfacetrails_points` samples of
// its node in a ring buffer. Shared by the GTrail component and the
// LabeledSurfaceTrailDesc record made from a node named with "_trail_".
// Widths in metres (× the aircraft's globalSimulationScale), colours rgba 0..1.
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace wh {

class LineRenderer;

/// The engine's additive particle shader: default material of trails and force lines.
inline constexpr const char* kAdditiveParticleShader = "Particles/Additive";

struct GTrailSettings {
  /// Which channel makes the trail emit: standard = the trails channel, throttle = the throttle.
  enum class TTrailMode : int { standard = 0, throttle = 1 };

  int surfaceId_int = -1;            ///< index of the surface whose id is surfaceId (stored; not used)
  TTrailMode mode = TTrailMode::standard;
  std::string surfaceId;             ///< surface id to link (stored; not used)
  float startWidth = 0.0f;           ///< m, line width at the newest sample
  float endWidth = 0.05f;            ///< m, line width at the oldest sample
  Vec4 startColor{0.5f, 0.5f, 0.5f, 1.0f};  ///< colour at the newest sample
  Vec4 endColor{0.0f, 0.0f, 0.0f, 0.0f};    ///< colour at the oldest sample
  std::string materialName = kAdditiveParticleShader;  ///< shader or material resource of the line
  float forceThreshold = 100.0f;     ///< stored; not used
  float speedThreshold = 150.0f;     ///< stored; not used
  float heightThreshold = 80000.0f;  ///< m, no emission at or above this height
  LineRenderer* lineRenderer = nullptr;  ///< the line drawn
  std::vector<Vec3> linePoints;      ///< world units, ring buffer of samples (made by discovery)
  std::vector<bool> linePointsEnabled;  ///< which samples exist
  int linePoint = 0;                 ///< ring index of the newest sample (the head)

  /// 1 for "throttle", 0 for anything else.
  static TTrailMode toTTrailMode(std::string_view name) {
    return name == "throttle" ? TTrailMode::throttle : TTrailMode::standard;
  }
  static std::string fromTTrailMode(TTrailMode mode) {
    return mode == TTrailMode::throttle ? "throttle" : "standard";
  }
};

}  // namespace wh

WH_ENUM_NAMES(wh::GTrailSettings::TTrailMode, {{wh::GTrailSettings::TTrailMode::standard, "standard"},
                                              {wh::GTrailSettings::TTrailMode::throttle, "throttle"}})
