#pragma once
// The two prepared pictures as "設定" writes them for the dialog's defaults (the built-in object 1 and
// the built-in background 1). The hack shows them until the dialog has been applied once; they live
// beside the names of the files they stand in for, so that the saver needs none of the dialog.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fendra {

// The files' bytes by file name ("Fendra_Obj.bmp", "Fendra_Back.bmp").
std::map<std::string, std::vector<std::uint8_t>> DefaultPreparedPictures();

} // namespace fendra
