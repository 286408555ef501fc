#pragma once
// The hangar of the menu: one display model per aircraft, paged both ways
// with wrap-around, with its name, its price and, for an aircraft not yet
// bought, the buy button. The shown aircraft is GameManager.CurrentPlane, so
// the hangar opens on the aircraft last flown; paging writes it and refreshes
// the mission cards.
//
// The progress and the gold are those of the game manager that survives scene
// changes (the "Menu" loaded again carries a copy of the game-manager node that
// destroys itself); the scene's `_gameProgress` and `_gold` serve when there is
// none. An index past the end of `_planeNames`, `_planeCost` or `_dots` is
// logged as an error and that part shows nothing.
#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wh {

class Node;
class Text;
class Gold;
class GameManager;
class GameProgress;
class MissionButtonsArea;

class Hangar : public Component {
 public:
  std::vector<Node*> _planes;  ///< display model per aircraft; the length is the number of aircraft
  std::vector<std::string> _planeNames;  ///< also the analytics label of a bought aircraft
  std::vector<std::int32_t> _planeCost;  ///< gold
  std::vector<Node*> _dots;              ///< page dot per aircraft, shown for the current one
  Text* _nameLabel = nullptr;
  GameProgress* _gameProgress = nullptr;
  Node* _buyButton = nullptr;  ///< shown only for a locked aircraft
  Text* _priceTag = nullptr;
  Node* _notEnoughGold = nullptr;  ///< shown when a purchase fails; hidden again by paging
  Gold* _gold = nullptr;
  MissionButtonsArea* _missionButtonsArea = nullptr;
  Node* _freeFlightButton = nullptr;  ///< shown only for an aircraft already bought (may be empty)
  GameManager* _gameman = nullptr;
  bool _initOK = false;

  void NextPlane() { CyclePlane(true); }
  void PreviousPlane() { CyclePlane(false); }
  void CyclePlane(bool forward);
  /// Buys the shown aircraft (one save holds the gold paid and the unlock).
  void UnlockPlane();
  void ActivatePlane();
  void Init();
  /// The current aircraft's display model, null when the index has none.
  Node* CurrentModel() const;

  void onEnable() override { Init(); }  // shown right from the first frame drawn
  /// Follows a CurrentPlane written elsewhere (the command line's --plane, a
  /// script): the shown aircraft is always the current one.
  void update() override;

 private:
  void hideShown();
  GameProgress* progress();
  int shown_ = -1;  ///< aircraft index ActivatePlane last showed
  template <typename T>
  const T* entry(const std::vector<T>& list, int index, const char* what) const;
};

}  // namespace wh
