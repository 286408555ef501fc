#pragma once
// The gold currency: a 32-bit total for the run, starting at 0, and a
// notification carrying the new total after every change. GameProgress adds
// the stored gold when it loads and saves every change.
//
// Totals saturate at the 32-bit limits instead of wrapping around.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace wh {

class Gold : public Component {
 public:
  static constexpr const char* _format = "#,0";
  /// The run's total; change it through the operations below so that listeners hear of it.
  std::int32_t _gold = 0;  ///< gold

  /// Carries the new total (not the change).
  Event<std::int32_t> AmountChanged;

  std::int32_t Amount() const { return _gold; }
  void Add(std::int32_t amount);
  /// False, with nothing changed or notified, when the total is below `amount`.
  bool Remove(std::int32_t amount);
  void SetGold(std::int32_t amount);
  void OnAmountChanged(std::int32_t amount) { AmountChanged(amount); }
  /// `_format` ("#,0"): digits grouped by three with ",": 1234567 -> "1,234,567", 0 -> "0", -1500 -> "-1,500".
  static std::string Format(std::int32_t gold);
};

}  // namespace wh
