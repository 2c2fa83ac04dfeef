#pragma once
// A 32-bit device-independent bitmap selected into a memory device context: what the system's
// picture and metafile players draw into on Windows. Rows from the top, 0x00RRGGBB each pixel.

#include "platform/base/win32_api.h"

#include <cstdint>
#include <vector>

#include "platform/base/image.h"

namespace fendra {

class Win32Dib {
public:
    // A bitmap of `size`, every pixel `ground`. Fails with HostError("LoadPicture", "<name>: ...")
    // when the system cannot make it.
    Win32Dib(Size size, std::uint32_t ground, const std::string& name);
    ~Win32Dib();
    Win32Dib(const Win32Dib&) = delete;
    Win32Dib& operator=(const Win32Dib&) = delete;

    HDC Dc() const { return dc_; }
    // The pixels as drawn, once the system has finished drawing.
    std::vector<std::uint32_t> Pixels() const;

private:
    Size size_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

} // namespace fendra
