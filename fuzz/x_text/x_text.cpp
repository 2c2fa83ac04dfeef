// Any bytes as a window title of another program, in each encoding X11 allows: reading never fails,
// never reads past the bytes, and every reading is UTF-8.

#include <cstdint>
#include <cstdlib>
#include <iconv.h>
#include <string>
#include <string_view>

#include "platform/system/x_text.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsUtf8(const std::string& text)
{
    const iconv_t converter = ::iconv_open("UTF-8", "UTF-8");
    std::string out(text.size() + 4, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    const bool ok = ::iconv(converter, &in, &inLeft, &to, &toLeft) != static_cast<std::size_t>(-1) && inLeft == 0;
    ::iconv_close(converter);
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fendra;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const XTextEncoding encoding : {XTextEncoding::Latin1, XTextEncoding::CompoundText})
        for (const std::string& reading : XTextReadings(encoding, bytes))
            Check(IsUtf8(reading));
    return 0;
}
