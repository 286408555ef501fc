#pragma once
// Shows the gold total, formatted with Gold::Format ("1,234"), and follows
// every change of it. When created it takes `_gold` (or, if that is not set,
// the first Gold in the loaded scenes), subscribes and shows the amount at once.
//
// `text` is what the label shows; each new text is also announced on
// `textChanged`, which the text widget of the node listens to.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace wh {

class Gold;

class GoldLabel : public Component {
 public:
  Gold* _gold = nullptr;
  std::string text;  ///< what the label shows now
  Event<const std::string&> textChanged;

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void attach();
  void OnGoldChanged(std::int32_t);
  Event<std::int32_t>::Id subscription_ = 0;
};

}  // namespace wh
