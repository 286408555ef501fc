/*
 * Keeps three text documents in memory and shows one at a time in a shared scroll view. awake
 * reads them all, hides the panel and has to run before SetInfoAndSetActive, which copies the
 * matching text and heading into the widgets and switches the panel. Show, Hide and InfoLink all
 * go through that one method, InfoLink after looking the panel up through the engine.
 */
#include "game/sound/ShowInfo.h"

#include <fmt/format.h>

#include "engine/core/ContentPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace wh {
namespace {
// Passed to readRegularFile as its limit; 1 << 20 is 1,048,576 bytes.
constexpr std::size_t kMaxDocumentBytes = 1 << 20;

std::string readDocument(const std::string& file) {
  std::string text, error;
  const std::string path = ContentPaths::resolve(file);
  if (readRegularFile(path, text, error, kMaxDocumentBytes) != FileReadStatus::Ok) {
    Log::error(fmt::format("ShowInfo: {}", error));
    return file;
  }
  return text;
}
}  // namespace

void ShowInfo::awake() {
  documents_ = {Document{"个人信息收集", "collected", "Personal information collected", collectedFile, {}},
                Document{"第三方共享个人信息清单", "shared", "Personal information shared with other companies",
                         sharedFile, {}},
                Document{"权限清单", "permissions", "Permissions", permissionsFile, {}}};
  for (Document& d : documents_) d.text = readDocument(d.file);
  if (!panel) panel = node();
  if (!_text && _Scroll) _text = _Scroll->node()->getComponentInChildren<Text>(true);
  // Only a root that is this node or the panel itself is marked to persist; under any other root
  // nothing is marked here.
  if (Node* root = node()->root(); root == node() || root == panel) root->dontDestroyOnLoad();
  panel->setActive(false);
}

void ShowInfo::SetInfoAndSetActive(const std::string& id, bool isActive) {
  // Hide passes an empty id, which equals no id or alias set in awake, so closing leaves the last
  // document in the widgets.
  for (const Document& d : documents_) {
    if (id != d.id && id != d.alias) continue;
    if (_text) _text->SetText(d.text);
    if (title) title->SetText(d.heading);
  }
  if (_Scroll) _Scroll->ScrollToTop();
  if (panel && panel->activeSelf() != isActive) panel->setActive(isActive);
}

void InfoLink::OnclickLink(std::string linkId) {
  if (ShowInfo* info = engine()->findObjectOfType<ShowInfo>(true)) info->SetInfoAndSetActive(linkId, true);
}

WH_REGISTER_COMPONENT(ShowInfo, [](auto& t) {
  t.field("panel", &ShowInfo::panel);
  t.field("_Scroll", &ShowInfo::_Scroll);
  t.field("title", &ShowInfo::title);
  t.field("_text", &ShowInfo::_text);
  t.field("collectedFile", &ShowInfo::collectedFile);
  t.field("sharedFile", &ShowInfo::sharedFile);
  t.field("permissionsFile", &ShowInfo::permissionsFile);
  t.op("Show", &ShowInfo::Show);
  t.op("Hide", &ShowInfo::Hide);
});
WH_REGISTER_COMPONENT(InfoLink, [](auto& t) { t.op("OnclickLink", &InfoLink::OnclickLink); });

}  // namespace wh
