/*
 * Fills a tutorial window with its title and description. awake() runs Setup(), which has
 * Prepare() look up missing labels and the button by name below the window, then writes the texts.
 * Show() and Hide() only switch the window and leave the texts alone.
 */
#include "missions/tutorial/TutorialInfo.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace wh {

namespace {

// First descendant (depth first) whose name contains `part` and that carries a T.
template <typename T>
T* findBelow(const Node& n, std::string_view part) {
  // A child is tested before its own subtree, and that subtree before the next sibling; `n` itself
  // is not tested. A child named "TitleBar" matches "Title", but without a T on it the search goes
  // on below it.
  for (const auto& child : n.children()) {
    if (child->name().find(part) != std::string::npos)
      if (T* t = child->getComponent<T>()) return t;
    if (T* t = findBelow<T>(*child, part)) return t;
  }
  return nullptr;
}

}  // namespace

void TutorialInfo::Prepare() {
  if (!_window) {
    Log::error("Window is null, so can't fetch the needed objects");
    return;
  }
  // Only empty references are looked up, so those set in the scene take precedence. One that is
  // not found stays null.
  if (!_titleLabel) _titleLabel = findBelow<Text>(*_window, "Title");
  if (!_descriptionLabel) _descriptionLabel = findBelow<Text>(*_window, "Description");
  if (!_button) _button = findBelow<Button>(*_window, "Button");
}

void TutorialInfo::awake() { Setup(); }

void TutorialInfo::Setup() {
  if (!_titleLabel || !_descriptionLabel || !_button) Prepare();
  // Comes after the lookup, so the references are resolved even when _isSetup is true and the
  // labels keep the text they have.
  if (_isSetup) return;
  if (_titleLabel) _titleLabel->text = _title;
  if (_descriptionLabel) _descriptionLabel->text = _description;
}

void TutorialInfo::Show() {
  if (_window) _window->setActive(true);
}

void TutorialInfo::Hide() {
  if (_window) _window->setActive(false);
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(TutorialInfo, [](auto& t) {
  t.field("_window", &TutorialInfo::_window);
  t.field("_button", &TutorialInfo::_button);
  t.field("_titleLabel", &TutorialInfo::_titleLabel);
  t.field("_descriptionLabel", &TutorialInfo::_descriptionLabel);
  t.field("_title", &TutorialInfo::_title);
  t.field("_description", &TutorialInfo::_description);
  t.field("_isSetup", &TutorialInfo::_isSetup);
  t.field("_id", &TutorialInfo::_id);
})
