/*
 * Rounds each reading and compares it with the last before touching the label.
 */
#include "player/hud/HudNumber.h"

#include "engine/ui/NumberFormats.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace wh {

void WholeNumberLabel::show(Text* label, double value, std::string_view pattern) {
  const long long whole = std::isfinite(value) ? std::llround(value) : 0;
  // hasShown_ lets a first reading of 0 through, since shown_ starts at 0.
  if (hasShown_ && whole == shown_) return;
  hasShown_ = true;
  shown_ = whole;
  if (label) label->text = formatNumber(value, pattern);
}

}  // namespace wh
