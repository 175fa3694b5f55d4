#include "render/frame/object_steps.h"

namespace yeb {

void drawFields(FrameContext&, std::int32_t) {}
void drawOverlays(FrameContext&, std::int32_t) {}

}  // namespace yeb
