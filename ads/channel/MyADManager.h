#pragma once
// The game's ad and channel requests turned into host bridge commands, with
// the placement shorthands the menus and screens call. Ad requests wait for
// the player's privacy consent: until it is stored none is sent.
#include "game/flow/Singleton.h"

#include <functional>
#include <string>

namespace wh {

class MyADManager : public Singleton<MyADManager> {
 public:
  enum class MyAdType {
    ADShowVideo = 0, ADInterstitial = 1, ADShowNative = 2, ADShowQuit = 3, YinSiZhengCe = 4, ADLogout = 5,
    Alert = 6, MoreExciting = 7
  };
  /// The channel's alert after a failed video: "ad fetch error".
  static constexpr const char* kVideoFailedText = "广告获取错误！";

  MyAdType CurrentAdType = MyAdType::ADShowVideo;

  /// `param`: the video's tag, the native ad's placement code or the alert's
  /// text; `test`: the host's test flag; `done`: the video's completion.
  void ShowAD(MyAdType type, const std::string& param = {}, bool test = false, std::function<void(bool)> done = {});

  void ShowAd101() { native("101", false); }
  void ShowAd103() { native("103", false); }
  void ShowAd105() { native("105", false); }
  void ShowAD105Test() { native("105", true); }
  void ShowAd106() { native("106", false); }
  void ShowAd108() { native("108", false); }
  void ShowADInterstitialTest() { ShowAD(MyAdType::ADInterstitial); }
  void ShowQuit() { ShowAD(MyAdType::ADShowQuit); }
  void ShowYszc() { ShowAD(MyAdType::YinSiZhengCe); }
  void ShowADLogout() { ShowAD(MyAdType::ADLogout); }
  /// ShowAd105 for a random integer 0..99 at most 40.
  void ShowAdByRandom();
  /// As ShowAdByRandom with the integer given.
  void ShowAdByRandom(int roll);

 private:
  void native(const char* code, bool test) { ShowAD(MyAdType::ADShowNative, code, test); }
};

const char* name(MyADManager::MyAdType t);

}  // namespace wh
