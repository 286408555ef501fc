#pragma once
// The privacy consent screen: three documents (personal information shared
// with other companies, collected, and the permissions list), the channel's
// privacy policy, and the agree button that stores the player's consent.
// Ads, push registration and the device id wait for that stored consent.
#include "engine/core/Component.h"

#include <string>

namespace wh {

class Node;
class Text;

class JPrivacyPolicy : public Component {
 public:
  static constexpr const char* kAgreed = "Agreed";  ///< stored under PlayerPrefsHelper::kPrivacyPolicyKey

  std::string sharedInfo, collectedInfo, permissions;  ///< the three documents
  int CurrentShowContent = 0;                          ///< 0, 1 or 2: which one is shown
  Node* view = nullptr;                                ///< the screen
  Text* content = nullptr;                             ///< where the document is shown

  /// The player agreed, now or in an earlier run.
  static bool Consented();

  /// Hides the screen as soon as it is made (before anyone may show it).
  void awake() override;
  /// Shows document `kind` (0..2; others show nothing and log).
  void ShowInfo(int kind);
  void showPP();
  void onExit();
  /// Agree: store the consent (flushed) and hide the screen.
  void onEnter();
};

}  // namespace wh
