/*
 * Runs the consent screen and holds the one test of consent that ad requests and push registration
 * ask. The screen starts hidden, ShowInfo fills and reveals it, and onEnter stores the value that
 * Consented compares with. The channel's own policy and the quit request go through MyADManager.
 */
#include "ads/channel/JPrivacyPolicy.h"

#include "ads/channel/MyADManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/save/PlayerPrefsHelper.h"

namespace wh {

bool JPrivacyPolicy::Consented() {
  // The store is read at each call, so a new answer counts at once. Any text other than the exact
  // agreed value, an empty one included, means no consent.
  return KeyValueStore::shared().getString(PlayerPrefsHelper::kPrivacyPolicyKey) == kAgreed;
}

void JPrivacyPolicy::awake() {
  if (view) view->setActive(false);
}

void JPrivacyPolicy::ShowInfo(int kind) {
  const std::string* docs[] = {&sharedInfo, &collectedInfo, &permissions};
  // Checked before kind indexes docs: -1 or 3 leaves the screen and CurrentShowContent as they
  // were.
  if (kind < 0 || kind > 2) {
    Log::error("JPrivacyPolicy: no document " + std::to_string(kind) + " (0 to 2)");
    return;
  }
  CurrentShowContent = kind;
  if (content) content->text = *docs[kind];
  if (view) view->setActive(true);
}

void JPrivacyPolicy::showPP() { MyADManager::Instance().ShowYszc(); }
void JPrivacyPolicy::onExit() { MyADManager::Instance().ShowQuit(); }

void JPrivacyPolicy::onEnter() {
  KeyValueStore& kv = KeyValueStore::shared();
  kv.setString(PlayerPrefsHelper::kPrivacyPolicyKey, kAgreed);
  kv.flush();
  if (view) view->setActive(false);
}

WH_REGISTER_COMPONENT(JPrivacyPolicy, [](auto& t) {
  t.field("sharedInfo", &JPrivacyPolicy::sharedInfo);
  t.field("collectedInfo", &JPrivacyPolicy::collectedInfo);
  t.field("permissions", &JPrivacyPolicy::permissions);
  t.field("CurrentShowContent", &JPrivacyPolicy::CurrentShowContent);
  t.field("view", &JPrivacyPolicy::view);
  t.field("content", &JPrivacyPolicy::content);
  t.op("ShowInfo", &JPrivacyPolicy::ShowInfo);
  t.op("showPP", &JPrivacyPolicy::showPP);
  t.op("onExit", &JPrivacyPolicy::onExit);
  t.op("onEnter", &JPrivacyPolicy::onEnter);
})

}  // namespace wh
