#pragma once
// The inn behind the inn opener: the offer (stay or leave), then the message after a stay or the one when
// the money does not cover the price. A stay pays the price and brings every present member's first
// statistic back to its maximum.
#include "interface/interface_context.h"

namespace yeb {

// One frame of screen 37, of screens 38 and 39.
void runInnOffer(const InterfaceContext& context);
void runInnMessage(const InterfaceContext& context);

}  // namespace yeb
