#include "platform/pictures/win32_wic_reader.h"

#include "platform/base/win32_api.h"

#include <wincodec.h>

#include <vector>

#include "platform/base/error.h"
#include "platform/base/pixel_limits.h"

namespace fendra {

namespace {

// A counted reference to a COM object, released when it goes.
template <class T>
class Com {
public:
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com()
    {
        if (p_)
            p_->Release();
    }
    T** Out() { return &p_; }
    T* operator->() const { return p_; }
    T* Get() const { return p_; }

private:
    T* p_ = nullptr;
};

void Check(HRESULT result, const std::string& name, const char* step)
{
    if (FAILED(result))
        Fail("LoadPicture", name + ": " + step);
}

// The imaging component lives in a COM apartment of the thread's; the program has one thread.
IWICImagingFactory& Factory()
{
    static IWICImagingFactory* const factory = [] {
        const HRESULT init = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(init) && init != RPC_E_CHANGED_MODE)
            return static_cast<IWICImagingFactory*>(nullptr);
        IWICImagingFactory* made = nullptr;
        if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                      reinterpret_cast<void**>(&made))))
            return static_cast<IWICImagingFactory*>(nullptr);
        return made;
    }();
    if (!factory)
        Fail("LoadPicture", "the system's imaging component is not available");
    return *factory;
}

// The scaler may take the whole picture from a decoder that cannot decode it reduced by itself (as
// Wine's takes it): that is allowed up to this much memory (a quarter of a billion pixels), past which
// the file is refused rather than risk the machine's memory. The Linux reader decodes such a JPEG
// reduced, within its work budget; here it is refused.
constexpr std::uint64_t kMaxWholeDecodeBytes = std::uint64_t{1} << 30;

} // namespace

Image ReadPictureWithWic(std::span<const std::uint8_t> bytes, const std::string& name, Size scaled)
{
    if (bytes.empty())
        Fail("LoadPicture", name + ": empty file");
    IWICImagingFactory& factory = Factory();
    Com<IWICStream> stream;
    Check(factory.CreateStream(stream.Out()), name, "no stream");
    Check(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())), name,
          "no stream");
    Com<IWICBitmapDecoder> decoder;
    Check(factory.CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.Out()), name,
          "not a picture the system can read");
    Com<IWICBitmapFrameDecode> frame;
    Check(decoder->GetFrame(0, frame.Out()), name, "no picture in the file");
    // A reduced picture is asked of the system's scaler, which decodes a JPEG through the decoder's
    // own scaled decoding where the decoder has one (as Windows' has), instead of decoding it whole.
    Com<IWICBitmapScaler> scaler;
    IWICBitmapSource* source = frame.Get();
    if (!scaled.IsEmpty()) {
        UINT naturalWidth = 0, naturalHeight = 0;
        Check(frame->GetSize(&naturalWidth, &naturalHeight), name, "no size");
        if (std::uint64_t{naturalWidth} * naturalHeight * 4 > kMaxWholeDecodeBytes)
            Fail("LoadPicture", name + ": the picture is too large for the system's decoder to reduce");
        Check(factory.CreateBitmapScaler(scaler.Out()), name, "no scaler");
        Check(scaler->Initialize(frame.Get(), static_cast<UINT>(scaled.width), static_cast<UINT>(scaled.height),
                                 WICBitmapInterpolationModeFant),
              name, "cannot be reduced");
        source = scaler.Get();
    }
    Com<IWICFormatConverter> converter;
    Check(factory.CreateFormatConverter(converter.Out()), name, "no converter");
    // Straight (not premultiplied) alpha, blue first in memory: 0xAARRGGBB in a 32-bit word.
    Check(converter->Initialize(source, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                WICBitmapPaletteTypeCustom),
          name, "cannot be converted");
    UINT width = 0, height = 0;
    Check(converter->GetSize(&width, &height), name, "no size");
    if (!PictureSizeAllowed(width, height))
        Fail("LoadPicture", name + ": the picture is too large (" + std::to_string(width) + " x " +
                                std::to_string(height) + ")");
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    Check(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size() * 4),
                                reinterpret_cast<BYTE*>(pixels.data())),
          name, "cut short or damaged");
    GUID format{};
    bool alpha = false;
    if (SUCCEEDED(frame->GetPixelFormat(&format)))
        alpha = format == GUID_WICPixelFormat32bppBGRA || format == GUID_WICPixelFormat32bppRGBA ||
                format == GUID_WICPixelFormat64bppRGBA || format == GUID_WICPixelFormat32bppPBGRA ||
                format == GUID_WICPixelFormat8bppIndexed || format == GUID_WICPixelFormat4bppIndexed ||
                format == GUID_WICPixelFormat2bppIndexed || format == GUID_WICPixelFormat1bppIndexed;
    return Image(static_cast<int>(width), static_cast<int>(height), alpha, std::move(pixels));
}

} // namespace fendra
