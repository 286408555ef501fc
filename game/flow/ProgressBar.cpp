#include "game/flow/ProgressBar.h"

#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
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
  if (Text) Text->text = std::to_string(static_cast<int>(progress * 100.0f)) + "%";
}

}  // namespace wh::Pelmora::LoadingScreen

using wh::Pelmora::LoadingScreen::ProgressBar;
WH_REGISTER_COMPONENT(ProgressBar, [](auto& t) {
  t.field("Bar", &ProgressBar::Bar);
  t.field("Text", &ProgressBar::Text);
})
