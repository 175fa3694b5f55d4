#pragma once
// The one shader program that stands in for the fixed-function pipeline.

namespace yeb {

extern const char* const VertexShaderSource;
extern const char* const FragmentShaderSource;

}  // namespace yeb
