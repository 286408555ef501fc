#pragma once
// The channel's settings as its host delivers them (a JSON object): which
// store the game is distributed through, on which platform, the support
// address, and which channel buttons to show.
#include <string>
#include <string_view>

namespace wh {

enum class InitChannel {
  Null, vivo, huawei, huawei_o, huawei_blank, test, xiaomi, oppo,
  vivo_rpk, vivo_o_rpk, oppo_rpk, oppo_o_rpk, xiaomi_rpk, xiaomi_o_rpk, huawei_rpk, huawei_o_rpk,
  wx, other
};
/// "Ohter" is the host's own spelling.
enum class ChannelPlatform { Android, Ios, WebGL, Rpk, Ohter, Pc, Null };

struct ChannelObj {
  InitChannel initChannel = InitChannel::Null;
  ChannelPlatform platform = ChannelPlatform::Pc;  ///< with no host, the desktop
  std::string mail;                                ///< the support address
  bool moreGames = false, ysclBtn = false, showMail = false, showAdIcon = false, showLogout = false,
       showExit = false;

  /// Reads the settings from `json` (a JSON object's text). Fields that are
  /// missing keep their value; a field of the wrong type, or a channel or
  /// platform name not in the lists, is skipped with a warning. An empty text
  /// keeps every default (logged as "使用默认参数"). False, with a warning, when
  /// the text is not a JSON object.
  bool read(std::string_view json);
};

const char* name(InitChannel c);
const char* name(ChannelPlatform p);

}  // namespace wh
