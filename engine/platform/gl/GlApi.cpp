/*
 * Defines the GL function pointers and fills them in list order, stopping at the first lookup that
 * returns null.
 */
#include "engine/platform/gl/GlApi.h"

namespace wh::gl {

#define WH_GL_DEFINE(type, name) type name = nullptr;
WH_GL_FUNCTIONS(WH_GL_DEFINE)
#undef WH_GL_DEFINE

bool loadFunctions(void* (*getProc)(const char*), const char** missing) {
// The stringised name is a literal, so the caller may keep the missing pointer after the return.
#define WH_GL_LOAD(type, name)                   \
  name = reinterpret_cast<type>(getProc(#name)); \
  if (!name) {                                   \
    if (missing) *missing = #name;               \
    return false;                                \
  }
  WH_GL_FUNCTIONS(WH_GL_LOAD)
#undef WH_GL_LOAD
  return true;
}

}  // namespace wh::gl
