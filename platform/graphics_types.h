#pragma once
// The vocabulary of the graphics layer: a device of fixed-function states over OpenGL. Format numbers and flexible
// vertex formats keep the values the game's settings files and error messages carry.
#include <array>
#include <cstdint>
#include <string>

#include <glm/mat4x4.hpp>

namespace yeb {

// Surface formats by the numbers the game's settings files store.
namespace fmt {
inline constexpr std::uint32_t Unknown = 0;
inline constexpr std::uint32_t R8G8B8 = 20;
inline constexpr std::uint32_t A8R8G8B8 = 21;
inline constexpr std::uint32_t X8R8G8B8 = 22;
inline constexpr std::uint32_t R5G6B5 = 23;
inline constexpr std::uint32_t X1R5G5B5 = 24;
inline constexpr std::uint32_t A1R5G5B5 = 25;
inline constexpr std::uint32_t A8P8 = 40;
inline constexpr std::uint32_t P8 = 41;
inline constexpr std::uint32_t D32 = 71;
inline constexpr std::uint32_t D15S1 = 73;
inline constexpr std::uint32_t D24S8 = 75;
inline constexpr std::uint32_t D24X8 = 77;
inline constexpr std::uint32_t D24X4S4 = 79;
inline constexpr std::uint32_t D16 = 80;
inline constexpr std::uint32_t Dxt1 = 0x31545844;  // "DXT1"
}  // namespace fmt

// Flexible vertex formats: the two layouts the renderer draws with.
inline constexpr std::int32_t ScreenVertexFormat = 452;  // position with reciprocal w, diffuse, specular, one texture
inline constexpr std::int32_t WorldVertexFormat = 450;   // position, diffuse, specular, one texture

// Pre-transformed: x, y in screen pixels, z in 0..1 depth, rhw the reciprocal of w.
struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t diffuse, specular;
    float tu, tv;
};
static_assert(sizeof(ScreenVertex) == 32);

struct WorldVertex {
    float x, y, z;
    std::uint32_t diffuse, specular;
    float tu, tv;
};
static_assert(sizeof(WorldVertex) == 28);

enum class PrimitiveType { TriangleList = 4, TriangleStrip = 5, TriangleFan = 6 };

// Left-handed, row-vector matrices as the game composes them: a point p is transformed as p * M. GLM's
// left-handed builders give these in GLM's own (column) convention, which has the same memory layout.
using Matrix = glm::mat4;
enum class TransformState { View = 2, Projection = 3, World = 256 };

enum class RenderState {
    ZEnable,
    FillMode,
    ShadeMode,
    ZWriteEnable,
    AlphaTestEnable,
    SrcBlend,
    DestBlend,
    CullMode,
    ZFunc,
    AlphaRef,
    AlphaFunc,
    DitherEnable,
    AlphaBlendEnable,
    FogEnable,
    SpecularEnable,
    FogColor,
    FogVertexMode,
    FogStart,  // float bits (floatBits)
    FogEnd,    // float bits
    ZBias,
    StencilEnable,
    StencilFail,
    StencilZFail,
    StencilPass,
    StencilFunc,
    StencilRef,
    StencilMask,
    StencilWriteMask,
    TextureFactor,
    Lighting,
    MultisampleAntialias,
    Count
};

namespace rs {
enum Fill : std::uint32_t { FillPoint = 1, FillWireframe = 2, FillSolid = 3 };
enum Shade : std::uint32_t { ShadeFlat = 1, ShadeGouraud = 2 };
enum Cull : std::uint32_t { CullNone = 1, CullCw = 2, CullCcw = 3 };
enum Compare : std::uint32_t {
    CmpNever = 1,
    CmpLess = 2,
    CmpEqual = 3,
    CmpLessEqual = 4,
    CmpGreater = 5,
    CmpNotEqual = 6,
    CmpGreaterEqual = 7,
    CmpAlways = 8
};
enum Blend : std::uint32_t {
    BlendZero = 1,
    BlendOne = 2,
    BlendSrcColor = 3,
    BlendInvSrcColor = 4,
    BlendSrcAlpha = 5,
    BlendInvSrcAlpha = 6,
    BlendDestAlpha = 7,
    BlendInvDestAlpha = 8,
    BlendDestColor = 9,
    BlendInvDestColor = 10
};
enum StencilOp : std::uint32_t {
    StencilKeep = 1,
    StencilZero = 2,
    StencilReplace = 3,
    StencilIncrSat = 4,
    StencilDecrSat = 5,
    StencilInvert = 6,
    StencilIncr = 7,
    StencilDecr = 8
};
enum Fog : std::uint32_t { FogNone = 0, FogLinear = 3 };
}  // namespace rs

