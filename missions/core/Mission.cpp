/*
 * Runs one mission from placing the aircraft to paying out and showing the result. onEnable finds
 * the player and subscribes to the conditions, start puts the aircraft on the spawn point, and the
 * first condition to report goes through Win or Lose into EndMission. That method fixes the
 * outcome, pauses the game, shows the screen, pays a win and switches the node off. outcome_ is
 * never cleared, so a mission object ends at most once.
 */
#include "missions/core/Mission.h"

#include "ads/analytics/AnalyticEvents.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/GAircraft.h"
#include "game/flow/GameManager.h"
#include "game/menus/MissionInfo.h"
#include "game/menus/MissionInfoScreen.h"
#include "game/progress/GameProgress.h"
#include "game/progress/Gold.h"
#include "game/sound/SoundManager.h"
#include "missions/achievements/Achievements.h"
#include "missions/core/MissionCondition.h"

namespace wh {

namespace {

// How far below the aircraft the ground may lie for it to count as standing (m).
constexpr float kRestProbe = 20.0f;

// Height of the aircraft's root above the ground it stands on in the scene, m;
// 0 when it is not standing on anything. A spawn point marks the ground, so
// every aircraft keeps its own rest height there.
float restHeight(Engine* engine, const Node& player) {
  PhysicsWorld* world = engine ? engine->findSystem<PhysicsWorld>() : nullptr;
  if (!world) return 0;
  const Rigidbody* own = player.getComponent<Rigidbody>();
  // The ray starts inside or near the aircraft, so hits on its own body are passed over. The first
  // other hit counts, which makes the order of the returned hits matter.
  for (const RaycastHit& h : world->raycastAll(player.position(), Vec3(0, -1, 0), kRestProbe))
    if (!own || h.rigidbody != own) return h.distance;
  return 0;
}

}  // namespace

void Mission::AddLandMark(const std::string& id, const Vec3& position, MissionType type) {
  // Marks are not stored: one announced while nobody listens is lost.
  if (OnAddLandMark.empty()) return;
  Log::info("Dispatching landmark");
  OnAddLandMark(this, LandmarkMessageEvent{id, type, position});
}

void Mission::RemoveLandMark(const std::string& id) {
  if (OnRemoveLandMark.empty()) return;
  Log::info("Dispatching landmark removal");
  LandmarkMessageEvent e;
  // Only the id is filled in, so listeners must find the mark by it and not by type or position.
  e.MarkID = id;
  OnRemoveLandMark(this, e);
}

void Mission::onEnable() {
  findPlayer();
  wire();
}

void Mission::start() {
  // The plane selector may wake after this node was switched on: look again.
  if (!player_ || !player_->activeInHierarchy()) findPlayer();
  spawn();
}

void Mission::findPlayer() {
  // A set _player that is not shown is passed over in favour of the tagged aircraft, and the
  // result may be null.
  player_ = _player && _player->activeInHierarchy() ? _player : engine()->findWithTag("Player");
}

void Mission::onDisable() { unwire(); }

void Mission::wire() {
  // Clears old handlers first, so wiring twice cannot leave a condition with two.
  unwire();
  for (MissionCondition* c : node()->getComponents<MissionCondition>()) {
    // Secondary conditions get no handler and so cannot end the mission.
    if (c->Type == ConditionType::SECONDARY) continue;
    const bool win = c->Type == ConditionType::WIN;
    // Win or lose is fixed at wiring; changing a condition's Type later has no effect until the
    // node is enabled again.
    const auto id = c->ConditionStatusChanged.add([this, win](bool met) { win ? Win(met) : Lose(met); });
    wired_.push_back({c, id});
  }
}

void Mission::unwire() {
  // The conditions are held as plain pointers and must still exist here; they sit on this same
  // node.
  for (const Wired& w : wired_) w.condition->ConditionStatusChanged.remove(w.handler);
  wired_.clear();
}

void Mission::spawn() {
  if (!player_ || !_spawnPoint) return;
  // The height is measured where the aircraft stands now, so this must come before the move. An
  // aircraft whose root is 1.5 m above the ground, sent to a spawn point at y = 100, ends up at y
  // = 101.5.
  const Vec3 at = _spawnPoint->position() + Vec3(0, restHeight(engine(), *player_), 0);
  if (GAircraft* model = player_->getComponent<GAircraft>()) {
    // The flight model's own placement: the jump reads as neither speed nor crash.
    model->placeAt(at, _spawnPoint->eulerAngles());
  } else if (Rigidbody* body = player_->getComponent<Rigidbody>()) {
    body->movePosition(at);
    body->moveRotation(_spawnPoint->rotation());
  } else {
    player_->setPositionAndRotation(at, _spawnPoint->rotation());
  }
}

void Mission::Win(bool) { EndMission(true); }
void Mission::Lose(bool) { EndMission(false); }

MissionInfoScreen* Mission::screen(bool win) const {
  if (MissionInfoScreen* s = win ? _winScreen : _loseScreen) return s;
  const char* name = win ? kWinScreenName : kLoseScreenName;
  // The search includes inactive nodes, since a result screen may stay switched off until it is
  // shown.
  for (MissionInfoScreen* s : engine()->findObjectsOfType<MissionInfoScreen>(true))
    if (s->node()->name() == name) return s;
  return nullptr;
}

void Mission::payWin(MissionInfoScreen* shown) {
  GameManager* gm = GameManager::Get();
  GameProgress* progress = gm ? gm->GetProgress() : nullptr;
  if (!progress) {
    Log::error("Mission: no game manager with its progress; the win pays nothing");
    return;
  }
  const int id = GameManager::CurrentMission();
  const MissionInfo* info = GameManager::CurrentMissionInfo();
  progress->UnlockStar(id, 0);
  const bool noRestart = !GameManager::DidRestart();
  if (noRestart) progress->UnlockStar(id, 2);
  // With prizes of 100, 50 and 30, a run without a restart adds 130 gold and a restarted one adds
  // 100.
  if (Gold* gold = gm->node()->getComponent<Gold>(); gold && info)
    gold->Add(info->_objective1Prize + (noRestart ? info->_objective3Prize : 0));
  GameManager::Victories(GameManager::Victories() + 1);
  if (info) {
    const int prizes[3] = {info->_objective1Prize, info->_objective2Prize, info->_objective3Prize};
    shownAmount_ = 0;
    // This sum covers stars from earlier runs too, so it can differ from the gold just added: with
    // the prizes above, a restarted win shows 130 if star 2 was already unlocked.
    for (int star = 0; star < 3; ++star)
      if (progress->IsStarUnlocked(id, star)) shownAmount_ += prizes[star];
    if (shown) shown->AddMoneyEffect(shownAmount_);
  }
  if (Node* n = engine()->find("AchievementManager"))
    if (Achievements* a = n->getComponent<Achievements>()) a->OnLevelComplete();
}

void Mission::EndMission(bool win) {
  // If two conditions are met in the same step, the first decides and the second returns here.
  if (outcome_) return;
  outcome_ = win;
  // This often runs inside a condition's own ConditionStatusChanged, so the handler is removed
  // while that event is being raised.
  unwire();
  GameManager::PauseGame();
  MissionInfoScreen* shown = screen(win);
  if (shown) {
    // Set before the screen is switched on, so that the screen has its mission's data as it wakes.
    shown->_missionInfo = GameManager::CurrentMissionInfo();
    shown->node()->setActive(true);
  } else {
    Log::error(std::string("Mission: no \"") + (win ? kWinScreenName : kLoseScreenName) + "\" screen to show");
  }
  if (win) {
    payWin(shown);
  } else if (SoundManager* sound = player_ ? player_->getComponentInChildren<SoundManager>() : nullptr) {
    sound->Death(false);
  }
  // Without mission info the event is still sent, with an empty title.
  const MissionInfo* info = GameManager::CurrentMissionInfo();
  AnalyticEvents::Mission(info ? info->_title : std::string(), AnalyticEvents::MissionAction::Ended,
                          win ? AnalyticEvents::MissionResult::Succes : AnalyticEvents::MissionResult::Failed);
  // Listeners are told while the node is still on, with Outcome() and ShownAmount() already final.
  OnMissionEnded(this, win);
  // Last, because it runs onDisable; the unwire there finds an empty list and does nothing.
  node()->setActive(false);
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(Mission, [](auto& t) {
  t.field("_player", &Mission::_player);
  t.field("_spawnPoint", &Mission::_spawnPoint);
  t.field("_winScreen", &Mission::_winScreen);
  t.field("_loseScreen", &Mission::_loseScreen);
})
