#include "startup/main_dispatch.h"

#include "context.h"

namespace fendra {

std::string SwitchCharacter(std::string_view) { return {}; }
std::string HandleText(std::string_view) { return {}; }
bool IsWinNT(Context&) { return true; }
void Main(Context&, Modes&) {}

} // namespace fendra
