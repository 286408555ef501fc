#pragma once
// A count of the changes that can alter what a walk of the scene trees meets:
// a node made, renamed, moved under another parent, destroyed or switched on
// or off, a root added, a scene made active, a component added, switched on or
// off or destroyed. Across every engine and thread. A system that derives
// state from the trees (the user interface's layout) may keep what it derived
// while the count stays the same.
#include <cstdint>

namespace wh {

std::uint64_t hierarchyGeneration();
void hierarchyChanged();

}  // namespace wh
