/*
 * Reads the channel's settings from JSON text and translates channel and platform values to and
 * from their names. The name tables serve enumName() for printing, and the field codec does the
 * reading. Each field is decoded on its own, so one bad value does not stop the others; only text
 * that is not a JSON object fails the whole read.
 */
#include "ads/channel/ChannelObj.h"

#include "engine/core/EnumNames.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

using wh::ChannelPlatform;
using wh::InitChannel;
// Settings carry these strings rather than numbers, so a changed spelling here changes what
// enumName() returns, even if the enumerator stays the same.
WH_ENUM_NAMES(InitChannel, {{InitChannel::Null, "Null"},
                            {InitChannel::vivo, "vivo"},
                            {InitChannel::huawei, "huawei"},
                            {InitChannel::huawei_o, "huawei_o"},
                            {InitChannel::huawei_blank, "huawei_blank"},
                            {InitChannel::test, "test"},
                            {InitChannel::xiaomi, "xiaomi"},
                            {InitChannel::oppo, "oppo"},
                            {InitChannel::vivo_rpk, "vivo_rpk"},
                            {InitChannel::vivo_o_rpk, "vivo_o_rpk"},
                            {InitChannel::oppo_rpk, "oppo_rpk"},
                            {InitChannel::oppo_o_rpk, "oppo_o_rpk"},
                            {InitChannel::xiaomi_rpk, "xiaomi_rpk"},
                            {InitChannel::xiaomi_o_rpk, "xiaomi_o_rpk"},
                            {InitChannel::huawei_rpk, "huawei_rpk"},
                            {InitChannel::huawei_o_rpk, "huawei_o_rpk"},
                            {InitChannel::wx, "wx"},
                            {InitChannel::other, "other"}})
WH_ENUM_NAMES(ChannelPlatform, {{ChannelPlatform::Android, "Android"},
                                {ChannelPlatform::Ios, "Ios"},
                                {ChannelPlatform::WebGL, "WebGL"},
                                {ChannelPlatform::Rpk, "Rpk"},
                                {ChannelPlatform::Ohter, "Ohter"},
                                {ChannelPlatform::Pc, "Pc"},
                                {ChannelPlatform::Null, "Null"}})

namespace wh {

namespace {
/// Reads `key` of `o` into `out` through the scene files' field codec; a
/// value of the wrong type or an unknown name is skipped with a warning.
template <typename T>
void readField(const nlohmann::json& o, const char* key, T& out) {
  auto it = o.find(key);
  if (it == o.end()) return;
  // Decoding goes into a copy, so a value that fails partway cannot leave the setting half
  // written. An empty reason from the codec means success, and only then is the copy stored.
  T value = out;
  FieldContext none;
  if (std::string why = FieldCodec<T>::fromJson(value, *it, none); !why.empty())
    Log::warning(std::string("Channel settings: \"") + key + "\": " + why);
  else
    out = value;
}

// Searches the table from the start and returns "?" for a value that has no entry, so callers
// never get null.
template <typename E>
const char* enumName(E e) {
  for (auto& [v, n] : EnumNames<E>::names())
    if (v == e) return n;
  return "?";
}
}  // namespace

bool ChannelObj::read(std::string_view json) {
  // Blank text counts as a successful read that changes nothing. The text "null" is not blank: it
  // parses, but is refused below because it is not an object.
  if (json.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    Log::info("使用默认参数");
    return true;
  }
  const nlohmann::json o = nlohmann::json::parse(json, nullptr, false);
  if (o.is_discarded() || !o.is_object()) {
    Log::warning("Channel settings: not a JSON object: " + clipForMessage(json));
    return false;
  }
  // The key differs from the member: the host's "channelName" fills initChannel.
  readField(o, "channelName", initChannel);
  readField(o, "platform", platform);
  readField(o, "mail", mail);
  readField(o, "moreGames", moreGames);
  readField(o, "ysclBtn", ysclBtn);
  readField(o, "showMail", showMail);
  readField(o, "showAdIcon", showAdIcon);
  readField(o, "showLogout", showLogout);
  readField(o, "showExit", showExit);
  // True means that the text was an object, not that every field was taken. With
  // {"mail":"a","moreGames":5}, mail becomes "a", moreGames keeps its value with a warning, and
  // the result is still true.
  return true;
}

const char* name(InitChannel c) { return enumName(c); }
const char* name(ChannelPlatform p) { return enumName(p); }

}  // namespace wh
