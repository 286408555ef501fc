#pragma once
// DropButton: the HUD's drop button and the V key. Either releases the load
// hanging under the aircraft (the active Cargo of the scene) and tells the
// achievements where it was dropped (OnDrop). With no load hanging, or while
// a drop is still falling, nothing happens. In a fire-fighting mission (a
// WaterGun under the aircraft, no load) it drops water instead, through the
// WaterDropButton on its node: once a second at most. The button is shown
// only while a load hangs or falls, or while the gun has water (its node's
// CanvasGroup hides it and lets touches through otherwise), so free flight
// shows no drop button. DropDisable switches the
// button's node ("DropButton") off in missions without a drop, which takes
// the key with it.
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wh {

class Cargo;
class WaterGun;

class DropButton : public Component {
 public:
  std::string key = "v";  ///< key that drops, as the button does

  void Drop();
  void start() override;
  void update() override;

 private:
  void show(bool shown);
  Cargo* cargo_ = nullptr;           ///< the scene's load, once found
  std::weak_ptr<const void> cargoAlive_;
  std::vector<Cargo*> found_;        ///< reused by the look (no allocation once grown)
  WaterGun* gun_ = nullptr;          ///< the mission's water gun, once found
  std::weak_ptr<const void> gunAlive_;
  std::vector<WaterGun*> guns_;      ///< reused by the look
  long long nextLook_ = 0;           ///< frame of the next look for a load
  std::uint64_t lookedAt_ = ~0ull;   ///< hierarchyGeneration of the last look that found none
  int shown_ = -1;                   ///< -1 before the first look
};

}  // namespace wh
