/*
 * Detects achievements and records them as earned. update polls the aircraft's flight data, the
 * On... methods answer game events, and both end in Earn(index). achievementState is a copy in
 * memory that start loads from the store and earned() tests, so a condition that stays true fires
 * once. SetAchievementCompleted then writes the store by name and raises AchievementFinished. An
 * entry is known here only by its index, so the order of the scene's list has to match the numbers
 * in this code.
 */
#include "missions/achievements/Achievements.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/KeyValueStore.h"
#include "flight/aircraft/GAircraft.h"
#include "game/flow/GameManager.h"
#include "game/progress/GameProgress.h"
#include "game/save/PlayerPrefsHelper.h"

namespace wh {

// The name is part of the key, so renaming an achievement leaves its saved state behind under the
// old name.
std::string AchievementNames::key(const std::string& name) { return PlayerPrefsHelper::kAchievementTag + name; }
int AchievementNames::stored(const std::string& name) { return KeyValueStore::shared().getInt(key(name), kNotEarned); }
void AchievementNames::store(const std::string& name, int state) {
  KeyValueStore& kv = KeyValueStore::shared();
  kv.setInt(key(name), state);
  kv.flush();
}

Event<const std::string&>& Achievements::AchievementFinished() {
  // Built on first use and shared by all callers; it outlives the components, so a listener has to
  // unsubscribe before it goes.
  static Event<const std::string&> e;
  return e;
}
Event<const std::string&>& Achievements::AchievementClaimed() {
  static Event<const std::string&> e;
  return e;
}

namespace {
bool inMenu(Engine& e) { return e.activeScene().name() == GameManager::_menuSceneName; }
}  // namespace

void Achievements::start() {
  Engine& e = *engine();
  if (!inMenu(e)) findAircraft();
  if (Node* gm = e.find("GameManager")) gameProgress = gm->getComponent<GameProgress>();
  // Short scene lists are padded with unnamed entries, which can be earned in memory but are
  // neither stored nor reported.
  if (achievements.size() < kCount) achievements.resize(kCount);
  if (proBools.size() < 3) proBools.resize(3, false);
  // Every entry takes its stored state, so one earned before is neither detected nor reported again.
  for (AchievementNames& a : achievements)
    if (!a.name.empty()) a.achievementState = AchievementNames::stored(a.name);
  isIngame = true;
  starAmount = levelAmount * GameProgress::_starsPerMission;
}

void Achievements::findAircraft() {
  Engine& e = *engine();
  // Set before the search so that a failed one also waits kSearchPeriod before the next.
  nextSearch_ = e.time().realtimeSinceStartup + kSearchPeriod;
  aircraft = e.find("Airplane");
  if (!aircraft) aircraft = e.findWithTag("Player");
  if (!aircraft) return;
  _Aircraft = aircraft->getComponent<GAircraft>();
  rb = aircraft->getComponent<Rigidbody>();
}

bool Achievements::earned(int i) const {
  // An index outside the list counts as earned, so callers skip it and Earn() does not reach past
  // the end.
  return i < 0 || i >= static_cast<int>(achievements.size()) ||
         achievements[static_cast<std::size_t>(i)].achievementState != AchievementNames::kNotEarned;
}

void Achievements::Earn(int i) {
  if (earned(i)) return;
  achievements[static_cast<std::size_t>(i)].achievementState = AchievementNames::kEarned;
  SetAchievementCompleted(i);
}

void Achievements::SetAchievementCompleted(int nr) {
  Log::info("Achievements.SetAchievementCompleted()");
  if (nr < 0 || nr >= static_cast<int>(achievements.size())) return;
  const std::string& name = achievements[static_cast<std::size_t>(nr)].name;
  if (name.empty()) return;
  // Without this, earning again would turn state 2 back into 1 and let the card pay a second time.
  if (AchievementNames::stored(name) == AchievementNames::kClaimed) return;
  AchievementNames::store(name, AchievementNames::kEarned);
  AchievementFinished()(name);
}

void Achievements::update() {
  if (!isIngame || inMenu(*engine())) return;
  if (aircraft && (aircraft->isDestroyed() || !aircraft->activeInHierarchy())) aircraft = nullptr;
  if (!aircraft && engine()->time().realtimeSinceStartup >= nextSearch_) findAircraft();
  if (aircraft) checkFlight();
}

void Achievements::checkFlight() {
  const float y = aircraft->position().y;
  const Vec3 v = rb ? rb->velocity() : Vec3(0);
  const float speed = magnitude(v);
  // Without a GAircraft the gear reads as 1, so the steps below that need 0 cannot happen.
  const float gear = _Aircraft ? _Aircraft->inputGears_output : 1.0f;
  // Entries 8 and 9 share the flags; each entry moves at most one of them per frame.
  auto& f = proBools;
  // The order is: climb above kCircuitHeight (f[0]), then gear at 0 (f[1]); after that, entry 8
  // needs the aircraft at rest with gear at 0, while entry 9 needs gear at 1 (f[2]) and then rest.
  // The gear comparisons are exact, so a value of 0.5 on a ramp satisfies neither. If entry 8 sets
  // f[0] in a frame with gear at 0, entry 9 sets f[1] in that same frame.
  for (int entry : {8, 9}) {
    if (earned(entry)) continue;
    if (!f[0] && y > kCircuitHeight) {
      f[0] = true;
    } else if (!f[1] && f[0] && gear == 0.0f) {
      f[1] = true;
    } else if (entry == 8) {
      if (f[1] && speed <= kAtRest && gear == 0.0f) Earn(8);
    } else if (!f[2] && f[1] && gear == 1.0f) {
      f[2] = true;
    } else if (f[2] && speed <= kAtRest) {
      Earn(9);
    }
  }
  if (!earned(12) && speed >= reachSpeed) Earn(12);
  if (!earned(13) && y >= reachHeight) Earn(13);
  if (!earned(14) && y >= reachKarman) Earn(14);
  // v.y is negative in descent: with diveSpeed 100, -120 qualifies and -80 does not.
  if (!earned(17) && v.y <= -diveSpeed) Earn(17);
  if (!earned(18) && _Aircraft && _Aircraft->distanceToGround <= reachLowHeight && speed >= reachLowSpeed) Earn(18);
}

void Achievements::checkProgress() {
  if (!gameProgress) return;
  // Integer division, so levelAmount has to be a multiple of kMissionsPerPlane. With 10 per plane
  // and 45 levels, 4 blocks would cover missions 1 to 40 and won could not reach 45.
  const int blocks = levelAmount / kMissionsPerPlane;
  int won = 0, stars = 0;
  for (int block = 0; block < blocks; ++block) {
    int blockWon = 0, blockStars = 0;
    // Missions count from 1, so with 10 per plane block 1 spans 11 to 20. A block cut short by the
    // break cannot reach its full count.
    for (int m = 1 + block * kMissionsPerPlane; m <= (block + 1) * kMissionsPerPlane; ++m) {
      if (m >= GameProgress::_missions) break;
      blockWon += gameProgress->IsStarUnlocked(m, 0) ? 1 : 0;
      for (int s = 0; s < GameProgress::_starsPerMission; ++s) blockStars += gameProgress->IsStarUnlocked(m, s) ? 1 : 0;
    }
    if (blockWon == kMissionsPerPlane) Earn(2);
    if (blockStars == kMissionsPerPlane * GameProgress::_starsPerMission) Earn(3);
    won += blockWon;
    stars += blockStars;
  }
  score = stars;
  if (won == levelAmount) Earn(4);
  if (stars == starAmount) Earn(5);
}

void Achievements::OnLevelComplete() {
  Log::info("Achievements.OnLevelComplete()");
  Earn(0);
  Earn(1);
  if (!GameManager::DidRestart()) Earn(15);
  // Works from GameProgress, so this level's stars count only if they are recorded there before
  // this call.
  checkProgress();
}

void Achievements::OnBuyAircraft() {
  Log::info("Achievements.OnBuyAircraft()");
  Earn(6);
  if (earned(7) || !gameProgress) return;
  int unlocked = 0;
  for (int i = 0; i < static_cast<int>(gameProgress->_isPlaneUnlocked.size()); ++i)
    unlocked += gameProgress->IsPlaneUnlocked(i) ? 1 : 0;
  if (unlocked == 5) Earn(7);
}

void Achievements::TrackCargo(const Component& load) {
  cargo = load.node();
  // cargo is a raw pointer; the lifetime handle is what tells liveCargo() that the load is gone. A
  // cargo that was never tracked is returned as it is.
  cargoAlive_ = load.lifetime();
  cargoTracked_ = true;
}

Node* Achievements::liveCargo() const { return cargoTracked_ && cargoAlive_.expired() ? nullptr : cargo; }

void Achievements::OnDrop() {
  if (Node* load = liveCargo()) dropPos = load->position();
  Log::info(fmt::format("Achievements.OnDrop() {} {} {}", dropPos.x, dropPos.y, dropPos.z));
}

void Achievements::OnHitTarget() {
  Earn(10);
  // Water on a fire hits a target too; only a load has a drop distance.
  Node* load = liveCargo();
  if (!load) return;
  // Measured in 3D from the release point to where the load is now: (0, 100, 0) to (30, 60, 0)
  // gives 50.
  const float d = distance(dropPos, load->position());
  if (!earned(16) && d >= dropDistance) Earn(16);
  Log::info(fmt::format("Achievements.OnHitTarget() {}", d));
}

void Achievements::OnFireExtinguished() {
  Log::info("Achievements.OnFireExtinguished()");
  Earn(11);
}

void Achievements::OnDeath() {
  Log::info("Achievements.OnDeath()");
  Earn(19);
}

// Scene files list the entries as {"name": …, "description": …, "reward": …, "achievementState": …}.
template <>
struct FieldCodec<AchievementNames> {
  static const char* typeName() { return "achievement"; }
  static Json toJson(const AchievementNames& a) {
    return Json{{"name", a.name}, {"description", a.description}, {"achievementState", a.achievementState},
                {"reward", a.reward}};
  }
  // Returns an empty string on success, otherwise a message. Keys left out keep the entry's
  // present values, and those read before a failure stay assigned.
  static std::string fromJson(AchievementNames& a, const Json& j, FieldContext& ctx) {
    if (!j.is_object()) return jsonTypeError(j, "achievement object");
    for (auto& [k, v] : j.items()) {
      std::string err;
      if (k == "name") err = FieldCodec<std::string>::fromJson(a.name, v, ctx);
      else if (k == "description") err = FieldCodec<std::string>::fromJson(a.description, v, ctx);
      else if (k == "achievementState") err = FieldCodec<int>::fromJson(a.achievementState, v, ctx);
      else if (k == "reward") err = FieldCodec<std::int32_t>::fromJson(a.reward, v, ctx);
      else return "unknown achievement key \"" + k + "\" (expected name, description, achievementState, reward)";
      if (!err.empty()) return k + ": " + err;
    }
    return {};
  }
};

// Needs the codec above: a specialization has to be declared before the field registration first
// uses it.
WH_REGISTER_COMPONENT(Achievements, [](auto& t) {
  t.field("achievements", &Achievements::achievements);
  t.field("cargo", &Achievements::cargo);
  t.field("levelAmount", &Achievements::levelAmount);
  t.field("reachSpeed", &Achievements::reachSpeed);
  t.field("reachHeight", &Achievements::reachHeight);
  t.field("reachLowHeight", &Achievements::reachLowHeight);
  t.field("reachLowSpeed", &Achievements::reachLowSpeed);
  t.field("reachKarman", &Achievements::reachKarman);
  t.field("dropDistance", &Achievements::dropDistance);
  t.field("diveSpeed", &Achievements::diveSpeed);
  t.field("proBools", &Achievements::proBools);
  t.op("OnLevelComplete", &Achievements::OnLevelComplete);
  t.op("OnHitTarget", &Achievements::OnHitTarget);
  t.op("OnDeath", &Achievements::OnDeath);
  t.op("OnDrop", &Achievements::OnDrop);
  t.op("OnBuyAircraft", &Achievements::OnBuyAircraft);
  t.op("OnFireExtinguished", &Achievements::OnFireExtinguished);
});

}  // namespace wh
