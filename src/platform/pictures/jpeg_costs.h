#pragma once
// What a JPEG decoder's work costs, in nanoseconds, for the estimate that bounds it: the Linux reader
// pays it while libjpeg decodes, the Windows loader in a walk over the file's segments before the
// system's decoder sees it. Both use these figures, so a file is refused alike on both.

#include <cstdint>

namespace fendra {

// No encoder writes more than a few dozen scans (libjpeg's own progression has 10); a file that has
// more is built to keep the decoder busy.
inline constexpr int kMaxJpegScans = 64;
// The decoder's work is estimated before and while it is done, in nanoseconds of one core of the
// machine we measure on, from what each scan covers and the bytes it takes in (the figures are in
// jpeg_reader.cpp). A file whose estimate passes this is stopped, so the costliest content we know
// takes at most about 0.8 s. Photos as cameras and editors write them stay within it: a 6000 x 4000
// one of 10 MB is estimated at 0.15 s, of 9 MB in libjpeg's progressive scans at 0.56 s (so such a
// progressive photo is read up to about 12 MB), a 65,500 x 1,000 strip of 27 MB at 0.49 s, a
// 4096 x 4096 one decoded whole at 0.19 s (0.49 s progressive).
inline constexpr std::int64_t kMaxJpegWorkNs = 800'000'000;
// The decoder's own buffers: a progressive photo keeps every coefficient until its last scan.
inline constexpr std::int64_t kMaxJpegMemoryBytes = std::int64_t{256} << 20;

} // namespace fendra

namespace fendra::jpeg {

// What the decoder's work costs, in nanoseconds of one core of the machine we measure on (an AMD EPYC
// server, libjpeg-turbo 2.1). Each figure is the most that any content we could build cost there, the
// least of three runs: every coefficient 1 under one-bit codes, every coefficient at random up to its
// largest, coefficients of -3 to 3 whose every refinement brings new ones, a restart marker after
// every block, bands of one coefficient, every bit plane in its own scan, each kind of scan repeated,
// every way of storing colour, pictures of 1 to 67 million pixels. So the estimate holds whatever the
// content; a photo takes a half to four fifths of it.
struct ScanCost {
    double perBlock; // for each block the scan covers, however little it holds
    double perByte;  // for each byte of its Huffman-coded data
    // For each coefficient its Huffman codes can hold: its bytes hold no more codes than of the
    // shortest coefficient the scan's tables can code. The densest there is, a one-bit code and one
    // bit of value, costs 4 ns; a camera's tables give the shortest coefficient 3 bits.
    double perCodedCoefficient;
    // For each coefficient place of its band, where it is arithmetic-coded: arithmetic coding can
    // code a decision in far less than a bit, so its bytes say nothing of its work.
    double perPlace;
};

// A scan of one pass over each block, decoding and, when it is the only scan, turning the blocks into
// pixels: noise at the quality of 100 costs 0.4 to 0.55 us a block in 88 bytes, every coefficient 1
// under one-bit codes 0.32 to 0.39 us in 16 bytes.
inline constexpr ScanCost kSequentialScan{24, 2.5, 4, 0};
// A progressive file's scans. Those of the DC coefficients are light.
inline constexpr ScanCost kDcFirstScan{27, 7.5, 0, 0};
inline constexpr ScanCost kDcRefinementScan{30, 2, 0, 0};
// A first scan of AC coefficients costs up to 0.64 us a block when all 63 are coded.
inline constexpr ScanCost kAcFirstScan{30, 4.5, 6.5, 0};
// A refinement of AC coefficients reads a bit, uncoded, for each coefficient already known, and codes
// the new ones among them: up to 0.6 us a block in 10 bytes, and 60 ns a block when it adds nothing.
inline constexpr ScanCost kAcRefinementScan{69, 18, 8.75, 0};
// Each coefficient place costs up to 0.28 us in an arithmetic-coded first scan, 34 ns in a
// refinement, whatever the file holds; so an arithmetic-coded picture is read up to about a million
// and a half pixels.
inline constexpr ScanCost kArithmeticFirstScan{30, 0, 0, 280};
inline constexpr ScanCost kArithmeticRefinementScan{30, 0, 0, 35};
// A file of several scans keeps every coefficient until the last: the buffer is made and cleared once,
// and the blocks are turned into pixels after the last scan.
inline constexpr double kBufferedBlockNs = 75;
inline constexpr double kWholeOutputBlockNs = 38;
inline constexpr double kReducedOutputBlockNs = 18;
// Each pixel is coloured, its rows stretched up where the colour was stored at a lower resolution (up
// to 1.75 ns), and written into the picture, whose memory is new to the process: its first writes
// cost another 3.5 ns a pixel.
inline constexpr double kPixelNs = 5.5;

// Segments and stray bytes cost up to 5.6 ns a byte to read (240 MB of empty APP0 segments held
// libjpeg for 1.05 s before the picture began), so every byte pays at least this.
inline constexpr double kSegmentByteNs = 6;

// The figures of one scan: arithmetic-coded or not, of a progressive file or not, beginning at
// coefficient place `ss` (0 for the DC ones), refining bits already known (`ah` not 0) or not.
inline constexpr ScanCost CostOfScan(bool arithmetic, bool progressive, int ss, int ah)
{
    const bool refinement = ah != 0;
    if (arithmetic)
        return refinement ? kArithmeticRefinementScan : kArithmeticFirstScan;
    if (!progressive)
        return kSequentialScan;
    if (ss == 0)
        return refinement ? kDcRefinementScan : kDcFirstScan;
    return refinement ? kAcRefinementScan : kAcFirstScan;
}

// The fewest bits in which one AC table codes a coefficient: its code and the bits of its value,
// from the table's count of codes of each length (`bits[1]` to `bits[16]`) and its symbols in code
// order. Symbols that code none (the end of a band, a run of zeros) come at most a few to a block,
// which the block's own cost covers; a table that codes no coefficient at all gives 0.
inline int TableShortestBits(const std::uint8_t* bits, const std::uint8_t* symbols, int symbolCount)
{
    int shortest = 0, symbol = 0;
    for (int length = 1; length <= 16; ++length)
        for (int n = 0; n < bits[length] && symbol < symbolCount; ++n, ++symbol) {
            const int size = symbols[symbol] & 15;
            if (size != 0 && (shortest == 0 || length + size < shortest))
                shortest = length + size;
        }
    return shortest;
}

// The least any coefficient can take where a scan names no table: a one-bit code and one bit of value.
inline constexpr int kShortestPossibleBits = 2;

// What each byte of a scan's data costs, when the shortest coefficient its AC tables code takes
// `shortestBits` (0: they code none), and never less than any byte read.
inline constexpr double CostPerByte(const ScanCost& cost, int shortestBits)
{
    double perByte = cost.perByte;
    if (cost.perCodedCoefficient != 0 && shortestBits != 0)
        perByte += 8 * cost.perCodedCoefficient / shortestBits;
    return perByte > kSegmentByteNs ? perByte : kSegmentByteNs;
}

} // namespace fendra::jpeg
