/*
 * Builds JPEG files in memory with libjpeg, either from coefficients given one by one or from a
 * computed photo. Both ways run through Coded, which sets up the compressor and its error
 * handling, calls the coding function, copies the bytes out and turns a failure into an exception.
 * For a tiled picture only one row of blocks is coded; its segments are then copied with the real
 * height written in, and each scan's data is repeated with restart markers between the rows. Fatal
 * libjpeg errors leave by longjmp, so the coding functions hold no objects with destructors.
 */
#include "jpeg_builder.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace fendra::testing {

namespace {

// base must stay the first member: libjpeg knows only its address, and ErrorExit casts that back
// to the whole struct.
struct Errors {
    jpeg_error_mgr base{};
    std::jmp_buf jump{};
    char why[JMSG_LENGTH_MAX] = {};
};

// libjpeg does not expect this handler to return. The message is formatted before the jump, while
// the compressor that holds its details still exists.
[[noreturn]] void ErrorExit(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<Errors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->why);
    std::longjmp(errors->jump, 1);
}

// libjpeg's jumps pass no frame that holds an object with a destructor: the row is coded in plain C
// terms, into memory that libjpeg allocates and the caller frees.
bool CodeRow(const JpegRecipe& recipe, jpeg_compress_struct* cinfo, Errors* errors, unsigned char** out,
             unsigned long* size)
{
    // setjmp gives 0 when first called and 1 after a jump, so this branch is the failure path. It
    // comes before any libjpeg call that could fail, and Coded zeroed the struct, so destroying it
    // works even when creation failed.
    if (setjmp(errors->jump)) {
        jpeg_destroy_compress(cinfo);
        return false;
    }
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, out, size);
    cinfo->image_width = static_cast<JDIMENSION>(recipe.width);
    // One row of blocks, 8 pixels high; TiledJpeg writes the final height into the coded header.
    cinfo->image_height = DCTSIZE;
    cinfo->input_components = 1;
    cinfo->in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(cinfo);
    unsigned int ones[DCTSIZE2];
    for (unsigned int& q : ones)
        q = 1;
    // Steps of 1 at a scale of 100 percent stay 1, so the coefficients are stored as given.
    jpeg_add_quant_table(cinfo, 0, ones, 100, FALSE);
    cinfo->arith_code = recipe.arithmetic ? TRUE : FALSE;
    cinfo->optimize_coding = recipe.arithmetic ? FALSE : TRUE;
    const int columns = recipe.width / DCTSIZE;
    // The interval counts blocks, as there is one component. A whole row as the interval gives no
    // marker inside the row, and TiledJpeg adds those between rows.
    cinfo->restart_interval = static_cast<unsigned int>(recipe.restartEveryBlock ? 1 : columns);
    if (recipe.progressive)
        jpeg_simple_progression(cinfo);
    auto* common = reinterpret_cast<j_common_ptr>(cinfo);
    // The array belongs to libjpeg's image pool and is freed with the compressor. It must be
    // requested, then realized, then accessed, in that order.
    jvirt_barray_ptr blocks = (*cinfo->mem->request_virt_barray)(common, JPOOL_IMAGE, TRUE,
                                                                 static_cast<JDIMENSION>(columns), 1, 1);
    (*cinfo->mem->realize_virt_arrays)(common);
    JBLOCKARRAY row = (*cinfo->mem->access_virt_barray)(common, blocks, 0, 1, TRUE);
    for (int column = 0; column < columns; ++column)
        for (int place = 0; place < DCTSIZE2; ++place)
            row[0][column][place] = static_cast<JCOEF>(recipe.coefficient(column, place));
    // This takes coefficients instead of pixels, so no transform or rounding alters them. The
    // blocks are coded in full by the time jpeg_finish_compress returns.
    jpeg_write_coefficients(cinfo, &blocks);
    jpeg_finish_compress(cinfo);
    jpeg_destroy_compress(cinfo);
    return true;
}

// The row buffer comes from the caller, because a vector in here would be skipped by a jump and
// never freed.
bool CodePhoto(int width, int height, int quality, bool progressive, jpeg_compress_struct* cinfo, Errors* errors,
               unsigned char** out, unsigned long* size, JSAMPLE* row)
{
    if (setjmp(errors->jump)) {
        jpeg_destroy_compress(cinfo);
        return false;
    }
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, out, size);
    cinfo->image_width = static_cast<JDIMENSION>(width);
    cinfo->image_height = static_cast<JDIMENSION>(height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(cinfo);
    jpeg_start_compress(cinfo, TRUE);
    // The fixed start makes the same arguments give the same grain each time.
    std::uint32_t grain = 12345;
    while (cinfo->next_scanline < cinfo->image_height) {
        const int y = static_cast<int>(cinfo->next_scanline);
        for (int x = 0; x < width; ++x)
            for (int channel = 0; channel < 3; ++channel) {
                // Light falling off from one corner, a hue turning slowly across, and the grain.
                const int light = 200 - 120 * (x / 2 + y) / (width / 2 + height);
                const int hue = ((x * (channel + 1) / 97 + y * (3 - channel) / 61) % 120) - 60;
                grain = grain * 1664525u + 1013904223u;
                // Light runs from 200 down to about 80, the folded hue adds -30 to 30 and the
                // grain -12 to 12, so values stay within about 38 to 242. The grain uses the top
                // byte because the low bits of such a generator repeat quickly.
                const int value = light + (hue < 0 ? -hue : hue) - 30 + static_cast<int>(grain >> 24) % 25 - 12;
                row[3 * x + channel] = static_cast<JSAMPLE>(value < 0 ? 0 : value > 255 ? 255 : value);
            }
        JSAMPROW rows[] = {row};
        jpeg_write_scanlines(cinfo, rows, 1);
    }
    jpeg_finish_compress(cinfo);
    jpeg_destroy_compress(cinfo);
    return true;
}

