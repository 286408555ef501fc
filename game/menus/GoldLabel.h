#pragma once
// Shows the gold total, formatted with Gold::Format ("1,234"), in the text
// widget (Text) on its own node, and follows every change of it. When created
// it takes `_gold` (or, if that is not set, the Gold of the surviving game
// manager, else the first Gold in the loaded scenes), subscribes and shows the
// amount at once. Without a Text on its node it warns once at start and shows
// nothing.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace wh {

class Gold;

class GoldLabel : public Component {
 public:
  Gold* _gold = nullptr;

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void attach();
  void OnGoldChanged(std::int32_t);
  Event<std::int32_t>::Id subscription_ = 0;
};

}  // namespace wh
