#pragma once
// The one shader program that stands in for the fixed-function pipeline.
#include <string>

namespace yeb {

extern const char* const VertexShaderSource;
// Samples the texture of each triangle's own unit, one of textureUnits.
std::string fragmentShaderSource(int textureUnits);

}  // namespace yeb