// JPEG stores numbers with the high byte first. The casts keep a byte such as 0xE8 from turning
// negative where char is signed.
int Word(const QByteArray& b, qsizetype at)
{
    return (static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]);
}

bool IsRestart(unsigned char marker) { return marker >= 0xD0 && marker <= 0xD7; }

// Runs `code` with a compressor whose fatal errors jump back into it, and returns what it wrote.
template <class Code>
QByteArray Coded(const char* what, Code code)
{
    jpeg_compress_struct cinfo{};
    Errors errors;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ErrorExit;
    unsigned char* coded = nullptr;
    unsigned long size = 0;
    const bool made = code(&cinfo, &errors, &coded, &size);
    // The bytes are copied before the buffer is freed, and the throw comes after both, so a
    // failure leaks nothing.
    const QByteArray bytes(reinterpret_cast<const char*>(coded), static_cast<qsizetype>(size));
    std::free(coded);
    if (!made)
        throw std::runtime_error(std::string("libjpeg cannot code ") + what + ": " + errors.why);
    return bytes;
}

} // namespace

QByteArray TiledJpeg(const JpegRecipe& recipe)
{
    if (recipe.width % 64 != 0 || recipe.height % DCTSIZE != 0 || recipe.coefficient == nullptr)
        throw std::invalid_argument("a tiled JPEG is a multiple of 64 wide and of 8 high");
    const QByteArray row = Coded("the row", [&](jpeg_compress_struct* cinfo, Errors* errors, unsigned char** coded,
                                                unsigned long* size) { return CodeRow(recipe, cinfo, errors, coded, size); });

    // Each scan's data is one row's, its restart markers numbered on from 0 to 7 and round again;
    // with a marker after every block the row holds a multiple of 8 of them, so every row's own
    // markers stay as they are and only the one between rows is new.
    const int rows = recipe.height / DCTSIZE;
    const int intervalsPerRow = recipe.restartEveryBlock ? recipe.width / DCTSIZE : 1;
    QByteArray out = row.left(2);
    qsizetype at = 2;
    // Here `at` stands on the 0xFF of a marker. The walk stops at the end marker, which is added
    // again after the loop.
    while (at + 4 <= row.size() && static_cast<unsigned char>(row[at + 1]) != 0xD9) {
        const auto marker = static_cast<unsigned char>(row[at + 1]);
        // The length counts its own two bytes but not the marker's two, hence the 2 added below.
        const qsizetype length = Word(row, at + 2);
        QByteArray segment = row.mid(at, 2 + length);
        // These are the frame headers. The height follows the marker, the length and one precision
        // byte, so it sits at offset 5: 1000 is written as 0x03, 0xE8.
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC9 || marker == 0xCA) {
            segment[5] = static_cast<char>(recipe.height >> 8);
            segment[6] = static_cast<char>(recipe.height & 0xFF);
        }
        out += segment;
        at += 2 + length;
        if (marker != 0xDA)
            continue;
        // The scan's data runs to the next marker that is not a restart.
        qsizetype end = at;
        // A 0xFF followed by 0 is a data byte, not a marker, so it is passed over like the
        // restarts.
        while (end + 1 < row.size() && !(static_cast<unsigned char>(row[end]) == 0xFF && row[end + 1] != 0 &&
                                         !IsRestart(static_cast<unsigned char>(row[end + 1]))))
            ++end;
        const QByteArray data = row.mid(at, end - at);
        out.reserve(out.size() + (data.size() + 2) * rows + row.size());
        for (int r = 1; r <= rows; ++r) {
            out += data;
            if (r < rows) {
                out.append('\xFF');
                // A row of 8 blocks with a marker after each holds markers 0 to 6, so the first
                // seam gets (8 - 1) % 8 = 7 and the next row starts at 0 again. With one interval
                // per row, the seams count 0, 1, 2 and so on.
                out.append(static_cast<char>(0xD0 + (r * intervalsPerRow - 1) % 8));
            }
        }
        // A progressive file has more scans, so the walk goes on with the segment after this data.
        at = end;
    }
    out += "\xFF\xD9";
    return out;
}

QByteArray PhotoJpeg(int width, int height, int quality, bool progressive)
{
    std::vector<JSAMPLE> row(3 * static_cast<std::size_t>(width));
    return Coded("the photo", [&](jpeg_compress_struct* cinfo, Errors* errors, unsigned char** coded, unsigned long* size) {
        return CodePhoto(width, height, quality, progressive, cinfo, errors, coded, size, row.data());
    });
}

} // namespace fendra::testing
