#pragma once
// Names of enumeration values, so scene files can give a value by name.
#include <utility>
#include <vector>

namespace wh {

/// Names of an enumeration's values, for scene files (a value may be given by
/// name or by number).
template <typename E>
struct EnumNames {
  static const std::vector<std::pair<E, const char*>>& names();
};
#define WH_ENUM_NAMES(E, ...)                                                   \
  template <>                                                                  \
  inline const std::vector<std::pair<E, const char*>>& wh::EnumNames<E>::names() { \
    static const std::vector<std::pair<E, const char*>> n = __VA_ARGS__;        \
    return n;                                                                  \
  }

}  // namespace wh
