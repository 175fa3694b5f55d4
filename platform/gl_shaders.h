#pragma once
// The one shader program that stands in for the fixed-function pipeline.

namespace yeb {

extern const char* const kVertexShaderSource;
extern const char* const kFragmentShaderSource;

}  // namespace yeb
