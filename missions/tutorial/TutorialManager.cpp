#include "missions/tutorial/TutorialManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "missions/tutorial/TutorialInfo.h"

#include <algorithm>

namespace wh {

void TutorialManager::awake() {
  if (!_canvasGroup) _canvasGroup = node()->getComponent<CanvasGroup>();
  for (std::size_t i = 0; i < _infos.size(); ++i) {
    TutorialInfo* page = _infos[i];
    if (!page) continue;
    page->_id = static_cast<int>(i);
    page->Setup();
    page->Hide();
    if (page->_button) {
      const int index = page->_id;
      buttons_.push_back({page, page->_button->clicked.add([this, index] { OnContinue(index); })});
    }
  }
  if (!_infos.empty() && _infos[0]) _infos[0]->Show();
}

void TutorialManager::onDestroy() {
  for (const Listened& l : buttons_)
    if (l.page->_button) l.page->_button->clicked.remove(l.handler);
  buttons_.clear();
}

void TutorialManager::Show() {
  fade(true);
  OnTutorialStarted();
}

void TutorialManager::Hide() { fade(false); }

void TutorialManager::OnContinue(int index) {
  const int count = static_cast<int>(_infos.size());
  if (index < 0 || index >= count) return;
  if (_infos[static_cast<std::size_t>(index)]) _infos[static_cast<std::size_t>(index)]->Hide();
  if (index + 1 < count) {
    if (TutorialInfo* next = _infos[static_cast<std::size_t>(index + 1)]) next->Show();
    return;
  }
  fade(false);
  OnTutorialCompleted();
}

void TutorialManager::TutorialCompleted() { OnTutorialCompleted(); }

void TutorialManager::fade(bool showing) {
  if (_isAnimating && showing != showing_) {
    // Turned around mid-way: start from the opacity already reached.
    counter_ = std::max(0.0f, _animationDuration - counter_);
  } else if (!_isAnimating) {
    counter_ = 0.0f;
  }
  showing_ = showing;
  _isAnimating = true;
}

void TutorialManager::update() {
  if (!_isAnimating) return;
  counter_ += engine()->time().unscaledDeltaTime;
  _progress = _animationDuration > 0 ? std::clamp(counter_ / _animationDuration, 0.0f, 1.0f) : 1.0f;
  if (_canvasGroup) _canvasGroup->alpha = showing_ ? _progress : 1.0f - _progress;
  if (counter_ >= _animationDuration) finishFade();
}

void TutorialManager::finishFade() {
  _isAnimating = false;
  if (!_canvasGroup) return;
  _canvasGroup->blocksRaycasts = showing_;
  _canvasGroup->interactable = showing_;
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(TutorialManager, [](auto& t) {
  t.field("_canvasGroup", &TutorialManager::_canvasGroup);
  t.field("_animationDuration", &TutorialManager::_animationDuration);
  t.field("_infos", &TutorialManager::_infos);
  t.op("Show", &TutorialManager::Show);
  t.op("Hide", &TutorialManager::Hide);
  t.op("OnContinue", &TutorialManager::OnContinue);
  t.op("TutorialCompleted", &TutorialManager::TutorialCompleted);
})
