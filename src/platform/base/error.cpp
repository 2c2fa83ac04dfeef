/*
 * Builds the exception's text as "call: why" while keeping both parts separately, then throws it.
 */
#include "platform/base/error.h"

namespace fendra {

HostError::HostError(std::string_view call, std::string_view why)
    : std::runtime_error(std::string(call) + ": " + std::string(why)), call_(call), why_(why)
{
}

void Fail(std::string_view call, std::string_view why)
{
    throw HostError(call, why);
}

} // namespace fendra
