#include "platform/pictures/jpeg_reader.h"

#include <QtEndian>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "platform/base/error.h"
#include "platform/pictures/picture_loader.h"

namespace fendra {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return; it jumps back into the
// decode below, past libjpeg's own frames only. Nothing between the jump and its target holds an
// object with a destructor.
struct Errors {
    jpeg_error_mgr base{};
    std::jmp_buf jump{};
    char why[JMSG_LENGTH_MAX] = {};
};

struct Progress {
    jpeg_progress_mgr base{};
    Errors* errors = nullptr;
    int lastScan = 0;
    std::int64_t work = 0;
};

[[noreturn]] void Stop(j_common_ptr cinfo, const char* why)
{
    auto* errors = reinterpret_cast<Errors*>(cinfo->err);
    std::snprintf(errors->why, sizeof errors->why, "%s", why);
    std::longjmp(errors->jump, 1);
}

[[noreturn]] void ErrorExit(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<Errors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->why);
    std::longjmp(errors->jump, 1);
}

// Warnings (a stray byte before a marker, a scan out of the usual order) are not printed; the
// picture is shown as the decoder made it.
void Quiet(j_common_ptr) {}

// Called before each row of blocks is taken in, of every scan: each new scan pays for the blocks it
// covers before any of them is decoded.
void Monitor(j_common_ptr common)
{
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    auto* progress = reinterpret_cast<Progress*>(cinfo->progress);
    if (cinfo->input_scan_number == progress->lastScan)
        return;
    progress->lastScan = cinfo->input_scan_number;
    if (progress->lastScan > kMaxJpegScans)
        Stop(common, "the file has more scans than any picture needs");
    for (int i = 0; i < cinfo->comps_in_scan; ++i) {
        const jpeg_component_info* component = cinfo->cur_comp_info[i];
        progress->work += static_cast<std::int64_t>(component->width_in_blocks) * component->height_in_blocks;
    }
    if (progress->work > kMaxJpegWork)
        Stop(common, "the file asks for more decoding than any picture needs");
}

// The four inks of an Adobe CMYK or YCCK file are stored inverted: each is how much of the colour
// shows, so the colour is the product of its own ink and the black one.
void CmykRow(const JSAMPLE* in, QRgb* out, JDIMENSION width)
{
    for (JDIMENSION x = 0; x < width; ++x, in += 4)
        out[x] = qRgb(in[0] * in[3] / 255, in[1] * in[3] / 255, in[2] * in[3] / 255);
}

// The whole decode, in plain C terms because of the jumps. Returns false with `errors.why` filled.
bool Decode(const QByteArray& bytes, QSize need, QImage* image, JSAMPLE* cmykRow, std::size_t cmykBytes,
            jpeg_decompress_struct* cinfo, Errors* errors, Progress* progress)
{
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = kMaxJpegMemoryBytes;
    cinfo->progress = &progress->base;
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK)
        Stop(reinterpret_cast<j_common_ptr>(cinfo), "the file holds no picture");
    const QSize natural(static_cast<int>(cinfo->image_width), static_cast<int>(cinfo->image_height));
    cinfo->scale_num = static_cast<unsigned int>(JpegEighths(natural, need));
    cinfo->scale_denom = 8;
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    if (cmyk)
        cinfo->out_color_space = JCS_CMYK;
    else
        cinfo->out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_calc_output_dimensions(cinfo);
    if (!PictureSizeAllowed(cinfo->output_width, cinfo->output_height))
        Stop(reinterpret_cast<j_common_ptr>(cinfo), "the picture is too large even when reduced");
    if (cmyk && cinfo->output_width * 4 > cmykBytes)
        Stop(reinterpret_cast<j_common_ptr>(cinfo), "the picture is too wide");
    *image = QImage(static_cast<int>(cinfo->output_width), static_cast<int>(cinfo->output_height),
                    QImage::Format_RGB32);
    if (image->isNull())
        Stop(reinterpret_cast<j_common_ptr>(cinfo), "there is no memory for the picture");
    jpeg_start_decompress(cinfo);
    while (cinfo->output_scanline < cinfo->output_height) {
        auto* line = reinterpret_cast<QRgb*>(image->scanLine(static_cast<int>(cinfo->output_scanline)));
        JSAMPROW row = cmyk ? cmykRow : reinterpret_cast<JSAMPROW>(line);
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1)
            Stop(reinterpret_cast<j_common_ptr>(cinfo), "the picture data ends early");
        if (cmyk)
            CmykRow(cmykRow, line, cinfo->output_width);
    }
    jpeg_finish_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
    return true;
}

} // namespace

int JpegEighths(QSize natural, QSize need)
{
    if (need.isEmpty() || PictureSizeAllowed(natural.width(), natural.height()))
        return 8;
    const auto covers = [](int side, int wanted, int eighths) {
        const std::int64_t reduced = (static_cast<std::int64_t>(side) * eighths + 7) / 8;
        return reduced >= std::min(side, wanted);
    };
    for (int eighths = 1; eighths < 8; ++eighths)
        if (covers(natural.width(), need.width(), eighths) && covers(natural.height(), need.height(), eighths))
            return eighths;
    return 8;
}

QImage ReadJpeg(const QByteArray& bytes, QSize need, const std::string& name)
{
    jpeg_decompress_struct cinfo{};
    Errors errors;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ErrorExit;
    errors.base.output_message = Quiet;
    Progress progress;
    progress.base.progress_monitor = Monitor;
    progress.errors = &errors;
    QImage image;
    // One row of four inks for the widest picture the budget lets through.
    std::vector<JSAMPLE> cmykRow(4 * static_cast<std::size_t>(kMaxPictureSide));
    if (!Decode(bytes, need, &image, cmykRow.data(), cmykRow.size(), &cinfo, &errors, &progress))
        Fail("LoadPicture", name + ": " + errors.why);
    return image;
}

} // namespace fendra
