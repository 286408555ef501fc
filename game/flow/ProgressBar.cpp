#include "game/flow/ProgressBar.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/LoadingScreen.h"

#include <string>

namespace wh::Pelmora::LoadingScreen {

void ProgressBar::start() {
  if (!ls) ls = node()->getComponentInParent<LoadingScreen>();
}

void ProgressBar::update() {
  const float progress = ls ? ls->Progress() : 0.0f;
  if (Bar) Bar->fillAmount = progress;
  const int percent = static_cast<int>(progress * 100.0f);
  // The bar lives on the persistent loading screen and runs every frame: a new text only on a change.
  if (Text && (percent != shown_ || Text->text.empty())) {
    Text->text = std::to_string(percent) + "%";
    shown_ = percent;
  }
}

}  // namespace wh::Pelmora::LoadingScreen

using wh::Pelmora::LoadingScreen::ProgressBar;
WH_REGISTER_COMPONENT(ProgressBar, [](auto& t) {
  t.field("Bar", &ProgressBar::Bar);
  t.field("Text", &ProgressBar::Text);
})
