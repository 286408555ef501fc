/*
 * Turns mark events into blip nodes and lays them out around the player. Outside a handover, a
 * blip made here rests either in `blips`, shown or fading, or in `pool_`, inactive. OnAddBlip and
 * OnRemoveBlip change the shown set by MarkID and store world positions; place turns those into
 * panel positions, each frame and after an add. Blip nodes are created under `rotator`, so they
 * turn with it. start must fix InitRatio before ReScale multiplies it, and onDestroy must detach
 * the callbacks, which hold a pointer to this radar.
 */
#include "player/hud/Radar.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MissionManager.h"
#include "missions/core/Mission.h"
#include "player/hud/Blip.h"

#include <algorithm>

namespace wh {

void Radar::awake() {
  // A negative poolSize cast to std::size_t would become a huge request and make reserve throw,
  // hence the floor of 1.
  blips.reserve(static_cast<std::size_t>(std::max(poolSize, 1)));
  findParts();
}

// Fills only what is still unset, so it can run from both awake and start. The compass is searched
// below the rotator, so the rotator has to be settled first.
void Radar::findParts() {
  if (!rotator && node()->childCount() > 0) rotator = node()->child(0);
  if (!compass && rotator) compass = rotator->find("Compass");
}

void Radar::start() {
  findParts();
  // Any InitRatio loaded from the scene is replaced here. ReScale multiplies this fixed base
  // rather than the current Ratio, so repeated zooms do not compound.
  InitRatio = Ratio;
  if (Node* m = engine()->findWithTag("MissionManager")) manager_ = m->getComponent<MissionManager>();
  if (!mission) mission = engine()->findObjectOfType<Mission>();
  if (mission) subscribe(mission);
  if (!player) player = engine()->findWithTag("Player");
  // Each release adds one blip to `pool_`, which is what ends the loop; a failed makeBlip has to
  // break out, or the size would never grow.
  if (BlipPrefab && rotator)
    while (static_cast<int>(pool_.size()) < poolSize) {
      Blip* b = makeBlip();
      if (!b) break;
      release(b);
    }
  if (ZoomText) ZoomText->text = "x" + std::to_string(scaleFactor);
}

void Radar::subscribe(Mission* m) {
  // Remembered apart from the public `mission` field, so that onDestroy removes the ids from the
  // mission that issued them even if the field has changed.
  subscribed_ = m;
  addId_ = m->OnAddLandMark.add([this](Mission* s, const LandmarkMessageEvent& e) { OnAddBlip(s, e); });
  removeId_ = m->OnRemoveLandMark.add([this](Mission* s, const LandmarkMessageEvent& e) { OnRemoveBlip(s, e); });
  Log::info("Radar: marks of mission " + m->node()->name());
}

void Radar::onDestroy() {
  // Scene teardown runs every onDestroy before any node is freed, so the
  // mission is still whole here even when it goes in the same frame.
  if (subscribed_) {
    subscribed_->OnAddLandMark.remove(addId_);
    subscribed_->OnRemoveLandMark.remove(removeId_);
    subscribed_ = nullptr;
  }
  for (Blip* b : blips) b->fade.stop();
}

Blip* Radar::takeBlip() {
  if (pool_.empty()) return makeBlip();
  Blip* b = pool_.back();
  pool_.pop_back();
  b->node()->setActive(true);
  return b;
}

Blip* Radar::makeBlip() {
  if (!BlipPrefab || !rotator) return nullptr;
  Node* n = engine()->instantiate(*BlipPrefab, rotator);
  n->setLocalPosition(Vec3(0));
  n->setActive(true);
  Blip* b = n->getComponent<Blip>();
  if (!b) b = n->addComponent<Blip>();
  if (!n->getComponent<CanvasGroup>()) n->addComponent<CanvasGroup>();
  return b;
}

// The caller takes the blip out of `blips` first; otherwise one node would be both placed as a
// mark and handed out again for another.
void Radar::release(Blip* b) {
  b->fade.stop();
  b->removing = false;
  b->MarkID.clear();
  b->node()->setActive(false);
  pool_.push_back(b);
}

Blip* Radar::findBlip(const std::string& id) const {
  for (Blip* b : blips)
    if (b->MarkID == id) return b;
  return nullptr;
}

void Radar::paint(Blip& b, MissionType type) {
  const auto k = static_cast<std::size_t>(type);
  // A type beyond the end of the table gives no entry, and the blip then keeps the colour and
  // picture it had.
  const MissionMeta* meta = manager_ && k < manager_->Meta.size() ? &manager_->Meta[k] : nullptr;
  if (!meta) return;
  if (Image* bg = b.node()->getComponent<Image>()) bg->color = meta->BG;
  if (Node* icon = b.node()->find("Icon"))
    if (Image* img = icon->getComponent<Image>()) img->picture = meta->Icon;
}

void Radar::OnAddBlip(Mission*, const LandmarkMessageEvent& msg) {
  Log::info("Adding Blip");
  Blip* b = findBlip(msg.MarkID);
  // A blip that is still fading out counts as found. Clearing `removing` and replacing its fade
  // keeps it from going to the pool, and it brightens from its current alpha instead of jumping to
  // 0.
  const bool fresh = b == nullptr;
  if (fresh) b = takeBlip();
  if (!b) return;
  b->MarkID = msg.MarkID;
  b->WorldPosition = msg.Position;
  b->removing = false;
  paint(*b, msg.Objective);
  CanvasGroup* group = b->node()->getComponent<CanvasGroup>();
  b->fade.stop();
  if (fresh && group) group->alpha = 0.0f;
  if (group) b->fade = Tween::fade(*group, 1.0f, kFadeSeconds);
  if (fresh) blips.push_back(b);
  // Without this a new blip would show at its previous or central position until the next update.
  place();
}

void Radar::OnRemoveBlip(Mission*, const LandmarkMessageEvent& msg) {
  Log::info("Removing Blip");
  Blip* b = findBlip(msg.MarkID);
  // A repeated removal must not restart a fade-out that is already running.
  if (!b || b->removing) return;
  b->removing = true;
  CanvasGroup* group = b->node()->getComponent<CanvasGroup>();
  auto done = [this, b] {
    std::erase(blips, b);
    release(b);
  };
  b->fade.stop();
  if (group) b->fade = Tween::fade(*group, 0.0f, kFadeSeconds, {.onComplete = done});
  else done();
}

void Radar::ReScale() {
  zoom_.stop();
  // With 4 as the maximum, 3 becomes 4, while 4 would become 5 and so wraps to 1. At InitRatio 15,
  // factor 2 leads to Ratio 30, which moves the rim of a 100-unit disc from 1500 m to 3000 m.
  scaleFactor = scaleFactor + 1 > kMaxScaleFactor ? 1 : scaleFactor + 1;
  zoom_ = Tween::value(*this, Ratio, InitRatio * static_cast<float>(scaleFactor), kZoomSeconds,
                       [this](float v) { Ratio = v; });
  if (ZoomText) ZoomText->text = "x" + std::to_string(scaleFactor);
}

void Radar::update() {
  // The mission search is bounded by `lookups_`, so a scene without a mission is not searched
  // every frame for good.
  if (!subscribed_ && lookups_ < kMissionLookupFrames) {
    ++lookups_;
    if (!mission) mission = engine()->findObjectOfType<Mission>();
    if (mission) subscribe(mission);
  }
  if (!player) player = engine()->findWithTag("Player");
  place();
}

void Radar::place() {
  if (!player || !rotator) return;
  const Vec3 pp = player->position();
  const float h = player->localEulerAngles().y;
  rotator->setLocalRotation(euler(0, 0, h));
  if (compass) {
    const float z = rotator->localEulerAngles().z;
    const Quat upright = euler(0, 0, -z);
    for (const auto& letter : compass->children()) letter->setLocalRotation(upright);
  }
  // Blips inherit the disc's turn of h, so a local turn of -h keeps their icons upright.
  const Quat blipUpright = euler(0, 0, -h);
  const float ratio = Ratio > 0 ? Ratio : 1e-6f;
  for (Blip* b : blips) {
    const Vec2 d(b->WorldPosition.x - pp.x, b->WorldPosition.z - pp.z);
    const float len = glm::length(d);
    // With the default fields, an offset of (1200, 1600) m has length 2000, so r is 133.3, the
    // scale 1.33 and the position (0.6, 0.8) times 100, that is (60, 80) on the rim.
    const float r = len / ratio;
    const float s = std::clamp(r / DisplayRadius, BlipMinScale, BlipMaxScale);
    // At zero distance there is no direction, and dividing by the length would give NaN.
    const Vec2 at = len > 0 ? d / len * std::min(r, DisplayRadius) : Vec2(0);
    Node* n = b->node();
    n->setLocalScale(Vec3(s, s, 1));
    n->setLocalPosition(Vec3(at.x, at.y, 0));
    n->setLocalRotation(blipUpright);
  }
}

WH_REGISTER_COMPONENT(Radar, [](auto& t) {
  t.field("BlipPrefab", &Radar::BlipPrefab);
  t.field("player", &Radar::player);
  t.field("DisplayRadius", &Radar::DisplayRadius);
  t.field("Ratio", &Radar::Ratio);
  t.field("InitRatio", &Radar::InitRatio);
  t.field("BlipMinScale", &Radar::BlipMinScale);
  t.field("BlipMaxScale", &Radar::BlipMaxScale);
  t.field("rotator", &Radar::rotator);
  t.field("compass", &Radar::compass);
  t.field("ZoomText", &Radar::ZoomText);
  t.field("scaleFactor", &Radar::scaleFactor);
  t.field("mission", &Radar::mission);
  t.field("poolSize", &Radar::poolSize);
  t.op("ReScale", &Radar::ReScale);
});

}  // namespace wh
