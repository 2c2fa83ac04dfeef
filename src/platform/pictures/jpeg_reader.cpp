#include "platform/pictures/jpeg_reader.h"

#include <QtEndian>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "platform/base/error.h"
#include "platform/pictures/jpeg_costs.h"
#include "platform/pictures/picture_checks.h"
#include "platform/pictures/qt_picture_loader.h"

namespace fendra {

namespace {

using namespace jpeg;

// libjpeg reports a fatal error by calling error_exit, which must not return; it jumps back into the
// decode below, past libjpeg's own frames only. Nothing between the jump and its target holds an
// object with a destructor.
struct Errors {
    jpeg_error_mgr base{};
    std::jmp_buf jump{};
    char why[JMSG_LENGTH_MAX] = {};
};

ScanCost CostOf(const jpeg_decompress_struct& cinfo)
{
    return CostOfScan(cinfo.arith_code != 0, cinfo.progressive_mode != 0, cinfo.Ss, cinfo.Ah);
}

// The fewest bits in which the scan's AC tables code a coefficient (TableShortestBits).
int ShortestCoefficientBits(const jpeg_decompress_struct& cinfo)
{
    int shortest = 0;
    for (int i = 0; i < cinfo.comps_in_scan; ++i) {
        const JHUFF_TBL* table = cinfo.ac_huff_tbl_ptrs[cinfo.cur_comp_info[i]->ac_tbl_no];
        if (table == nullptr)
            return kShortestPossibleBits;
        const int bits = TableShortestBits(table->bits, table->huffval, 256);
        if (bits != 0 && (shortest == 0 || bits < shortest))
            shortest = bits;
    }
    return shortest;
}

// What each byte of the scan's data costs.
double PerByte(const jpeg_decompress_struct& cinfo, const ScanCost& cost)
{
    return CostPerByte(cost, cost.perCodedCoefficient == 0 ? 0 : ShortestCoefficientBits(cinfo));
}

std::int64_t Blocks(const jpeg_component_info& component)
{
    return static_cast<std::int64_t>(component.width_in_blocks) * component.height_in_blocks;
}

// The file is handed to libjpeg in pieces, each paid for before libjpeg sees it at the rate of the scan
// being decoded: no byte is taken in unpaid, whether libjpeg decodes it, reads it as a segment or
// skips it as stray data.
constexpr std::size_t kPieceBytes = 256 * 1024;

struct Progress {
    jpeg_progress_mgr base{};
    jpeg_source_mgr source{};
    const JOCTET* data = nullptr;
    std::size_t size = 0;
    std::size_t handed = 0; // bytes given to libjpeg
    int lastScan = 0;
    double perByte = kSegmentByteNs; // of the scan being decoded
    double work = 0;                 // estimated nanoseconds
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

void CheckWork(j_common_ptr common, const Progress& progress)
{
    if (progress.work > kMaxJpegWorkNs)
        Stop(common, "the file asks for more decoding than any picture needs");
}

// libjpeg's source of bytes: the next piece, paid for first.
boolean HandOver(j_decompress_ptr cinfo)
{
    auto* progress = reinterpret_cast<Progress*>(cinfo->progress);
    if (progress->handed >= progress->size) {
        // Past the file's end libjpeg is given an end marker, as its own memory source gives it, and
        // ends the picture there.
        static const JOCTET kEnd[] = {0xFF, JPEG_EOI};
        cinfo->src->next_input_byte = kEnd;
        cinfo->src->bytes_in_buffer = sizeof kEnd;
        return TRUE;
    }
    const std::size_t piece = std::min(kPieceBytes, progress->size - progress->handed);
    progress->work += static_cast<double>(piece) * progress->perByte;
    CheckWork(reinterpret_cast<j_common_ptr>(cinfo), *progress);
    cinfo->src->next_input_byte = progress->data + progress->handed;
    cinfo->src->bytes_in_buffer = piece;
    progress->handed += piece;
    return TRUE;
}

void Skip(j_decompress_ptr cinfo, long count)
{
    auto* progress = reinterpret_cast<Progress*>(cinfo->progress);
    while (count > static_cast<long>(cinfo->src->bytes_in_buffer)) {
        count -= static_cast<long>(cinfo->src->bytes_in_buffer);
        cinfo->src->bytes_in_buffer = 0;
        const bool atEnd = progress->handed >= progress->size;
        HandOver(cinfo);
        if (atEnd)
            return; // the end marker stays to be read
    }
    if (count > 0) {
        cinfo->src->next_input_byte += count;
        cinfo->src->bytes_in_buffer -= static_cast<std::size_t>(count);
    }
}

void Ignore(j_decompress_ptr) {}

// Called before each row of blocks is taken in, of every scan: each new scan pays for the blocks it
// covers before any of them is decoded, and sets the rate of the bytes it takes in (the rest of the
// piece at hand, paid at the last scan's rate, pays the difference).
void Monitor(j_common_ptr common)
{
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    auto* progress = reinterpret_cast<Progress*>(cinfo->progress);
    if (cinfo->input_scan_number != progress->lastScan) {
        progress->lastScan = cinfo->input_scan_number;
        if (progress->lastScan > kMaxJpegScans)
            Stop(common, "the file has more scans than any picture needs");
        const ScanCost cost = CostOf(*cinfo);
        const int places = cinfo->Se - cinfo->Ss + 1;
        for (int i = 0; i < cinfo->comps_in_scan; ++i)
            progress->work += static_cast<double>(Blocks(*cinfo->cur_comp_info[i])) *
                              (cost.perBlock + places * cost.perPlace);
        const double perByte = PerByte(*cinfo, cost);
        if (perByte > progress->perByte)
            progress->work += static_cast<double>(cinfo->src->bytes_in_buffer) * (perByte - progress->perByte);
        progress->perByte = perByte;
    }
    CheckWork(common, *progress);
}

// What the decode costs besides its scans, known once the output size is: the pixels, and for a file
// of several scans the buffer of coefficients and the pass that turns it into pixels.
double OutputWork(const jpeg_decompress_struct& cinfo, bool whole)
{
    double work = static_cast<double>(cinfo.output_width) * cinfo.output_height * kPixelNs;
    if (jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&cinfo))) {
        const double perBlock = kBufferedBlockNs + (whole ? kWholeOutputBlockNs : kReducedOutputBlockNs);
        for (int i = 0; i < cinfo.num_components; ++i)
            work += static_cast<double>(Blocks(cinfo.comp_info[i])) * perBlock;
    }
    return work;
}

// The four inks of an Adobe CMYK or YCCK file are stored inverted: each is how much of the colour
// shows, so the colour is the product of its own ink and the black one.
void CmykRow(const JSAMPLE* in, QRgb* out, JDIMENSION width)
{
    for (JDIMENSION x = 0; x < width; ++x, in += 4)
        out[x] = qRgb(in[0] * in[3] / 255, in[1] * in[3] / 255, in[2] * in[3] / 255);
}

// The whole decode, in plain C terms because of the jumps. Returns false with `errors.why` filled.
bool Decode(QSize need, QImage* image, JSAMPLE* cmykRow, std::size_t cmykBytes,
            jpeg_decompress_struct* cinfo, Errors* errors, Progress* progress)
{
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = kMaxJpegMemoryBytes;
    cinfo->progress = &progress->base;
    progress->source.init_source = Ignore;
    progress->source.fill_input_buffer = HandOver;
    progress->source.skip_input_data = Skip;
    progress->source.resync_to_restart = jpeg_resync_to_restart;
    progress->source.term_source = Ignore;
    cinfo->src = &progress->source;
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK)
        Stop(reinterpret_cast<j_common_ptr>(cinfo), "the file holds no picture");
    const QSize natural(static_cast<int>(cinfo->image_width), static_cast<int>(cinfo->image_height));
    const int eighths = JpegEighths(natural, need);
    cinfo->scale_num = static_cast<unsigned int>(eighths);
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
    progress->work += OutputWork(*cinfo, eighths == 8);
    CheckWork(reinterpret_cast<j_common_ptr>(cinfo), *progress);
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
    return JpegEighths(Size{natural.width(), natural.height()}, Size{need.width(), need.height()});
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
    progress.data = reinterpret_cast<const JOCTET*>(bytes.constData());
    progress.size = static_cast<std::size_t>(bytes.size());
    QImage image;
    // One row of four inks for the widest picture the budget lets through.
    std::vector<JSAMPLE> cmykRow(4 * static_cast<std::size_t>(kMaxPictureSide));
    if (!Decode(need, &image, cmykRow.data(), cmykRow.size(), &cinfo, &errors, &progress))
        RefusePicture(name, errors.why);
    return image;
}

} // namespace fendra
