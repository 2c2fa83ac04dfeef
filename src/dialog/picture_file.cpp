#include "dialog/picture_file.h"

#include "platform/pictures/picture_loader.h"
#include "platform/toolkit/toolkit.h"
#include "settings/settings.h"

namespace fendra {

Image LoadPictureFile(const std::string& path, int row)
{
    // Transparent parts (a GIF's transparent colour, a PNG's alpha, what a metafile leaves undrawn)
    // are kept: the picture box puts the picture on its back colour.
    return LoadPicture(path, row == 0 ? Size{kObjPictureSide, kObjPictureSide}
                                      : Size{kBackPictureWidth, kBackPictureHeight});
}

std::string UnreadablePictureMessage(Toolkit& toolkit, const std::string& path)
{
    // In the dialog's own words: the file on a line of its own, then what is wrong and what to do.
    return path + "\n\n" +
           toolkit.Translate("Fendra_P", "このﾌｧｲﾙは画像として読み込めません。\n別の画像ﾌｧｲﾙを選んで下さい。");
}

} // namespace fendra
