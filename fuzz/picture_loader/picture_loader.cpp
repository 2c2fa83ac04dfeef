// Loads any bytes as a picture file, as the settings dialog does for its background: each must load
// within the size limits or fail with HostError, and within the time-out the fuzzing run sets. The
// walks that the Windows loader makes before the system's readers see a file go over the same bytes.

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/base/error.h"
#include "platform/metafile/wmf_walk.h"
#include "platform/pictures/jpeg_walk.h"
#include "platform/pictures/picture_checks.h"
#include "platform/pictures/pre_readers.h"
#include "platform/pictures/qt_picture_loader.h"
#include "qt_fuzz_support.h"

namespace {

void Walk(std::span<const std::uint8_t> bytes)
{
    const fendra::Size need{512, 384};
    try {
        switch (fendra::SniffPictureFormat(bytes)) {
        case fendra::PictureFormat::Jpeg: {
            if (!fendra::PictureComplete(bytes, fendra::PictureFormat::Jpeg))
                return;
            const fendra::JpegPlan plan = fendra::WalkJpeg(bytes, need, "fuzz");
            if (!fendra::PictureSizeAllowed(plan.decoded.width, plan.decoded.height))
                std::abort();
            return;
        }
        case fendra::PictureFormat::Wmf:
            fendra::WalkWmf(bytes, {}, fendra::ReducedSize(fendra::ReadWmfHeader(bytes).size, need));
            return;
        case fendra::PictureFormat::Gif: {
            fendra::GifLayout layout;
            fendra::PreReadGif(bytes, "fuzz", &layout);
            if (!fendra::PictureSizeAllowed(layout.canvas.width, layout.canvas.height))
                std::abort();
            return;
        }
        default:
            return;
        }
    } catch (const fendra::HostError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Walk(std::span<const std::uint8_t>(data, size));
    fendra::fuzz::EnsureOffscreenApplication();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const QImage image = fendra::LoadPictureData(bytes, "fuzz", QSize(512, 384));
        if (!fendra::PictureSizeAllowed(image.width(), image.height()))
            std::abort();
    } catch (const fendra::HostError&) {
    }
    return 0;
}
