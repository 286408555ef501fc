/*
 * Each change is computed in 64 bits, clamped back to 32 and stored before listeners are told, so
 * a listener that asks for the amount already gets the new total.
 */
#include "game/progress/Gold.h"

#include <algorithm>
#include <limits>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/NumberFormats.h"

namespace wh {
namespace {
std::int32_t saturate(std::int64_t v) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

void Gold::Add(std::int32_t amount) {
  // Widening one operand makes the whole sum 64-bit: 2147483647 + 1 gives 2147483648, which is
  // stored as 2147483647.
  _gold = saturate(std::int64_t{_gold} + amount);
  OnAmountChanged(_gold);
}

bool Gold::Remove(std::int32_t amount) {
  if (_gold < amount) return false;
  _gold = saturate(std::int64_t{_gold} - amount);
  OnAmountChanged(_gold);
  return true;
}

void Gold::SetGold(std::int32_t amount) {
  _gold = amount;
  OnAmountChanged(_gold);
}

std::string Gold::Format(std::int32_t gold) { return formatNumber(gold, _format); }

WH_REGISTER_COMPONENT(Gold, [](auto& t) {
  t.op("Add", &Gold::Add);
  t.op("Remove", &Gold::Remove);
  t.op("SetGold", &Gold::SetGold);
});

}  // namespace wh
