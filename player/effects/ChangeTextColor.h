#pragma once
// ChangeTextColor: a button whose texts and pictures change colour with the
// pointer: entering gives PointEnterColor, pressing PointDownColor, leaving or
// releasing NormalColor. Colours are written only when the state changes, so
// nothing is coloured at start (it starts Normal).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

#include <vector>

namespace wh {

class Image;
class Text;

enum class TextState { Normal = 0, PointEnter = 1, PointDown = 2 };

class ChangeTextColor : public Component, public PointerHandler {
 public:
  std::vector<Text*> textArray;
  std::vector<Image*> imageArray;
  Vec4 NormalColor{1, 1, 1, 1};      ///< rgba 0..1
  Vec4 PointEnterColor{1, 1, 1, 1};  ///< rgba 0..1
  Vec4 PointDownColor{1, 1, 1, 1};   ///< rgba 0..1
  TextState currentState = TextState::Normal;

  void SetState(TextState state);

  unsigned pointerEvents() const override;
  void onPointerEvent(const PointerEvent& e) override;
};

}  // namespace wh
