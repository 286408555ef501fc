#pragma once
// A source of wind: the wind velocity at a world position, world units/s.
#include "engine/core/Math.h"

namespace wh {

class GWindInterface {
 public:
  virtual ~GWindInterface() = default;
  virtual Vec3 windAtImplementation(const Vec3& position) = 0;
};

}  // namespace wh
