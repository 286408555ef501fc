#pragma once
// The buttons that leave for a flight or come back: play (the information
// screen), restart and next (the result screen), free flight and the way to
// the hangar. Each goes through the game manager that survives scene changes
// and asks the channel for its native placement. A mission of an aircraft not
// yet bought does not start: the call is refused with a log line (the screen
// shows the buy button instead).
#include "engine/core/Component.h"

namespace wh {

class PlayMissionButton : public Component {
 public:
  void PlayMission();
  void RestartMission();
  void NextMission();
};

class GoToHangarButton : public Component {
 public:
  void GoToHangar();
};

/// Whether the run's progress has bought the aircraft that flies mission table
/// entry `index` (entries 1..10 aircraft 0, 11..20 aircraft 1, ...); free
/// flight (entry 0) flies the current aircraft.
bool missionAircraftBought(int index);
/// Aircraft index of mission table entry `index`: (index - 1) / 10, or CurrentPlane for free flight.
int missionAircraft(int index);

}  // namespace wh
