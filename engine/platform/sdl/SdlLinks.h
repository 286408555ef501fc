#pragma once
// The window client opens the ads' links (already checked: https or a store
// page) in the desktop's browser or store, through SDL.
namespace wh {

/// From now on LinkOpener::open hands addresses to the desktop.
void openLinksOnTheDesktop();

}  // namespace wh
