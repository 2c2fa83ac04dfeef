#pragma once
// Helpers the rendering procedures share: the root object made on first use, and references that
// must be there.

#include <memory>

#include "render/run_context.h"
#include "platform/dx/dx.h"
#include "platform/base/error.h"

namespace fendra::render_detail {

// Dx (or DxInput) is made over the run's screen the first time it is needed.
inline DirectX7& Root(RunContext& ctx, std::shared_ptr<DirectX7>& root)
{
    if (!root)
        root = std::make_shared<DirectX7>(ctx.screen);
    return *root;
}

// Calling through an empty reference fails, as a call on no object does.
template <class T>
T& Need(const std::shared_ptr<T>& object, const char* name)
{
    if (!object)
        Fail(name, "the object does not exist");
    return *object;
}

} // namespace fendra::render_detail
