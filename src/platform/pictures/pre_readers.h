#pragma once
// The pre-readers: what the PNG and GIF readers are given, a file's bytes cut down to what
// decides its first picture's pixels, after a walk that bounds the reader's work. They need no
// platform: Qt's readers on Linux and the system's on Windows are given the same bytes. Qt's readers
// take whatever a file holds: libpng inflates every compressed text chunk and all the picture data however long, and the
// GIF reader walks every byte and every pixel a code stands for, even past the picture's edge. Both
// functions return bytes that the reader decodes to exactly the pixels it would make of the whole
// file, or fail with HostError("LoadPicture", "<name>: why") for a file that would keep the reader
// busy longer than any real picture does. The file's format and its end are already checked.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/base/image.h"
#include "platform/base/pixel_limits.h"
#include "platform/pictures/picture_loader.h"

namespace fendra {

// A PNG of more chunks than this is refused unread: a real one has a few dozen, and each costs the
// reader a call through its device.
inline constexpr std::int64_t kMaxPngChunks = std::int64_t{1} << 20;
// The compressed picture data may inflate to this much past the rows the header asks for: libpng
// inflates and drops whatever follows the last row, so a file of 256 MB could hold ten minutes of it.
inline constexpr std::int64_t kPngSpareBytes = std::int64_t{1} << 20;
// The compressed picture data may have this many deflate blocks, plus one for every 8 KB of rows:
// every block of the kind that costs most (its own code tables) takes the inflater a microsecond or
// two, however little it holds. zlib ends a block every 16,384 codes or more (each code at least a
// byte), so only a writer that flushes after every short row comes near the limit.
inline constexpr std::int64_t kMaxPngBaseBlocks = 16384;
inline constexpr std::int64_t kPngRowBytesPerBlock = 8192;

// What a GIF may hold before its first picture (extensions: comments, colour profiles, loop counts),
// in bytes: the reader walks them byte by byte, twice. Real files hold a few kilobytes.
inline constexpr std::int64_t kMaxGifBytesBeforePicture = std::int64_t{16} << 20;
// The codes of the first picture and the pixels they stand for, summed: each costs the reader a few
// nanoseconds. A frame fills at most kMaxPicturePixels, with about one code a pixel at worst (an
// uncompressing writer that clears its table every other code makes 1.5).
inline constexpr std::int64_t kMaxGifWork = 3 * kMaxPicturePixels;

// The bytes a pre-reader gives its reader.
using PictureBytes = std::vector<std::uint8_t>;

// The PNG with only the chunks that decide its pixels as Qt decodes them: every critical chunk
// (IHDR, PLTE, IDAT, IEND and any unknown one, which libpng refuses), and tRNS. Qt applies neither
// gamma nor a colour profile to what it decodes; the other chunks only describe the pixels. The picture data is
// checked against its rows and written again, whole, without what follows its end.
PictureBytes PreReadPng(std::span<const std::uint8_t> bytes, const std::string& name);

// The GIF up to its first picture, that picture's codes cut where nothing more could show, and the
// trailer: Qt's reader only ever shows the first picture of a file.
// `layout`, where given, gets how the reader lays the picture out (GifLayout).
struct GifLayout;
PictureBytes PreReadGif(std::span<const std::uint8_t> bytes, const std::string& name, GifLayout* layout = nullptr);

// How Qt's reader lays a GIF's first picture out: on a canvas of the screen the file states (or,
// where the screen has no size, of the picture's own extent), filled first with the ground: the
// background colour of the global table (0xAARRGGBB, opaque), or transparent where the picture has a
// transparent colour or the file no such background; the picture at its place on it, clipped to it.
struct GifLayout {
    Size canvas;
    int left = 0, top = 0;
    Size picture;
    std::uint32_t ground = 0;
};

} // namespace fendra
