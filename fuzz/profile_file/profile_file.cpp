// Any text as a profile file: reading never fails, and setting a value changes exactly that value.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/base/utf8.h"
#include "platform/system/profile_file.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fendra;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first line may also name the section, so that odd names get looked for too.
    const std::string_view firstLine = text.substr(0, std::min<std::size_t>(text.find('\n'), 64));

    for (const std::string_view section : {std::string_view("Section"), firstLine}) {
        for (const std::string_view key : {"Obj", "Back", "Max", "File_Obj", "File_Back"}) {
            const auto before = FindProfileValue(text, section, key);
            if (before) {
                const std::string_view cut = Utf8FirstBytes(*before, 255);
                Check(cut.size() <= 255 && before->compare(0, cut.size(), cut) == 0);
            }
            const auto written = SetProfileValue(text, section, key, "a value");
            if (!written)
                continue;
            Check(FindProfileValue(*written, section, key) == "a value");
            // Every other key of the section reads as it did.
            for (const std::string_view other : {"Obj", "Back", "Max", "File_Obj", "File_Back"})
                if (other != key)
                    Check(FindProfileValue(*written, section, other) == FindProfileValue(text, section, other));
            // Writing the same again changes nothing more.
            Check(SetProfileValue(*written, section, key, "a value") == *written);
        }
    }
    return 0;
}
