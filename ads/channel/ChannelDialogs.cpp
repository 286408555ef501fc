/*
 * Shows and hides the game's own dialogs and runs the log-out sequence. Delayed steps are routines
 * started on this component and timed in real seconds. After a log-out, control goes back through
 * MyADManager, which decides how the quit dialog is shown.
 */
#include "ads/channel/ChannelDialogs.h"

#include "ads/channel/JPrivacyPolicy.h"
#include "ads/channel/MyADManager.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/save/PlayerPrefsHelper.h"

namespace wh {

namespace {
// Uses n unchecked after the wait; ShowToast starts this only when it has a toast node.
Routine hideAfter(Node* n, float seconds) {
  co_await waitRealSeconds(seconds);
  n->setActive(false);
}
Routine quitDialogAfter(float seconds) {
  co_await waitRealSeconds(seconds);
  MyADManager::Instance().ShowQuit();
}
}  // namespace

void ChannelDialogs::Awake() {
  Pelmora::Singleton<ChannelDialogs>::Awake();
  // Hides all three at creation, whatever active state they were saved with, and skips any that
  // are not set.
  for (Node* n : {quitDialog, logoutDialog, toast}) show(n, false);
}

void ChannelDialogs::show(Node* n, bool shown) {
  if (n) n->setActive(shown);
}

void ChannelDialogs::ShowQuitDialog() { show(quitDialog, true); }
void ChannelDialogs::HideQuitDialog() { show(quitDialog, false); }
void ChannelDialogs::ConfirmQuit() { engine()->requestQuit(); }
void ChannelDialogs::ShowLogoutDialog() { show(logoutDialog, true); }
void ChannelDialogs::HideLogoutDialog() { show(logoutDialog, false); }

void ChannelDialogs::ConfirmLogout() {
  HideLogoutDialog();
  Logout();
}

void ChannelDialogs::Logout() {
  // Saved data is deleted before the toast reports it. The toast is hidden after 2 s and the quit
  // dialog is asked for after 3 s, so this toast is gone about a second before the dialog comes
  // up.
  PlayerPrefsHelper::DeleteAll();
  ShowToast(kLogoutToast);
  startRoutine(quitDialogAfter(kQuitAfterLogoutSeconds));
}

void ChannelDialogs::ShowToast(const std::string& text) {
  // Without a toast node the call does nothing, whereas a missing label only leaves the text
  // unchanged.
  if (!toast) return;
  if (toastText) toastText->text = text;
  toast->setActive(true);
  startRoutine(hideAfter(toast, kToastSeconds));
}

void ChannelDialogs::ShowPrivacy(int kind) {
  if (privacy) privacy->ShowInfo(kind);
}

WH_REGISTER_COMPONENT(ChannelDialogs, [](auto& t) {
  t.field("quitDialog", &ChannelDialogs::quitDialog);
  t.field("logoutDialog", &ChannelDialogs::logoutDialog);
  t.field("toast", &ChannelDialogs::toast);
  t.field("toastText", &ChannelDialogs::toastText);
  t.field("privacy", &ChannelDialogs::privacy);
  t.op("ShowQuitDialog", &ChannelDialogs::ShowQuitDialog);
  t.op("HideQuitDialog", &ChannelDialogs::HideQuitDialog);
  t.op("ConfirmQuit", &ChannelDialogs::ConfirmQuit);
  t.op("ShowLogoutDialog", &ChannelDialogs::ShowLogoutDialog);
  t.op("HideLogoutDialog", &ChannelDialogs::HideLogoutDialog);
  t.op("ConfirmLogout", &ChannelDialogs::ConfirmLogout);
})

}  // namespace wh
