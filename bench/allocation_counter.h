#pragma once
// Counts every allocation of the benchmark process (operator new is replaced in allocation_counter.cpp).

#include <cstdint>

namespace fendra::bench {

std::uint64_t Allocations();

} // namespace fendra::bench
