/*
 * Cuts values out of scene-node names and converts them to text, numbers or truth values. A
 * Replace reader of a value builds the prefix from its key, the matching Find call cuts and
 * converts the text, and Replace then logs the result or falls back to the caller's default. Find
 * results report presence, not validity, so a malformed number still overrides a default. The
 * functions share no state, and each call scans the name afresh from its start.
 */
#include "flight/tags/TagReader.h"

#include "engine/core/NumberFormat.h"

#include <charconv>
#include <system_error>

namespace wh {
namespace {


/// The value between prefix and suffix, as a view into `name`; false when absent.
bool cut(std::string_view name, std::string_view prefix, std::string_view suffix, std::string_view& value) {
  const std::size_t p = name.find(prefix);
  // Only the first occurrence is tried: a match at 0 counts as absent even if the same prefix
  // stands again further on.
  if (p == std::string_view::npos || p == 0) return false;
  const std::size_t start = p + prefix.size();
  // Starting after the prefix keeps the prefix's own underscore from ending the value. In
  // "wing_id:a_" with "_id:", p is 4, start 8 and q 9, which leaves "a".
  const std::size_t q = name.find(suffix, start);
  if (q == std::string_view::npos) return false;
  value = name.substr(start, q - start);
  return true;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// string_view::find with ASCII letters compared without case.
std::size_t findIgnoreCase(std::string_view text, std::string_view part, std::size_t from) {
  // Tested in this order so that neither the subtraction here nor the one for `last` can wrap
  // below zero.
  if (from > text.size() || part.size() > text.size() - from) return std::string_view::npos;
  // Tag keys start with '_': such a first character is found by the library's scan.
  const bool jump = !part.empty() && lower(part[0]) == part[0] && !(part[0] >= 'a' && part[0] <= 'z');
  for (std::size_t i = from, last = text.size() - part.size(); i <= last; ++i) {
    // The library scan is exact, so it serves only a first character without case. Its npos is the
    // largest size_t, so the one comparison with `last` covers both no match and a match too near
    // the end.
    if (jump && (i = text.find(part[0], i)) > last) return std::string_view::npos;
    std::size_t k = 0;
    while (k < part.size() && lower(text[i + k]) == lower(part[k])) ++k;
    // An empty part matches at once and gives `from`.
    if (k == part.size()) return i;
  }
  return std::string_view::npos;
}

/// cut() without case, the value in lower case. Compares in place: set-up
/// reads every key of every tagged node, and lowering copies of the names
/// cost a fleet of a thousand aircraft about a third of its discovery.
bool cutIgnoreCase(std::string_view name, std::string_view prefix, std::string_view suffix, std::string& value) {
  const std::size_t p = findIgnoreCase(name, prefix, 0);
  if (p == std::string_view::npos || p == 0) return false;
  const std::size_t start = p + prefix.size();
  const std::size_t q = findIgnoreCase(name, suffix, start);
  if (q == std::string_view::npos) return false;
  // Written only once both ends are found; on failure `value` keeps its old content, and callers
  // must reset it.
  value.assign(name.substr(start, q - start));
  for (char& c : value) c = lower(c);
  return true;
}

std::string keyPrefix(std::string_view key) {
  // The leading underscore stops a key from matching the tail of a longer word: "id" gives "_id:",
  // which is not in "_pivotid:a_".
  std::string prefix = "_";
  prefix += key;
  prefix += ':';
  return prefix;
}

void writeLine(const TagReader::LogSink& sink, std::string_view name, std::string_view key,
               std::string_view value) {
  // Leaves before the line is built, and calling an empty std::function would throw.
  if (!sink) return;
  std::string line = "    ";
  line += name;
  line += ' ';
  line += key;
  line += " is [";
  line += value;
  line += ']';
  sink(line);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// Length of the longest run of digits at `i`.
std::size_t digitsAt(std::string_view s, std::size_t i) {
  std::size_t n = 0;
  while (i + n < s.size() && isDigit(s[i + n])) ++n;
  return n;
}

/// Whether `s` is: sign? (digits ('.' digits?)? | '.' digits) ([eE] sign? digits)?
bool isDecimal(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t whole = digitsAt(s, i);
  i += whole;
  std::size_t fraction = 0;
  if (i < s.size() && s[i] == '.') {
    fraction = digitsAt(s, i + 1);
    i += 1 + fraction;
  }
  // Digits on one side of the point are enough: "5." and ".5" pass, while "." and "-" do not.
  if (whole == 0 && fraction == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t exponent = digitsAt(s, i);
    if (exponent == 0) return false;
    i += exponent;
  }
  // Leftover text rejects the whole value: "1.2.3" stops at index 3 of 5. "-1.5e3" ends at 6 of 6
  // and passes.
  return i == s.size();
}

}  // namespace


bool TagReader::parseNumber(std::string_view text, float& value) {
  // Set before any test, because the Find readers ignore the result and rely on 0 after a failure.
  value = 0.0f;
  // The grammar check comes first because from_chars would also accept "inf" and "nan". It also
  // rejects empty text, which makes front() below valid.
  if (!isDecimal(text)) return false;
  // from_chars takes no leading '+'.
  if (text.front() == '+') text.remove_prefix(1);
  float parsed = 0.0f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // A well-formed number can still fail here by range, as "1e99" does for a float.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

bool TagReader::parseTruth(std::string_view text) {
  std::string t(text);
  for (char& c : t) c = lower(c);
  // The whole text must match, so "yes" or "true" with a space beside it is false.
  return t == "true" || t == "1" || t == "enabled";
}

bool TagReader::FindIsSet(std::string_view name, std::string_view prefix, std::string_view suffix) {
  std::string_view v;
  return cut(name, prefix, suffix, v);
}

bool TagReader::FindIsSetIgnoreCase(std::string_view name, std::string_view prefix, std::string_view suffix) {
  std::string v;
  return cutIgnoreCase(name, prefix, suffix, v);
}

bool TagReader::ReplaceIsSetIgnoreCase(std::string_view name, std::string_view key) {
  return FindIsSetIgnoreCase(name, keyPrefix(key), "_");
}

bool TagReader::FindString(std::string_view name, std::string_view prefix, std::string_view suffix,
                           std::string& value) {
  std::string_view v;
  if (!cut(name, prefix, suffix, v)) {
    value.clear();
    return false;
  }
  value.assign(v);
  return true;
}

bool TagReader::FindStringIgnoreCase(std::string_view name, std::string_view prefix, std::string_view suffix,
                                     std::string& value) {
  if (!cutIgnoreCase(name, prefix, suffix, value)) {
    value.clear();
    return false;
  }
  return true;
}

std::string TagReader::ReplaceStringIgnoreCase(std::string_view name, std::string_view key,
                                               std::string_view defaultValue, const LogSink& log) {
  std::string value;
  // The default is returned with its case unchanged, unlike a value that was found.
  if (!FindStringIgnoreCase(name, keyPrefix(key), "_", value)) return std::string(defaultValue);
  writeLine(log, name, key, value);
  return value;
}

bool TagReader::FindFloat(std::string_view name, std::string_view prefix, std::string_view suffix,
                          float& value) {
  std::string_view v;
  if (!cut(name, prefix, suffix, v)) {
    value = 0.0f;
    return false;
  }
  parseNumber(v, value);
  return true;
}

bool TagReader::FindFloatIgnoreCase(std::string_view name, std::string_view prefix, std::string_view suffix,
                                    float& value) {
  std::string v;
  if (!cutIgnoreCase(name, prefix, suffix, v)) {
    value = 0.0f;
    return false;
  }
  parseNumber(v, value);
  return true;
}

float TagReader::ReplaceFloatIgnoreCase(std::string_view name, std::string_view key, float defaultValue,
                                        const LogSink& log) {
  float value = 0.0f;
  // Only an absent tag gives the default: with a default of 0.5, "_wash:abc_" returns 0.
  if (!FindFloatIgnoreCase(name, keyPrefix(key), "_", value)) return defaultValue;
  writeLine(log, name, key, formatShortDecimal(value));
  return value;
}

bool TagReader::FindBool(std::string_view name, std::string_view prefix, std::string_view suffix, bool& value) {
  std::string_view v;
  if (!cut(name, prefix, suffix, v)) {
    value = false;
    return false;
  }
  value = parseTruth(v);
  return true;
}

bool TagReader::FindBoolIgnoreCase(std::string_view name, std::string_view prefix, std::string_view suffix,
                                   bool& value) {
  std::string v;
  if (!cutIgnoreCase(name, prefix, suffix, v)) {
    value = false;
    return false;
  }
  value = parseTruth(v);
  return true;
}

bool TagReader::ReplaceBoolIgnoreCase(std::string_view name, std::string_view key, bool defaultValue,
                                      const LogSink& log) {
  bool value = false;
  // A tag that is present can turn a true default off with any unrecognised text, even an empty
  // value.
  if (!FindBoolIgnoreCase(name, keyPrefix(key), "_", value)) return defaultValue;
  writeLine(log, name, key, value ? "true" : "false");
  return value;
}

}  // namespace wh
