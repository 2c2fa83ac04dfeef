#pragma once
// The layout of a BMP file, read in one place for every reader of one: the file header, the info
// header (the old OS/2 one of 12 bytes, or a Windows one of 40 bytes or more), the colour masks, the
// palette's place and the steps of run-length encoded pixels. It reads where the fields lie and
// checks nothing else: what a reader takes or refuses is its own affair. Metafiles hold the same
// bitmaps without the file header; their info header is read the same way.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace fendra {

inline constexpr std::uint32_t BI_RGB = 0;
inline constexpr std::uint32_t BI_RLE8 = 1;
inline constexpr std::uint32_t BI_RLE4 = 2;
inline constexpr std::uint32_t BI_BITFIELDS = 3;
inline constexpr std::uint32_t BI_ALPHABITFIELDS = 6;

// The file header's size: the info header follows it.
inline constexpr std::size_t kBmpFileHeaderBytes = 14;

// Where the pixels begin, from the file header; the file holds at least 14 bytes.
std::uint32_t BmpPixelsAt(std::span<const std::uint8_t> file);

// The fields of an info header as the file states them.
struct BmpInfo {
    std::uint32_t headerBytes = 0;
    bool os2 = false; // the old 12-byte header: 16-bit sizes, 3-byte palette entries, no compression
    std::int64_t width = 0;
    std::int64_t height = 0; // in a Windows header, negative for rows from the top
    int planes = 0;
    int bits = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t colorsUsed = 0; // 0 when the header stops before it
};

// The info header at `at`: the old one when its size says 12 bytes and they are there, a Windows one
// when it says 40 or more and the fields up to the compression are there; nullopt otherwise.
std::optional<BmpInfo> ReadBmpInfo(std::span<const std::uint8_t> bytes, std::size_t at);

// The three colour masks (red, green, blue), which follow a 40-byte header at `at` or lie inside a
// larger one; nullopt when the bytes end first.
struct BmpMasks {
    std::uint32_t mask[3] = {};
};
std::optional<BmpMasks> ReadBmpMasks(std::span<const std::uint8_t> bytes, std::size_t at);

// Where the palette of the info header at `at` begins (after the masks that follow a 40-byte
// header), and the bytes of each of its entries.
std::size_t BmpPaletteAt(const BmpInfo& info, std::size_t at);
std::size_t BmpPaletteEntryBytes(const BmpInfo& info);

// One step of run-length encoded pixels (RLE8, or RLE4 with two pixels to a byte).
struct BmpRun {
    enum Kind { Repeat, Literal, EndOfRow, EndOfBitmap, Move };
    Kind kind = EndOfRow;
    std::uint32_t count = 0; // the pixels of a repeat or a literal run
    std::uint32_t value = 0; // a repeat's byte: its index, or in RLE4 the indices it alternates
    std::size_t literalAt = 0; // where a literal run's bytes begin
    std::size_t literalBytes = 0; // and how many they are, without the padding
    int right = 0, up = 0; // a move's distance
    bool cut = false; // a move or a literal run whose bytes run past the end
};

// The step at `at`, moving `at` past it (past a literal run's padding too); nullopt when the bytes
// end before it.
std::optional<BmpRun> NextBmpRun(std::span<const std::uint8_t> bytes, std::size_t& at, bool four);

// Whether an uncompressed BMP file holds all the rows its header asks for (Qt's reader would show a
// cut file's missing rows as black). True for what it cannot judge: a header it does not know,
// compressed rows, which have no fixed length, and sizes beyond what a picture may have, which the
// size check refuses.
bool BmpRowsComplete(std::span<const std::uint8_t> file);

// Qt's reader takes each run of a run-length bitmap byte by byte: a file of one-pixel runs at the
// largest size would keep it busy for a second, and so would 16 million moves of no distance or
// 8 million literal runs of three pixels, whatever the bitmap's size. No encoder writes that many
// runs (long stretches of differing pixels go in literal runs), so a file that has more is refused.
inline constexpr std::int64_t kMaxBmpRuns = std::int64_t{1} << 23;

// The work of reading a run-length BMP file, in runs: each run of one colour and each move counts
// one, a literal run one more for every four bytes it holds or part of them. The count stops once it
// passes `limit`; it is 0 for a file that is not run-length encoded.
std::int64_t CountBmpRuns(std::span<const std::uint8_t> file, std::int64_t limit);

} // namespace fendra
