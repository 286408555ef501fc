/*
 * Opens an SDL window with a GL context and takes it through start-up, buffer swaps, pixel
 * read-back and shutdown. Opening starts SDL video, sets the context attributes, creates the
 * window and then the context, and finally loads the GL functions, which need that context
 * current. Each failure undoes the earlier steps and returns a message, so the window is either
 * fully open or closed. Pixels read back are already flipped into the row order that the PNG
 * writer expects.
 */
#include "engine/platform/gl/GlWindow.h"

#include "engine/platform/gl/GlApi.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <cstring>

namespace wh {
namespace {

// The GL driver libraries (Mesa's DRI drivers, LLVM, EGL/GLX vendor
// libraries) are loaded and unloaded by SDL. Once unloaded, memory they keep
// in their globals looks leaked to LeakSanitizer and cannot even be named.
// Marking them never-unload keeps that memory reachable for the life of the
// process, which is the truth anyway.
int pinDriverLibrary(dl_phdr_info* info, std::size_t, void*) {
  // The main program usually reports an empty name and is skipped; returning 0 tells
  // dl_iterate_phdr to go on to the next library.
  const char* n = info->dlpi_name;
  if (!n || !*n) return 0;
  for (const char* part : {"_dri", "dri.so", "mesa", "LLVM", "glapi", "EGL", "GLX", "GLdispatch", "libgallium"}) {
    if (std::strstr(n, part)) {
      // RTLD_NOLOAD loads nothing new: it only finds the library already in memory, and
      // RTLD_NODELETE then adds the flag to it.
      dlopen(n, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
      break;
    }
  }
  return 0;
}

void* getProc(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace

GlWindow::~GlWindow() { close(); }

std::string GlWindow::open(const WindowOptions& o) {
  close();
  // SDL picks its video driver during initialisation, so the hint has to come before it.
  if (o.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("cannot start SDL video: ") + SDL_GetError();
  const char* drv = SDL_GetCurrentVideoDriver();
  driver_ = drv ? drv : "";
  // SDL reads these attributes when it creates the window and context, so later changes would not
  // affect this one.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  // No high-DPI drawable: pointer positions and pixels stay in the same units.
  Uint32 flags = SDL_WINDOW_OPENGL | (o.resizable ? static_cast<Uint32>(SDL_WINDOW_RESIZABLE) : 0u);
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window_) {
    // The message is copied before the clean-up, because further SDL calls may overwrite the error
    // text. close() would not stop the video subsystem here, since it does so only for an existing
    // window.
    std::string err = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return err;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    std::string err = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
    close();
    return err;
  }
  // The driver libraries are in memory only once a context exists, so the pass has to follow its
  // creation.
  dl_iterate_phdr(pinDriverLibrary, nullptr);
  const char* missing = nullptr;
  if (!gl::loadFunctions(getProc, &missing)) {
    std::string err = std::string("the OpenGL driver lacks ") + (missing ? missing : "?");
    close();
    return err;
  }
  const GLubyte* r = gl::glGetString(GL_RENDERER);
  renderer_ = r ? reinterpret_cast<const char*>(r) : "";
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  return {};
}

// The context goes before the window it was made for. Both pointers are cleared, so repeated
// calls, including the one from the destructor, do nothing more.
void GlWindow::close() {
  if (context_) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void GlWindow::swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

int GlWindow::width() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int GlWindow::height() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

// Without a context the result is a zeroed image of the requested size, not an empty vector.
std::vector<std::uint8_t> GlWindow::readPixels(int w, int h) const {
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  if (!context_ || w <= 0 || h <= 0) return rows;
  gl::glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> raw(rows.size());
  gl::glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  std::size_t stride = static_cast<std::size_t>(w) * 4;
  // With h = 3, output row 0 comes from raw row 2, row 1 from row 1 and row 2 from row 0.
  for (int y = 0; y < h; ++y)  // GL's rows run bottom to top
    std::memcpy(rows.data() + static_cast<std::size_t>(y) * stride,
                raw.data() + static_cast<std::size_t>(h - 1 - y) * stride, stride);
  return rows;
}

std::string writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  // Checked up front because stb is given only a pointer: a 2 by 2 image needs 16 bytes, and extra
  // bytes are ignored.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    return "no pixels to write to " + path;
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) return "cannot write " + path;
  return {};
}

}  // namespace wh
