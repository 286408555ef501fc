#include "engine/platform/sdl/SdlLinks.h"

#include "engine/core/Log.h"
#include "engine/services/DeviceServices.h"

#include <SDL.h>

namespace wh {

void openLinksOnTheDesktop() {
  LinkOpener::setHandler([](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) Log::warning("cannot open " + url + ": " + SDL_GetError());
  });
}

}  // namespace wh