enum class TextureStageState {
    ColorOp,
    ColorArg1,
    ColorArg2,
    AlphaOp,
    AlphaArg1,
    AlphaArg2,
    AddressU,
    AddressV,
    MagFilter,
    MinFilter,
    MipFilter,
    Count
};

namespace tss {
enum Op : std::uint32_t {
    OpDisable = 1,
    OpSelectArg1 = 2,
    OpSelectArg2 = 3,
    OpModulate = 4,
    OpModulate2x = 5,
    OpModulate4x = 6,
    OpAdd = 7,
    OpAddSigned = 8,
    OpSubtract = 10
};
enum Arg : std::uint32_t { ArgDiffuse = 0, ArgCurrent = 1, ArgTexture = 2, ArgTFactor = 3, ArgSpecular = 4 };
enum Address : std::uint32_t { AddressWrap = 1, AddressMirror = 2, AddressClamp = 3 };
enum Filter : std::uint32_t { FilterNone = 0, FilterPoint = 1, FilterLinear = 2 };
}  // namespace tss

enum ClearFlags : std::uint32_t { ClearTarget = 1, ClearZBuffer = 2, ClearStencil = 4 };

inline std::uint32_t floatBits(float value) {
    std::uint32_t bits;
    static_assert(sizeof bits == sizeof value);
    __builtin_memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct DisplayMode {
    std::uint32_t width = 0, height = 0, refreshRate = 0, format = 0;
    bool operator==(const DisplayMode&) const = default;
};

struct AdapterIdentifier {
    std::string driver, description;
    std::uint64_t driverVersion = 0;
    std::uint32_t vendorId = 0, deviceId = 0, subSysId = 0, revision = 0;
    std::uint32_t whqlLevel = 0;
};

// The capabilities the renderer reads.
struct DeviceCaps {
    static constexpr std::uint32_t HwTransformAndLight = 0x10000;  // devCaps bit
    static constexpr std::uint32_t TexturePow2 = 0x2;              // textureCaps bits
    static constexpr std::uint32_t TextureSquareOnly = 0x20;
    std::uint32_t devCaps = 0;
    std::uint32_t textureCaps = 0;
    std::uint32_t maxTextureWidth = 0, maxTextureHeight = 0;
};

enum class DeviceType { Hardware = 1, Reference = 2 };

enum class SwapEffect : std::uint32_t { Discard = 1, Flip = 2, Copy = 3 };

// The device's present parameters, field for field as the game keeps them.
struct PresentParameters {
    std::uint32_t backBufferWidth = 0;
    std::uint32_t backBufferHeight = 0;
    std::uint32_t backBufferFormat = 0;
    std::uint32_t backBufferCount = 0;
    std::uint32_t multiSampleType = 0;
    std::uint32_t swapEffect = 0;
    std::uintptr_t deviceWindow = 0;
    std::uint32_t windowed = 0;
    std::uint32_t enableAutoDepthStencil = 0;
    std::uint32_t autoDepthStencilFormat = 0;
    std::uint32_t flags = 0;
    std::uint32_t fullScreenRefreshRate = 0;
    std::uint32_t presentationInterval = 0;
    bool operator==(const PresentParameters&) const = default;
};

inline constexpr std::uint32_t CreateSoftwareVertexProcessing = 32;
inline constexpr std::uint32_t CreateHardwareVertexProcessing = 64;

struct GammaRamp {
    std::array<std::uint16_t, 256> red{}, green{}, blue{};
};

// Depth and stencil bits a depth-stencil format carries; 0, 0 for none or a format that is no depth format.
struct DepthStencilBits {
    int depth = 0, stencil = 0;
};
DepthStencilBits depthStencilBits(std::uint32_t format);

}  // namespace yeb
