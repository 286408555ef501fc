#pragma once
// TutorialInfo: one page of the first-flight tutorial, a window with a title,
// a description and a continue button. Unless `_isSetup`, the page writes
// `_title` and `_description` into its labels when it wakes. Labels and
// button not set are found among the window's descendants: the first whose
// names contain "Title", "Description" and "Button".
#include "engine/core/Component.h"

#include <string>

namespace wh {

class Button;
class Node;
class Text;

class TutorialInfo : public Component {
 public:
  Node* _window = nullptr;  ///< the page's node
  Button* _button = nullptr;
  Text* _titleLabel = nullptr;
  Text* _descriptionLabel = nullptr;
  std::string _title;
  std::string _description;
  bool _isSetup = false;  ///< the labels already hold the texts
  int _id = 0;            ///< the page's index, set by the manager

  /// Finds the labels and the button below the window; logs
  /// "Window is null, so can't fetch the needed objects" without one.
  void Prepare();
  /// Prepare, then (unless `_isSetup`) the texts into the labels. A page
  /// hidden from the start wakes only when shown, so its manager sets it up.
  void Setup();
  void Show();
  void Hide();

  void awake() override;
};

}  // namespace wh
