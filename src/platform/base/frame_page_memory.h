#pragma once
// The one 2 MB page of FramePages, from the host's virtual memory: mapped on a 2 MB boundary and given
// back whole.

#include <cstddef>

namespace fendra {

// The page, or null when the system gives none.
char* MapFramePage(std::size_t bytes);
void UnmapFramePage(char* page, std::size_t bytes);

} // namespace fendra
