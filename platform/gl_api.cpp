#include "platform/gl_api.h"

#include <SDL2/SDL.h>

namespace yeb {

const char* loadGlApi(GlApi& api) {
#define YEB_GL_LOAD(type, name)                                           \
    api.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (api.name == nullptr) return "gl" #name;
    YEB_GL_FUNCTIONS(YEB_GL_LOAD)
#undef YEB_GL_LOAD
    return nullptr;
}

}  // namespace yeb
