#include "render/render_state.h"
