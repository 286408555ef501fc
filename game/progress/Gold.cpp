#include "game/progress/Gold.h"

#include <algorithm>
#include <limits>

#include "engine/core/TypeRegistry.h"

namespace wh {
namespace {
std::int32_t saturate(std::int64_t v) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

void Gold::Add(std::int32_t amount) {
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

std::string Gold::Format(std::int32_t gold) {
  std::int64_t v = gold;
  const bool negative = v < 0;
  std::string digits = std::to_string(negative ? -v : v);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (negative) out.push_back('-');
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

WH_REGISTER_COMPONENT(Gold, [](auto& t) {
  t.op("Add", &Gold::Add);
  t.op("Remove", &Gold::Remove);
  t.op("SetGold", &Gold::SetGold);
});

}  // namespace wh
