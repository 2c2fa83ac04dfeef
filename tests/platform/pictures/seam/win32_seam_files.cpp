// JPEG files for the Windows seam tests, written by the system's imaging component.

#include "seam_files.h"

#include <windows.h>
#include <wincodec.h>

#include <stdexcept>

namespace fendra::testing {

namespace {

void Check(HRESULT result, const char* step)
{
    if (FAILED(result))
        throw std::runtime_error(std::string("the imaging component cannot ") + step);
}

template <class T>
struct Released {
    T* p = nullptr;
    ~Released()
    {
        if (p)
            p->Release();
    }
};

} // namespace

plain::Bytes EncodeJpeg(const Image& image, int quality)
{
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Released<IWICImagingFactory> factory;
    Check(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                             reinterpret_cast<void**>(&factory.p)),
          "start");
    Released<IStream> stream;
    Check(::CreateStreamOnHGlobal(nullptr, TRUE, &stream.p), "make a stream");
    Released<IWICBitmapEncoder> encoder;
    Check(factory.p->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, &encoder.p), "make a JPEG encoder");
    Check(encoder.p->Initialize(stream.p, WICBitmapEncoderNoCache), "start the encoder");
    Released<IWICBitmapFrameEncode> frame;
    Released<IPropertyBag2> options;
    Check(encoder.p->CreateNewFrame(&frame.p, &options.p), "make a frame");
    PROPBAG2 option{};
    option.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
    VARIANT value;
    ::VariantInit(&value);
    value.vt = VT_R4;
    value.fltVal = static_cast<float>(quality) / 100.0f;
    options.p->Write(1, &option, &value);
    Check(frame.p->Initialize(options.p), "start the frame");
    Check(frame.p->SetSize(static_cast<UINT>(image.Width()), static_cast<UINT>(image.Height())), "size the frame");
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    Check(frame.p->SetPixelFormat(&format), "set the pixel format");
    if (format != GUID_WICPixelFormat24bppBGR)
        throw std::runtime_error("the JPEG encoder does not take 24-bit pixels");
    const UINT stride = (static_cast<UINT>(image.Width()) * 3 + 3) & ~3u;
    std::vector<BYTE> rows(static_cast<std::size_t>(stride) * static_cast<std::size_t>(image.Height()));
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const std::uint32_t p = image.Pixel(x, y);
            BYTE* at = rows.data() + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3;
            at[0] = static_cast<BYTE>(p), at[1] = static_cast<BYTE>(p >> 8), at[2] = static_cast<BYTE>(p >> 16);
        }
    Check(frame.p->WritePixels(static_cast<UINT>(image.Height()), stride, static_cast<UINT>(rows.size()), rows.data()),
          "write the pixels");
    Check(frame.p->Commit(), "finish the frame");
    Check(encoder.p->Commit(), "finish the file");
    HGLOBAL memory = nullptr;
    Check(::GetHGlobalFromStream(stream.p, &memory), "give the file");
    STATSTG stat{};
    Check(stream.p->Stat(&stat, STATFLAG_NONAME), "measure the file");
    const auto* bytes = static_cast<const std::uint8_t*>(::GlobalLock(memory));
    plain::Bytes out(bytes, bytes + stat.cbSize.QuadPart);
    ::GlobalUnlock(memory);
    return out;
}

} // namespace fendra::testing
