#pragma once
// The render states resource initialisation sets, and sets again after every device reset; the drawing layers
// change only the states they name and put them back.
#include "render/device/graphics.h"

namespace yeb {

// The Detail options of the player's settings.
struct DetailSettings {
    bool detailShade = true;
    bool detailTranslucent = true;
    bool detailSpecular = true;
};

// Applies the screen vertex format and the standing states to the device.
void setStandingRenderStates(Graphics& graphics, const DetailSettings& detail);

}  // namespace yeb
