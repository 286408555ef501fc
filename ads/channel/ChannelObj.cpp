#include "ads/channel/ChannelObj.h"

#include "engine/core/EnumNames.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

using wh::ChannelPlatform;
using wh::InitChannel;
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
template <typename E>
const char* enumName(E e) {
  for (auto& [v, n] : EnumNames<E>::names())
    if (v == e) return n;
  return "?";
}

template <typename E>
void readEnum(const nlohmann::json& o, const char* key, E& out) {
  auto it = o.find(key);
  if (it == o.end()) return;
  if (it->is_string())
    for (auto& [v, n] : EnumNames<E>::names())
      if (it->get<std::string>() == n) {
        out = v;
        return;
      }
  Log::warning(std::string("Channel settings: \"") + key + "\" " + clipForMessage(it->dump()) + " is not a known name");
}

void readFlag(const nlohmann::json& o, const char* key, bool& out) {
  auto it = o.find(key);
  if (it == o.end()) return;
  if (it->is_boolean())
    out = it->get<bool>();
  else
    Log::warning(std::string("Channel settings: \"") + key + "\" " + clipForMessage(it->dump()) + " is not true or false");
}
}  // namespace

bool ChannelObj::read(std::string_view json) {
  if (json.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    Log::info("使用默认参数");
    return true;
  }
  const nlohmann::json o = nlohmann::json::parse(json, nullptr, false);
  if (o.is_discarded() || !o.is_object()) {
    Log::warning("Channel settings: not a JSON object: " + clipForMessage(json));
    return false;
  }
  readEnum(o, "channelName", initChannel);
  readEnum(o, "platform", platform);
  if (auto it = o.find("mail"); it != o.end()) {
    if (it->is_string())
      mail = it->get<std::string>();
    else
      Log::warning("Channel settings: \"mail\" " + clipForMessage(it->dump()) + " is not text");
  }
  readFlag(o, "moreGames", moreGames);
  readFlag(o, "ysclBtn", ysclBtn);
  readFlag(o, "showMail", showMail);
  readFlag(o, "showAdIcon", showAdIcon);
  readFlag(o, "showLogout", showLogout);
  readFlag(o, "showExit", showExit);
  return true;
}

const char* name(InitChannel c) { return enumName(c); }
const char* name(ChannelPlatform p) { return enumName(p); }

}  // namespace wh
