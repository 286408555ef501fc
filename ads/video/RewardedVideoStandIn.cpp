/*
 * Plays rewarded videos, through an installed player when there is one and otherwise through a
 * card built in code. ShowRewardedVideo chooses between the two, and Play builds the node tree and
 * hands the callback to the component. From then on update counts unscaled time, and either the
 * end of the countdown or the close button reaches finish, which reports the outcome once.
 */
#include "ads/video/RewardedVideoStandIn.h"

#include "ads/video/ChannelAds.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace wh {

namespace {
// A function-local static is built on first use, so setPlayer works even when called during
// another file's static initialisation. While it is empty, the card is used.
std::function<void(const std::string&, bool, ChannelAds::Done)>& player() {
  static std::function<void(const std::string&, bool, ChannelAds::Done)> p;
  return p;
}

Node* panel(Node* parent, const char* name, Vec2 aMin, Vec2 aMax, Vec2 size, Vec2 pos, Vec4 color) {
  Node* n = parent->createChild(name);
  n->addComponent<RectTransform>()->set(aMin, aMax, {0.5f, 0.5f}, size, pos);
  n->addComponent<Image>()->color = color;
  return n;
}

Text* label(Node* parent, const char* name, const std::string& text, float size, Vec2 pos) {
  Node* n = parent->createChild(name);
  n->addComponent<RectTransform>()->set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {900.0f, size * 1.6f}, pos);
  auto* t = n->addComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = UiTextAlign::MiddleCenter;
  return t;
}
}  // namespace

void ChannelAds::ShowRewardedVideo(const std::string& tag, bool test, Done done) {
  if (player()) return player()(tag, test, std::move(done));
  // `done` is passed on without a move, so it can still be called here when Play returns null for
  // want of an engine. The caller then hears "not watched" instead of waiting for an answer.
  if (!RewardedVideoStandIn::Play(tag, done) && done) done(false);
}

void ChannelAds::setPlayer(std::function<void(const std::string&, bool, Done)> p) { player() = std::move(p); }

RewardedVideoStandIn* RewardedVideoStandIn::Play(const std::string& tag, std::function<void(bool)> done) {
  Engine* e = Engine::current();
  if (!e) return nullptr;
  Node* root = e->createNode("RewardedVideoStandIn");
  root->addComponent<RectTransform>();
  auto* canvas = root->addComponent<Canvas>();
  canvas->sortingOrder = 200;
  Node* back = panel(root, "Background", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.04f, 0.05f, 0.08f, 0.96f});
  Node* card = panel(back, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 420}, {0, 0}, {0.16f, 0.3f, 0.52f, 1});
  label(card, "Title", "Rewarded video", 44, {0, 130});
  label(card, "Tag", "(the desktop's stand-in for a video ad: " + tag + ")", 22, {0, 70});
  auto* self = root->addComponent<RewardedVideoStandIn>();
  self->countdown = label(card, "Countdown", "", 64, {0, -20});
  Node* close = panel(card, "Close", {0.5f, 0.5f}, {0.5f, 0.5f}, {220, 64}, {0, -150}, {0.85f, 0.35f, 0.25f, 1});
  label(close, "Label", "Skip", 28, {0, 0});
  // The handler is found by these two texts, so they must match the component and op names
  // registered at the end of the file.
  close->addComponent<Button>()->onClick.add(root, "RewardedVideoStandIn", "Close");
  self->tag = tag;
  self->done = std::move(done);
  // Called once by hand so that the countdown, created with empty text, shows a number at once.
  // `tag` and `done` are set first because update can lead to finish, which uses both.
  self->update();
  return self;
}

void RewardedVideoStandIn::update() {
  if (finished_) return;
  if (Engine* e = engine()) elapsed_ += e->time().unscaledDeltaTime;
  // Rounded up, so 4.2 s left shows 5 and 0 appears only when the time is over; max() keeps a late
  // last frame from going below zero.
  if (countdown) countdown->SetText(std::to_string(static_cast<int>(std::ceil(std::max(0.0f, remaining())))));
  if (elapsed_ >= seconds) finish(true);
}

void RewardedVideoStandIn::finish(bool watched) {
  if (finished_) return;
  // Set before the callback runs, so a Close or update that arrives during or after it does
  // nothing.
  finished_ = true;
  Log::info(std::string("rewarded video ") + (watched ? "watched" : "skipped") + " (" + tag + ")");
  Node::destroy(node());
  // `done` is read after the node was given to destroy, so this relies on the component staying
  // usable until finish returns. Moving it into a local empties the member and keeps the callback
  // alive while it runs.
  if (auto d = std::move(done)) d(watched);
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(RewardedVideoStandIn, [](auto& t) {
  t.field("seconds", &RewardedVideoStandIn::seconds).op("Close", &RewardedVideoStandIn::Close);
})
