/*
 * Holds one table of OpenGL function pointers together with the window and context they belong to.
 * A single macro list drives both the members of GlApi and the lookups in loadGlApi, so the two
 * cannot drift apart. The window and context must be set before loadGlApi runs, because it makes
 * the context current before it looks anything up. After that, code calls through the table, with
 * makeCurrent first wherever another context may have been made current in the meantime.
 */
#pragma once
// An OpenGL 3.3 core context with the functions the device uses, looked up through SDL.
#include <GL/glcorearb.h>

// Declared here so that users of the table need not include SDL's headers; only a pointer to it is
// stored.
struct SDL_Window;

namespace yeb {

// Each entry pairs a pointer type from glcorearb.h with the function's name without its gl prefix.
// X(PFNGLCLEARPROC, Clear) becomes the member Clear, and loadGlApi adds the prefix back and looks
// up glClear. To use another OpenGL function, add an entry here and nothing else. Every line but
// the last needs its backslash, and a comment of the two-slash kind cannot stand between entries,
// because the backslash would join the next entry to it. The order matters only for which missing
// function is reported first.
#define YEB_GL_FUNCTIONS(X)                                      \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                         \
    X(PFNGLGETERRORPROC, GetError)                               \
    X(PFNGLENABLEPROC, Enable)                                   \
    X(PFNGLDISABLEPROC, Disable)                                 \
    X(PFNGLVIEWPORTPROC, Viewport)                               \
    X(PFNGLSCISSORPROC, Scissor)                                 \
    X(PFNGLCLEARPROC, Clear)                                     \
    X(PFNGLCLEARCOLORPROC, ClearColor)                           \
    X(PFNGLCLEARDEPTHPROC, ClearDepth)                           \
    X(PFNGLCLEARSTENCILPROC, ClearStencil)                       \
    X(PFNGLCOLORMASKPROC, ColorMask)                             \
    X(PFNGLDEPTHMASKPROC, DepthMask)                             \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                             \
    X(PFNGLSTENCILFUNCPROC, StencilFunc)                         \
    X(PFNGLSTENCILOPPROC, StencilOp)                             \
    X(PFNGLSTENCILMASKPROC, StencilMask)                         \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                             \
    X(PFNGLCULLFACEPROC, CullFace)                               \
    X(PFNGLFRONTFACEPROC, FrontFace)                             \
    X(PFNGLPOLYGONMODEPROC, PolygonMode)                         \
    X(PFNGLPROVOKINGVERTEXPROC, ProvokingVertex)                 \
    X(PFNGLREADPIXELSPROC, ReadPixels)                           \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                         \
    X(PFNGLGENTEXTURESPROC, GenTextures)                         \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                   \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                         \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                           \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                     \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                     \
    X(PFNGLGENSAMPLERSPROC, GenSamplers)                         \
    X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                   \
    X(PFNGLBINDSAMPLERPROC, BindSampler)                         \
    X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)             \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                     \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
    X(PFNGLBUFFERDATAPROC, BufferData)                           \
    X(PFNGLMAPBUFFERRANGEPROC, MapBufferRange)                   \
    X(PFNGLUNMAPBUFFERPROC, UnmapBuffer)                         \
    X(PFNGLFENCESYNCPROC, FenceSync)                             \
    X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                   \
    X(PFNGLDELETESYNCPROC, DeleteSync)                           \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)           \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)         \
    X(PFNGLVERTEXATTRIBIPOINTERPROC, VertexAttribIPointer)       \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                           \
    X(PFNGLCREATESHADERPROC, CreateShader)                       \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                       \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)               \
    X(PFNGLDELETESHADERPROC, DeleteShader)                       \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
    X(PFNGLATTACHSHADERPROC, AttachShader)                       \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)             \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                     \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)           \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                             \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                             \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                             \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                             \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)

// A plain record without a destructor: it does not free the window or the context, so whoever
// created them must, and must keep them alive while the table is in use. A copy shares the same
// window and context.
struct GlApi {
// The pointers start null. When loadGlApi stops at a missing function, the entries after it have
// not been looked up, so a table whose load failed must not be called through.
#define YEB_GL_MEMBER(type, name) type name = nullptr;
    YEB_GL_FUNCTIONS(YEB_GL_MEMBER)
#undef YEB_GL_MEMBER
    SDL_Window* window = nullptr;
    // SDL's own context type is a void pointer, so this can be handed to SDL without a cast and
    // without its header here.
    void* context = nullptr;

    // Every call of a device or texture goes to its own context, whichever another device made current.
    void makeCurrent() const;
};

// Fills api from its context, which it makes current. Returns the name of the first function that is missing,
// or nullptr.
const char* loadGlApi(GlApi& api);

}  // namespace yeb
