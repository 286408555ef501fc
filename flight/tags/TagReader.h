#pragma once
// Readers of the tags in scene-node names, by which aircraft are configured.
// flight/tags/TAGS.md lists every tag the flight model reads.
//
// Two kinds of tag stand in a name, in any order and mixed with free text:
//  - flag tags, a fixed word between underscores ("_surface_", "_pivot:up_"):
//    present when the name contains it, exact case (`hasFlag`);
//  - key/value tags, "_" key ":" value "_" ("_wash:0.5_"): the key is matched
//    without regard to case, the value runs from the colon to the next
//    underscore, so a value never holds an underscore.
// Example: "wingleft_surface_id:aileronl_wash:0.5_" is a surface with the id
// "aileronl" and a wash factor of 0.5.
//
// Cutting a value (the Find… operations; positions count from 0): the first
// occurrence of the prefix must lie at a position > 0 (so a tag at the very
// start of a name is never found: names begin with a plain word), and the
// suffix must follow at or after the end of the prefix; the value is the text
// in between and may be empty. Tags may share underscores ("wing_surface_id:a_"
// holds both "_surface_" and "_id:a_"); of a key given twice the first wins.
// The …IgnoreCase forms lower name, prefix and suffix first (ASCII letters),
// so the values they return are lower case.
//
// Values:
//  - numbers: optional sign, digits with an optional point, optional exponent
//    ("-20", "0.5", ".5", "1e9"); any other text, an empty one or one outside
//    the float range reads as 0, and the tag still counts as present;
//  - truth values: "true", "1" and "enabled" (any case) are true, anything
//    else, the empty value included, is false.
// Absent tags give "", 0 or false from the Find… forms and the caller's
// default from the Replace… forms. Reading never fails and never throws.
//
// Logging. A Replace{String,Float,Bool}IgnoreCase reading that finds its tag
// writes this line (ReplaceIsSetIgnoreCase never logs):
//   "    " + name + " " + key + " is [" + value + "]"
// (four spaces; the name as passed in; the key as the caller spelt it; numbers
// in the form of wh::formatShortDecimal, truth values as "true"/"false"):
// every reader writes through the sink passed to it; with an empty one
// (the default) it writes nothing. The readers keep no sink of their own.
// How GAircraft plugs in: its number and text readers pass the `log`
// operation of the current engine's `GAircraft.singleton` (none: no lines),
// so lines reach wh::Log only while that aircraft's `globalDebugNodes` is
// set; its truth-value reader passes its own `log`.
// The sink's answer (whether the line was written) is not used here.
// One thread: the engine's main thread. Set-up only; these allocate.
#include <functional>
#include <string>
#include <string_view>

namespace wh {

class TagReader {
 public:
  /// Writes one log line; answers whether it was written.
  using LogSink = std::function<bool(std::string_view line)>;

  /// Flag tag: plain substring test, exact case.
  static bool hasFlag(std::string_view name, std::string_view flag) {
    return name.find(flag) != std::string_view::npos;
  }

  static bool FindIsSet(std::string_view name, std::string_view prefix, std::string_view suffix);
  static bool FindIsSetIgnoreCase(std::string_view name, std::string_view prefix, std::string_view suffix);
  /// FindIsSetIgnoreCase(name, "_" + key + ":", "_").
  static bool ReplaceIsSetIgnoreCase(std::string_view name, std::string_view key);

  static bool FindString(std::string_view name, std::string_view prefix, std::string_view suffix,
                         std::string& value);
  static bool FindStringIgnoreCase(std::string_view name, std::string_view prefix, std::string_view suffix,
                                   std::string& value);
  /// The lower-case value of the tag `key`, or `defaultValue`; logs through `log`.
  static std::string ReplaceStringIgnoreCase(std::string_view name, std::string_view key,
                                             std::string_view defaultValue, const LogSink& log = {});

  static bool FindFloat(std::string_view name, std::string_view prefix, std::string_view suffix, float& value);
  static bool FindFloatIgnoreCase(std::string_view name, std::string_view prefix, std::string_view suffix,
                                  float& value);
  /// The number of the tag `key` (0 when it does not parse), or `defaultValue`; logs through `log`.
  static float ReplaceFloatIgnoreCase(std::string_view name, std::string_view key, float defaultValue,
                                      const LogSink& log = {});

  static bool FindBool(std::string_view name, std::string_view prefix, std::string_view suffix, bool& value);
  static bool FindBoolIgnoreCase(std::string_view name, std::string_view prefix, std::string_view suffix,
                                 bool& value);
  /// The truth value of the tag `key`, or `defaultValue`; logs through `log` (may be empty).
  static bool ReplaceBoolIgnoreCase(std::string_view name, std::string_view key, bool defaultValue,
                                    const LogSink& log);

  /// A value text as a number: the grammar above; false (and 0) when it does not parse.
  static bool parseNumber(std::string_view text, float& value);
  /// A value text as a truth value: "true", "1" or "enabled", any case.
  static bool parseTruth(std::string_view text);
};

}  // namespace wh
