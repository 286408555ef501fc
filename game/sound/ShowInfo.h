#pragma once
// The information panel: three documents (personal information collected,
// personal information shared with other companies, the permissions list)
// shown in a scroll view. Documents are UTF-8 text files under content/,
// read when the panel is created; a missing one is logged and shows its
// file name instead. The panel survives scene changes and starts hidden.
//
// SetInfoAndSetActive(id, isActive): for a known id ("个人信息收集",
// "第三方共享个人信息清单", "权限清单"; or "collected", "shared",
// "permissions") puts the document into the scroll view and its heading into
// `title`; another id leaves the texts. Then scrolls to the top and shows or
// hides the panel. InfoLink.OnclickLink(id) opens the panel on a document.
#include <array>
#include <string>

#include "engine/core/Component.h"

namespace wh {

class ScrollView;
class Text;

class ShowInfo : public Component {
 public:
  struct Document {
    std::string id;       ///< the link's id
    std::string alias;    ///< plain ASCII id
    std::string heading;  ///< shown in `title`
    std::string file;     ///< content-relative text file
    std::string text;     ///< read at creation
  };

  Node* panel = nullptr;  ///< the node shown and hidden (this node when unset)
  ScrollView* _Scroll = nullptr;
  Text* title = nullptr;
  Text* _text = nullptr;  ///< found inside the scroll view at creation
  std::string collectedFile = "info/personal-information-collected.txt";
  std::string sharedFile = "info/personal-information-shared.txt";
  std::string permissionsFile = "info/permissions.txt";

  void awake() override;
  void SetInfoAndSetActive(const std::string& id, bool isActive);
  void Show(std::string id) { SetInfoAndSetActive(id, true); }
  void Hide() { SetInfoAndSetActive("", false); }
  const std::array<Document, 3>& documents() const { return documents_; }

 private:
  std::array<Document, 3> documents_;
};

class InfoLink : public Component {
 public:
  void OnclickLink(std::string linkId);
};

}  // namespace wh
