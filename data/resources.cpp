#include "data/resources.h"

namespace yeb {}
