#pragma once
// The animation of a dynamic object type is stored sparsely: keyframes evenly spaced in time, each with key
// steps only for the tracks that change there. Drawing wants every track's full state at every keyframe;
// the expansion carries each key forward to the next key of its track that takes part in the same property
// group (interpolating on the way) or holds it to the last keyframe.
#include "game/dynamic_object_type_file.h"

namespace yeb {

// Fills type.expandedFrames and widens the type's bounds from the keys. A step whose frame index lies
// outside the frames, or a type without keyframes and without frames, raises error 9.
void expandDynamicObjectAnimations(DynamicObjectType& type, const ColourLerp& colourLerp);

}  // namespace yeb
