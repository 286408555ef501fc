#pragma once
// Radar: on the HUD's radar panel. A disc (`rotator`, the panel's first
// child) turns with the player's heading, its compass letters (children of
// "Compass" below it) stay upright, and one blip per map mark of the running
// mission sits on the disc at the mark's bearing and distance.
//
// Placement, every frame, for a mark at horizontal offset d (world metres,
// x east and z north) from the player:
//   r = |d| / Ratio                                  panel units
//   scale = clamp(r / DisplayRadius, BlipMinScale, BlipMaxScale)
//   position = unit(d) · min(r, DisplayRadius)        marks beyond range stick to the rim
// e.g. at Ratio 15 a mark 750 m away sits halfway out at scale 0.5, one
// 3000 m away on the rim at scale 2; a mark under the aircraft at the centre.
//
// Marks arrive through the running mission's OnAddLandMark / OnRemoveLandMark
// (`mission`; unset: the active Mission of the scene, found at start, so the
// radar subscribes before the mission's conditions announce their first
// marks; a mission node switched on by its manager just after the radar
// started is still found, in the radar's first `kMissionLookupFrames` frames). A blip fades in over 1 s; a removed mark's blip fades out over 1 s
// and then returns to a pool. Blips come from that pool (`poolSize` made at
// start, grown only when more marks are shown at once), so neither a frame
// nor a mark event after the first ones allocates a node. A mark added again
// with an id already shown replaces the shown one; a removal for an id not
// shown is ignored.
//
// Icons: the mission manager's `Meta` table (the node tagged
// "MissionManager"), Meta[type].Icon on the child "Icon" of the blip and
// Meta[type].BG as the blip's colour. No mission manager or mission: the
// radar shows no blips and still turns.
//
// Zoom (`ReScale`, the zoom button): `scaleFactor` cycles 1, 2, 3, 4, 1 and
// Ratio tweens from where it is to InitRatio · scaleFactor in 0.5 s; ZoomText
// shows "x1" … "x4".
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Tween.h"
#include "missions/core/MissionType.h"

#include <vector>

namespace wh {

class Blip;
class Mission;
class MissionManager;
class Node;
class Text;

class Radar : public Component {
 public:
  Node* BlipPrefab = nullptr;     ///< template: an Image (the background disc) with a child Image "Icon"
  Node* player = nullptr;         ///< the node tagged "Player"; looked for every frame until found
  std::vector<Blip*> blips;       ///< shown blips, in order of arrival (fading-out ones included)
  float DisplayRadius = 100.0f;   ///< panel units, radius of the disc
  float Ratio = 15.0f;            ///< world metres per panel unit
  float InitRatio = 15.0f;        ///< Ratio at start
  float BlipMinScale = 0.5f;
  float BlipMaxScale = 2.0f;
  Node* rotator = nullptr;        ///< the panel's first child, found when unset
  Node* compass = nullptr;        ///< the child "Compass" of rotator, found when unset
  Text* ZoomText = nullptr;       ///< optional "x1" … "x4"
  int scaleFactor = 1;            ///< zoom factor, 1..4
  Mission* mission = nullptr;     ///< the running mission; unset: found at start
  int poolSize = 8;               ///< blips made at start

  static constexpr float kFadeSeconds = 1.0f;
  static constexpr float kZoomSeconds = 0.5f;
  static constexpr int kMaxScaleFactor = 4;
  static constexpr int kMissionLookupFrames = 10;

  void OnAddBlip(Mission* sender, const LandmarkMessageEvent& msg);
  void OnRemoveBlip(Mission* sender, const LandmarkMessageEvent& msg);
  void ReScale();
  /// The zoom tween (for tests and the zoom text).
  const Tween& zoomTween() const { return zoom_; }
  int pooledBlips() const { return static_cast<int>(pool_.size()); }

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void findParts();
  void subscribe(Mission* m);
  void place();
  Blip* takeBlip();
  Blip* makeBlip();
  void release(Blip* b);
  Blip* findBlip(const std::string& id) const;
  void paint(Blip& b, MissionType type);

  std::vector<Blip*> pool_;
  Tween zoom_;
  MissionManager* manager_ = nullptr;
  Mission* subscribed_ = nullptr;
  int lookups_ = 0;  ///< frames spent looking for a mission that was not there at start
  Event<Mission*, const LandmarkMessageEvent&>::Id addId_ = 0, removeId_ = 0;
};

}  // namespace wh
