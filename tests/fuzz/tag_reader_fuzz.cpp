// libFuzzer target for the node-name tag readers. An input is a node name and
// a key (or prefix and suffix) separated by NUL bytes. No input may crash a
// reader or read outside the name, and what the readers give back must hold
// to their contract: a found value lies in the name, the …IgnoreCase values
// are lower case, numbers are finite, and a value is found exactly when the
// tag is reported set.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "flight/tags/TagReader.h"

namespace {

std::string_view nextPart(std::string_view& rest) {
  const std::size_t nul = rest.find('\0');
  std::string_view part = rest.substr(0, nul);
  rest = nul == std::string_view::npos ? std::string_view{} : rest.substr(nul + 1);
  return part;
}

void require(bool condition) {
  if (!condition) std::abort();
}

bool hasUpperCase(std::string_view s) {
  for (char c : s)
    if (c >= 'A' && c <= 'Z') return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using wh::TagReader;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string name(nextPart(rest));
  const std::string prefix(nextPart(rest));
  const std::string suffix = rest.empty() ? std::string("_") : std::string(nextPart(rest));

  std::string text;
  const bool found = TagReader::FindString(name, prefix, suffix, text);
  require(found == TagReader::FindIsSet(name, prefix, suffix));
  if (found) require(name.find(text) != std::string::npos);
  std::string lower;
  const bool foundIgnoringCase = TagReader::FindStringIgnoreCase(name, prefix, suffix, lower);
  require(foundIgnoringCase == TagReader::FindIsSetIgnoreCase(name, prefix, suffix));
  require(!hasUpperCase(lower));

  float number = 1;
  require(TagReader::FindFloat(name, prefix, suffix, number) == found);
  require(std::isfinite(number));
  require(TagReader::FindFloatIgnoreCase(name, prefix, suffix, number) == foundIgnoringCase);
  require(std::isfinite(number));
  bool truth = false;
  require(TagReader::FindBool(name, prefix, suffix, truth) == found);
  require(TagReader::FindBoolIgnoreCase(name, prefix, suffix, truth) == foundIgnoringCase);

  // The key/value forms, with `prefix` as the key and a sink that takes every line.
  int lines = 0;
  const TagReader::LogSink sink = [&](std::string_view) {
    ++lines;
    return true;
  };
  const bool set = TagReader::ReplaceIsSetIgnoreCase(name, prefix);
  require(!hasUpperCase(TagReader::ReplaceStringIgnoreCase(name, prefix, "", sink)));
  require(std::isfinite(TagReader::ReplaceFloatIgnoreCase(name, prefix, 0.0f, sink)));
  (void)TagReader::ReplaceBoolIgnoreCase(name, prefix, false, TagReader::LogSink{});
  require(lines == (set ? 2 : 0));

  float parsed = 1;
  const bool parses = TagReader::parseNumber(name, parsed);
  require(std::isfinite(parsed) && (parses || parsed == 0));
  (void)TagReader::parseTruth(name);
  return 0;
}
