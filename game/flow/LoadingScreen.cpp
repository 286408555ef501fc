/*
 * Carries a scene change from request to appearance, with update polling the load. Load reaches
 * begin, which starts the load with activation held back; when it is ready, update either brings
 * up the ad or calls ShowScene. The ad's close, failure and timeout all meet in adEnded, which
 * leads to ShowScene as well. `async` doubles as the busy mark: begin refuses a request while it
 * is unfinished, and update drops it at the end. LoadFake is a separate path that shows the
 * overlay without loading a scene.
 */
#include "game/flow/LoadingScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/SceneManager.h"

namespace wh::Pelmora::LoadingScreen {

void LoadingScreen::Awake() {
  Pelmora::Singleton<LoadingScreen>::Awake();
  // The base step destroys the node of a later copy, which must not subscribe to anything.
  if (node()->isDestroyed()) return;
  // IShowAd is not derived from Component, so each component is tested by cast and the first match
  // is kept.
  if (!ad)
    for (Component* c : node()->getComponents<Component>())
      if (auto* a = dynamic_cast<IShowAd*>(c)) {
        ad = a;
        break;
      }
  // Neither cover may stay up over a scene that has arrived.
  sceneLoadedId_ = engine()->scenes().sceneLoaded.add([this](Scene&) { SafetyClose(); });
}

void LoadingScreen::OnDestroy() {
  // The handler captures this and would otherwise be called on a destroyed screen. The id is 0 if
  // Awake returned early.
  if (sceneLoadedId_) engine()->scenes().sceneLoaded.remove(sceneLoadedId_);
  unsubscribeAd();
  Pelmora::Singleton<LoadingScreen>::OnDestroy();
}

float LoadingScreen::Progress() const { return async ? async->progress : 0.0f; }

void LoadingScreen::Load(const std::string& levelName) {
  onSceneChanged(levelName);
  begin(levelName);
}

void LoadingScreen::Load(int index) { begin(engine()->scenes().nameOf(index)); }

bool LoadingScreen::begin(const std::string& sceneName) {
  if (async && !async->isDone) {
    Log::warning("LoadingScreen: \"" + sceneName + "\" asked for while \"" + loading_ + "\" is loading; ignored");
    return false;
  }
  isVirtuallyDone = false;
  adShowing_ = false;
  subscribeAd();
  ShowLoadingScreen();
  loading_ = sceneName;
  async = engine()->scenes().loadSceneAsync(sceneName);
  async->allowSceneActivation = false;
  return true;
}

void LoadingScreen::subscribeAd() {
  if (!ad) return;
  // Removing the old pair first keeps one handler per event; with two, a single close would run
  // adEnded twice.
  unsubscribeAd();
  closeId_ = ad->OnCloseCallBack.add([this] { OnAdClosed(); });
  failId_ = ad->OnFailCallBack.add([this] { OnAdFailClosed(); });
}

void LoadingScreen::unsubscribeAd() {
  if (!ad) return;
  if (closeId_) ad->OnCloseCallBack.remove(closeId_);
  if (failId_) ad->OnFailCallBack.remove(failId_);
  closeId_ = failId_ = 0;
}

void LoadingScreen::update() {
  // A held-back load waits at 0.9 for many frames, so isVirtuallyDone lets this branch run once
  // per load. Without it, every frame would queue another ad.
  if (!isVirtuallyDone && async && !async->isDone && async->progress >= 0.9f) {
    if (ad && EnableAd) {
      Log::info("Ad.show initiating");
      setActive(BlackOverLay, true);
      invoke("DisplayAd", 0.1f, [this] { DisplayAd(); }, true);
    } else {
      ShowScene();
    }
    isVirtuallyDone = true;
  }
  // With a timeout of 15, an ad shown at 100 s is given up just after 115 s. adEnded clears
  // adShowing_, so this fires once.
  if (adShowing_ && engine()->time().realtimeSinceStartup - adShownAt_ > adTimeout) {
    Log::warning("LoadingScreen: the ad did not answer in " + std::to_string(static_cast<int>(adTimeout)) +
                 " s; showing \"" + loading_ + "\"");
    adEnded("Ad time out");
  }
  // A failed load is also marked done, so the overlay comes down and new requests are accepted in
  // that case too.
  if (async && async->isDone) {
    HideLoadingScreen();
    if (PreloadAfterSceneLoad && ad) ad->Preload();
    async.reset();
  }
}

void LoadingScreen::ShowLoadingScreen() { setActive(OverLay, true); }
void LoadingScreen::HideLoadingScreen() { setActive(OverLay, false); }

void LoadingScreen::ShowScene() {
  Log::info("Showing Next Scene");
  adShowing_ = false;
  if (async) async->allowSceneActivation = true;
  // After a timeout the ad may still answer late; with the handlers gone, that answer no longer
  // reaches adEnded.
  unsubscribeAd();
}

void LoadingScreen::DisplayAd() {
  if (!ad) return;
  // Set before Show, because an ad that fails inside that call runs adEnded at once. Set
  // afterwards, the flag would stay up and the timeout would end the ad a second time.
  adShowing_ = true;
  adShownAt_ = engine()->time().realtimeSinceStartup;
  ad->Show();
}

void LoadingScreen::OnAdClosed() { adEnded("Ad Closed by user"); }
void LoadingScreen::OnAdFailClosed() { adEnded("Ad failed"); }

void LoadingScreen::adEnded(const char* line) {
  Log::info(line);
  adShowing_ = false;
  // Real time: the game may be paused when the change began.
  invoke("ShowScene", SceneDelay, [this] { ShowScene(); }, true);
}

void LoadingScreen::SafetyClose() {
  setActive(OverLay, false);
  setActive(BlackOverLay, false);
}

void LoadingScreen::LoadFake(std::function<void()> cb) {
  FakeLoad = 0;
  if (ad) {
    // The caller's action first: OnFakeLoadClose removes it, and a removed action no longer runs.
    if (cb) {
      fakeIds_[2] = ad->OnCloseCallBack.add(cb);
      fakeIds_[3] = ad->OnFailCallBack.add(cb);
    }
    fakeIds_[0] = ad->OnCloseCallBack.add([this] { OnFakeLoadClose(); });
    fakeIds_[1] = ad->OnFailCallBack.add([this] { OnFakeLoadClose(); });
  }
  isFakeLoading = true;
  ShowLoadingScreen();
}

void LoadingScreen::OnFakeLoadClose() {
  invoke("SafetyClose", 1.0f, [this] { SafetyClose(); }, true);
  // Only what the fake load added: other components' ad actions stay.
  if (ad) {
    // Even slots hold close ids and odd slots fail ids, so each id goes back to the event that
    // issued it.
    for (int i = 0; i < 4; i += 2)
      if (fakeIds_[i]) ad->OnCloseCallBack.remove(fakeIds_[i]);
    for (int i = 1; i < 4; i += 2)
      if (fakeIds_[i]) ad->OnFailCallBack.remove(fakeIds_[i]);
  }
  for (auto& id : fakeIds_) id = 0;
  isFakeLoading = false;
}

void LoadingScreen::setActive(Node* n, bool on) {
  if (n && n->activeSelf() != on) n->setActive(on);
}

}  // namespace wh::Pelmora::LoadingScreen

using wh::Pelmora::LoadingScreen::LoadingScreen;
WH_REGISTER_COMPONENT(LoadingScreen, [](auto& t) {
  // The member belongs to the base class, so its pointer has the base's type; the cast gives it
  // the type the other fields have.
  t.field("dontDestroyOnLoad", static_cast<bool LoadingScreen::*>(&LoadingScreen::dontDestroyOnLoad));
  t.field("OverLay", &LoadingScreen::OverLay);
  t.field("BlackOverLay", &LoadingScreen::BlackOverLay);
  t.field("EnableAd", &LoadingScreen::EnableAd);
  t.field("PreloadAfterSceneLoad", &LoadingScreen::PreloadAfterSceneLoad);
  t.field("SceneDelay", &LoadingScreen::SceneDelay);
  t.field("adTimeout", &LoadingScreen::adTimeout);
  t.op("ShowLoadingScreen", &LoadingScreen::ShowLoadingScreen);
  t.op("HideLoadingScreen", &LoadingScreen::HideLoadingScreen);
  t.op("SafetyClose", &LoadingScreen::SafetyClose);
})
