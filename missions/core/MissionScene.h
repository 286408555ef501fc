#pragma once
// Look-ups every mission component shares: which aircraft a collider belongs
// to, and the named scene nodes a mission plays or tells. A node or component
// that is missing is skipped: a mission never fails for want of a sound.
#include <string_view>

namespace wh {

class Aircraft;
class Collider;
class Engine;

/// The Aircraft on the collider's node or its nearest ancestor that has one;
/// null for anything that is not part of an aircraft (cargo, water drops).
Aircraft* aircraftOf(const Collider& collider);

/// Plays the audio source of the active node named `nodeName`, if both exist.
void playNotification(Engine* engine, std::string_view nodeName);

}  // namespace wh
