/*
 * Turns a stored flag into a notice shown once.
 */
#include "game/menus/RestoredDataPopup.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/KeyValueStore.h"
#include "game/save/PlayerPrefsHelper.h"

namespace wh {

void RestoredDataPopup::awake() {
  KeyValueStore& prefs = KeyValueStore::shared();
  if (prefs.getInt(PlayerPrefsHelper::kRestoredDataKey, 0) == 1) {
    // Cleared and flushed while the notice is still up, so a later abrupt exit does not bring it
    // back.
    prefs.setInt(PlayerPrefsHelper::kRestoredDataKey, 0);
    prefs.flush();
    return;
  }
  if (node()) node()->setActive(false);
}

WH_REGISTER_COMPONENT(RestoredDataPopup, [](auto&) {});

}  // namespace wh
