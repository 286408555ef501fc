#include "game/menus/GoldLabel.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/progress/Gold.h"

namespace wh {

void GoldLabel::awake() { attach(); }

// The Gold may be created after the label in the same scene: try again at start.
void GoldLabel::start() {
  if (!subscription_) attach();
  if (!subscription_)
    Log::warning(fmt::format("GoldLabel on {}: no Gold found; the label stays empty",
                             node() ? node()->path() : std::string("(no node)")));
  if (node() && !node()->getComponent<Text>())
    Log::warning(fmt::format("GoldLabel on {}: no Text on the node; the gold total is not shown", node()->path()));
}

void GoldLabel::attach() {
  // The surviving game manager's gold first: a "Menu" loaded again carries a
  // copy of the game-manager node, whose Gold goes with it at the frame's end.
  if (!_gold)
    if (GameManager* gm = GameManager::Get()) _gold = gm->node()->getComponent<Gold>();
  if (!_gold)
    if (Engine* e = engine()) _gold = e->findObjectOfType<Gold>(true);
  if (!_gold) return;
  // The handler ignores the amount it is given and shows the current total.
  subscription_ = _gold->AmountChanged.add([this](std::int32_t a) { OnGoldChanged(a); });
  OnGoldChanged(_gold->Amount());
}

// The Text is looked up at each change (a rare event), so one added after the label still shows it.
void GoldLabel::OnGoldChanged(std::int32_t) {
  if (Text* widget = node() ? node()->getComponent<Text>() : nullptr) widget->SetText(Gold::Format(_gold->Amount()));
}

void GoldLabel::onDestroy() {
  if (_gold && subscription_) _gold->AmountChanged.remove(subscription_);
  subscription_ = 0;
}

WH_REGISTER_COMPONENT(GoldLabel, [](auto& t) { t.field("_gold", &GoldLabel::_gold); });

}  // namespace wh
