#include "platform/dx/dx_fwd.h"
