#pragma once
// The loading screen: covers every change between "Menu" and "Game". It loads
// the next scene in the background with activation held back, shows its
// overlay with the progress bar, lets the ad component on its node (if any)
// show an interstitial once the scene is ready, and then lets the scene
// appear. A persistent singleton made from the template
// "Singleton/LoadingScreen" (content/resources/Singleton/LoadingScreen.json).
//
// One change: idle → loading (overlay shown) → loaded, waiting (progress 0.9)
// → ad showing (black cover) → ad closed, failed or timed out → SceneDelay →
// the scene activates → overlay hidden → idle. An ad that never answers ends
// after `adTimeout` seconds of real time, so the scene always arrives.
#include "game/flow/IShowAd.h"
#include "game/flow/PelmoraSingleton.h"

#include "engine/core/Event.h"

#include <memory>
#include <string>

namespace wh {
class AsyncSceneLoad;
class Scene;
}

namespace wh::Pelmora::LoadingScreen {

class LoadingScreen : public Pelmora::Singleton<LoadingScreen> {
 public:
  IShowAd* ad = nullptr;  ///< found on this node when the screen is created
  Event<const std::string&> onSceneChanged;
  Node* OverLay = nullptr;
  Node* BlackOverLay = nullptr;
  bool EnableAd = true;
  bool PreloadAfterSceneLoad = false;
  float SceneDelay = 0.0f;  ///< s between the end of the ad and the scene's activation
  float adTimeout = 15.0f;  ///< s of real time an ad may take before the scene is shown anyway
  bool isVirtuallyDone = false;
  float FakeLoad = 0.0f;
  bool isFakeLoading = false;
  std::shared_ptr<AsyncSceneLoad> async;

  /// The pending load's progress 0..1; 0 when there is none.
  float Progress() const;

  void Load(const std::string& levelName);
  void Load(int index);
  void ShowLoadingScreen();
  void HideLoadingScreen();
  void ShowScene();
  void DisplayAd();
  void OnAdClosed();
  void OnAdFailClosed();
  void SafetyClose();
  void LoadFake(std::function<void()> cb = nullptr);
  void OnFakeLoadClose();

  void update() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool begin(const std::string& sceneName);
  void subscribeAd();
  void unsubscribeAd();
  void adEnded(const char* line);
  void setActive(Node* n, bool on);

  std::string loading_;  ///< name of the scene being loaded, for the log
  Event<>::Id closeId_ = 0, failId_ = 0;
  Event<>::Id fakeIds_[4] = {0, 0, 0, 0};  ///< close, fail, and the caller's close and fail
  Event<Scene&>::Id sceneLoadedId_ = 0;
  bool adShowing_ = false;
  double adShownAt_ = 0;  ///< s of real time
};

}  // namespace wh::Pelmora::LoadingScreen
