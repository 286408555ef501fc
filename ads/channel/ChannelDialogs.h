#pragma once
// The game's own stand-ins for the channel host's dialogs, used when no host
// is there to show them (the Pc platform): the quit dialog, the log-out
// confirmation, a short toast, and the privacy consent screen. Made on first
// use from "Singleton/ChannelDialogs" and kept across scene changes.
#include "game/flow/PelmoraSingleton.h"

#include <string>

namespace wh {

class JPrivacyPolicy;
class Text;

class ChannelDialogs : public Pelmora::Singleton<ChannelDialogs> {
 public:
  static constexpr const char* kLogoutToast = "数据已清除";  ///< "data cleared"
  static constexpr float kToastSeconds = 2.0f;             ///< real time
  static constexpr float kQuitAfterLogoutSeconds = 3.0f;   ///< real time, then the quit dialog

  Node* quitDialog = nullptr;
  Node* logoutDialog = nullptr;
  Node* toast = nullptr;
  Text* toastText = nullptr;
  JPrivacyPolicy* privacy = nullptr;

  void ShowQuitDialog();
  void HideQuitDialog();
  /// The quit dialog's yes: the game ends.
  void ConfirmQuit();
  void ShowLogoutDialog();
  void HideLogoutDialog();
  /// The log-out dialog's yes: everything saved is deleted (PlayerPrefsHelper::DeleteAll),
  /// the toast says so, and the quit dialog follows.
  void ConfirmLogout();
  void ShowToast(const std::string& text);
  /// The privacy screen with document `kind` (0..2).
  void ShowPrivacy(int kind = 0);

  /// The log-out itself, for the channel button: delete, toast, and after
  /// 3 s the channel's quit dialog (the host's, or this one's).
  void Logout();

 protected:
  void Awake() override;

 private:
  static void show(Node* n, bool shown);
};

}  // namespace wh
