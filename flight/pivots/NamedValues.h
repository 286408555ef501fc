#pragma once
// The table of named values behind GPivot::setAnyPivot / getAnyPivot: text to
// float, exact case. Reading and overwriting an existing name allocate
// nothing; only a new name does.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace wh {

class NamedValues {
 public:
  /// Inserts or overwrites. Always true.
  bool set(std::string_view name, float value) {
    if (auto it = values_.find(name); it != values_.end())
      it->second = value;
    else
      values_.emplace(std::string(name), value);
    return true;
  }
  /// 0 for a name not in the table.
  float get(std::string_view name) const {
    auto it = values_.find(name);
    return it == values_.end() ? 0.0f : it->second;
  }
  /// False if the name was not in the table.
  bool remove(std::string_view name) {
    auto it = values_.find(name);
    if (it == values_.end()) return false;
    values_.erase(it);
    return true;
  }

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, float, NameHash, std::equal_to<>> values_;
};

}  // namespace wh
