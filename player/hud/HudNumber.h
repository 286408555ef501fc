#pragma once
// An instrument label that shows a number in whole units: it is formatted
// again only when the whole number it shows changes (halves away from zero,
// as the label patterns round), so a steady reading formats and allocates
// nothing.
#include <string_view>

namespace wh {

class Text;

class WholeNumberLabel {
 public:
  /// Writes `value` with `pattern` (NumberFormats.h) into `label` if what it shows changed.
  void show(Text* label, double value, std::string_view pattern);

 private:
  long long shown_ = 0;
  bool hasShown_ = false;
};

}  // namespace wh
