#include "platform/gl_api.h"

#include <SDL2/SDL.h>

namespace yeb {

void GlApi::makeCurrent() const {
    // SDL returns at once when the context is current already.
    SDL_GL_MakeCurrent(window, context);
}

const char* loadGlApi(GlApi& api) {
    api.makeCurrent();
#define YEB_GL_LOAD(type, name)                                           \
    api.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (api.name == nullptr) return "gl" #name;
    YEB_GL_FUNCTIONS(YEB_GL_LOAD)
#undef YEB_GL_LOAD
    return nullptr;
}

}  // namespace yeb
