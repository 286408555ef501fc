#pragma once
// The names of the commands the game sends to the distribution channel's host
// (and that the host knows the game by), as the host bridge spells them.
namespace wh {

struct ClientIde {
  static constexpr const char* Interstitial = "ADInterstitial";
  static constexpr const char* Video = "ADShowVideo";
  static constexpr const char* NativeNt = "ADShowNativeNt";
  static constexpr const char* Native = "ADShowNative";
  static constexpr const char* iconNative = "showIconNavtive";
  static constexpr const char* HideNative = "ADHideNative";
  static constexpr const char* Quit = "ADShowQuit";
  static constexpr const char* MoreExciting = "ADShowMoreExciting";
  static constexpr const char* Yscl = "YinSiZhengCe";  ///< the privacy policy
  static constexpr const char* Alert = "ADShowAlert";
  static constexpr const char* Toast = "ADShowTost";
  static constexpr const char* TestNative = "TestADShowNative";
  static constexpr const char* TestInterstitial = "TestADInterstitial";
  static constexpr const char* TestVideo = "TestADShowVideo";
  static constexpr const char* Ready = "onReady";
  static constexpr const char* ChannelInfo = "onChannelInfo";
  static constexpr const char* Logout = "onLogout";
  static constexpr const char* ABPath = "onAbPath";
};

}  // namespace wh
