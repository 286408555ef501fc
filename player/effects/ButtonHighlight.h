#pragma once
// ButtonHighlight: while enabled the label takes its button's pressed colour
// (the selected entry of a menu), and its normal colour again when disabled.
#include "engine/core/Component.h"

namespace wh {

class Selectable;
class Text;

class ButtonHighlight : public Component {
 public:
  Text* _text = nullptr;
  Selectable* _button = nullptr;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace wh
