#include "missions/tutorial/TutorialManager.h"

namespace wh {

void TutorialManager::Show() { OnTutorialStarted(); }
void TutorialManager::Hide() {}
void TutorialManager::OnContinue(int /*index*/) {}
void TutorialManager::TutorialCompleted() { OnTutorialCompleted(); }

}  // namespace wh
