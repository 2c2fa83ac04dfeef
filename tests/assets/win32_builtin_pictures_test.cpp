// The built-in pictures of the Windows program, as its dialog, preview and default settings get
// them: every picture decodes, opaque, at the size the program relies on, through the picture loader
// that also reads a user's files; the icon and the pointer through the system's imaging component.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "assets/builtin_pictures.h"

namespace fendra {
namespace {

struct BuiltinCase {
    const char* name;
    int width;
    int height;
};

std::ostream& operator<<(std::ostream& out, const BuiltinCase& c) { return out << c.name; }

class Win32BuiltinPicture : public ::testing::TestWithParam<BuiltinCase> {};

TEST_P(Win32BuiltinPicture, DecodesOpaqueAtItsSize)
{
    const BuiltinCase& c = GetParam();
    const Image picture = BuiltinPicture(c.name);
    ASSERT_FALSE(picture.IsNull()) << c.name << " decodes";
    EXPECT_EQ(picture.Width(), c.width) << c.name << " width";
    EXPECT_EQ(picture.Height(), c.height) << c.name << " height";
    EXPECT_FALSE(picture.HasAlpha()) << c.name << " is opaque";
}

INSTANTIATE_TEST_SUITE_P(All, Win32BuiltinPicture,
                         ::testing::Values(BuiltinCase{"object1.bmp", 64, 64}, BuiltinCase{"object2.bmp", 64, 64},
                                           BuiltinCase{"background1.jpg", 512, 384},
                                           BuiltinCase{"background2.jpg", 512, 384},
                                           BuiltinCase{"background3.jpg", 512, 384}, BuiltinCase{"panel.bmp", 563, 21},
                                           BuiltinCase{"marker_on.jpg", 13, 13}, BuiltinCase{"marker_off.jpg", 13, 13},
                                           BuiltinCase{"preview.jpg", 152, 112}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == '.')
                                     ch = '_';
                             return name;
                         });

TEST(Win32BuiltinIcon, TheWindowIconAndThePointerDecode)
{
    const Image icon = BuiltinIconPicture("icon.ico");
    EXPECT_EQ(icon.Width(), 32) << "the window icon is 32 pixels wide";
    EXPECT_EQ(icon.Height(), 32) << "and 32 high";
    const BuiltinCursor pointer = BuiltinPointerPicture();
    EXPECT_FALSE(pointer.picture.IsNull()) << "the link's pointer decodes";
}

TEST(Win32BuiltinPicture, AnUnknownNameGivesNoPicture)
{
    EXPECT_TRUE(BuiltinPicture("no-such-picture.bmp").IsNull()) << "no picture for a name that is not compiled in";
}

} // namespace
} // namespace fendra
