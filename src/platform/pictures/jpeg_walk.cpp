/*
 * Estimates what decoding a JPEG would cost by reading its markers, headers and Huffman tables,
 * with no pixel decoded, and refuses the file when a limit is passed. Run steps from marker to
 * marker; Frame and Tables record sizes, coding process and table figures, which Scan reads to
 * charge each scan's blocks and bytes. Plan then picks the scale and adds the cost of output. The
 * work adds up in one running total, so a Walk serves one file and one Run. The code after each
 * RefusePicture call relies on that call not returning.
 */
#include "platform/pictures/jpeg_walk.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/base/byte_order.h"
#include "platform/base/pixel_limits.h"
#include "platform/pictures/jpeg_costs.h"
#include "platform/pictures/picture_checks.h"
#include "platform/pictures/picture_loader.h"

namespace fendra {

namespace {

using namespace jpeg;
using Span = std::span<const std::uint8_t>;

struct Component {
    int id = 0;
    std::int64_t blocks = 0; // the blocks it is stored in
};

class Walk {
public:
    Walk(Span bytes, const std::string& name) : b_(bytes), name_(name) { acShortest_.fill(-1); }

    JpegPlan Run(Size need)
    {
        // The first two bytes, the place of the start marker, are passed over unchecked. A file of
        // two bytes or fewer skips the loop and is refused below for holding no picture.
        std::size_t at = 2;
        while (at < b_.size()) {
            if (b_[at] != 0xFF || at + 1 >= b_.size()) { // a stray byte, read and skipped
                Pay(1);
                ++at;
                continue;
            }
            const int marker = b_[at + 1];
            // These markers carry no length field. After a 0xFF only one byte is passed, as the
            // second 0xFF may itself begin a marker: in FF FF DA the next turn reads FF DA.
            if (marker == 0xFF || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
                Pay(marker == 0xFF ? 1 : 2);
                at += marker == 0xFF ? 1 : 2;
                continue;
            }
            if (marker == 0xD9)
                break;
            if (at + 4 > b_.size())
                RefusePicture(name_, "the file is cut short");
            // The length counts its own two bytes but not the marker. With a marker at 100 and a
            // length of 17, the content is the 15 bytes from 104 and the next marker is looked for
            // at 119.
            const std::size_t length = ReadBe16(b_.data() + at + 2);
            if (length < 2 || at + 2 + length > b_.size())
                RefusePicture(name_, "the file is cut short");
            Pay(static_cast<double>(2 + length));
            const Span segment = b_.subspan(at + 4, length - 2);
            at += 2 + length;
            // Coded data follows a scan header with no length of its own, so Scan has to find its
            // end and return it. 0xC4 lies inside the range of frame markers and must be tested
            // before it.
            if (marker == 0xDA)
                at = Scan(segment, at);
            else if (marker == 0xC4)
                Tables(segment);
            else if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC8 && marker != 0xCC)
                Frame(marker, segment);
        }
        if (components_.empty() || scans_ == 0)
            RefusePicture(name_, "the file holds no picture");
        return Plan(need);
    }

private:
    void Pay(double bytes) { work_ += bytes * rate_; }

    void Check() const
    {
        if (work_ > static_cast<double>(kMaxJpegWorkNs))
            RefusePicture(name_, "the file asks for more decoding than any picture needs");
    }

    // A frame header: the size and the components with their sampling. The decoders read the
    // sequential and progressive processes, Huffman- or arithmetic-coded; not lossless or
    // hierarchical files.
    void Frame(int marker, Span s)
    {
        // A filled component list also marks that the frame header was seen; that holds because a
        // count of 0 is refused below.
        if (!components_.empty())
            RefusePicture(name_, "the file has two frame headers");
        if (marker != 0xC0 && marker != 0xC1 && marker != 0xC2 && marker != 0xC9 && marker != 0xCA)
            RefusePicture(name_, "the file's JPEG process is not supported");
        if (s.size() < 6)
            RefusePicture(name_, "the frame header is cut short");
        progressive_ = marker == 0xC2 || marker == 0xCA;
        // Enough to tell arithmetic coding only because the check above leaves 0xC9 and 0xCA as
        // the sole markers this high.
        arithmetic_ = marker >= 0xC9;
        natural_ = {ReadBe16(s.data() + 3), ReadBe16(s.data() + 1)}; // the height comes first
        if (natural_.IsEmpty())
            RefusePicture(name_, "the header gives no picture size");
        const std::size_t count = s[5];
        if (count == 0 || s.size() < 6 + 3 * count)
            RefusePicture(name_, "the frame header is cut short");
        int maxH = 1, maxV = 1;
        for (std::size_t i = 0; i < count; ++i) {
            maxH = std::max(maxH, s[6 + 3 * i + 1] >> 4);
            maxV = std::max(maxV, s[6 + 3 * i + 1] & 15);
        }
        for (std::size_t i = 0; i < count; ++i) {
            const int h = std::max(1, s[6 + 3 * i + 1] >> 4), v = std::max(1, s[6 + 3 * i + 1] & 15);
            // Rounds up to whole blocks of 8 samples. A side of 100 with factor 1, where the
            // largest is 2, gives (100 + 15) / 16 = 7 blocks; with factor 2 it gives 215 / 16 =
            // 13.
            const auto blocksOf = [](std::int64_t side, int factor, int most) {
                return (side * factor + 8 * most - 1) / (8 * most);
            };
            components_.push_back({s[6 + 3 * i], blocksOf(natural_.width, h, maxH) * blocksOf(natural_.height, v, maxV)});
        }
    }

    // Huffman tables: of each AC table, the fewest bits in which it codes a coefficient.
    void Tables(Span s)
    {
        std::size_t at = 0;
        // One segment can hold several tables, each a byte of kind and slot, 16 counts and then
        // the symbols. A later table for the same slot replaces the earlier, so a scan is priced
        // with the tables in force when it begins.
        while (at + 17 <= s.size()) {
            const int kind = s[at] >> 4, slot = s[at] & 3;
            std::array<std::uint8_t, 17> bits{};
            int symbols = 0;
            for (int length = 1; length <= 16; ++length)
                symbols += bits[static_cast<std::size_t>(length)] = s[at + static_cast<std::size_t>(length)];
            if (at + 17 + static_cast<std::size_t>(symbols) > s.size())
                RefusePicture(name_, "a Huffman table is cut short");
            if (kind == 1)
                acShortest_[static_cast<std::size_t>(slot)] = TableShortestBits(bits.data(), s.data() + at + 17, symbols);
            at += 17 + static_cast<std::size_t>(symbols);
        }
    }

    // A scan's header, then its coded data up to the next marker; returns where that marker is.
    std::size_t Scan(Span s, std::size_t data)
    {
        if (components_.empty())
            RefusePicture(name_, "a scan comes before the frame header");
        if (++scans_ > kMaxJpegScans)
            RefusePicture(name_, "the file has more scans than any picture needs");
        if (s.empty() || s.size() < 1 + 2 * std::size_t{s[0]} + 3)
            RefusePicture(name_, "a scan header is cut short");
        const std::size_t count = s[0];
        const int ss = s[1 + 2 * count], se = s[2 + 2 * count], ah = s[3 + 2 * count] >> 4;
        const ScanCost cost = CostOfScan(arithmetic_, progressive_, ss, ah);
        const int places = se - ss + 1;
        int shortest = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const int id = s[1 + 2 * i];
            const auto found = std::find_if(components_.begin(), components_.end(),
                                            [id](const Component& c) { return c.id == id; });
            if (found == components_.end())
                RefusePicture(name_, "a scan names a component the frame has not");
            // An arithmetic-coded first scan over places 0 to 63 costs 30 + 64 * 280 = 17,950 ns a
            // block; for Huffman scans perPlace is 0 and the bytes carry the rest.
            work_ += static_cast<double>(found->blocks) * (cost.perBlock + places * cost.perPlace);
            const int table = acShortest_[static_cast<std::size_t>(s[2 + 2 * i] & 3)];
            // An undefined table is priced as the densest possible, while a table that codes no
            // coefficient gives 0 and is left out of the minimum.
            const int bits = table < 0 ? kShortestPossibleBits : table;
            if (bits != 0 && (shortest == 0 || bits < shortest))
                shortest = bits;
        }
        // The rate stays in force for the segments after this scan, until the next one sets its
        // own. A sequential scan whose shortest coefficient takes 2 bits pays 2.5 + 8 * 4 / 2 =
        // 18.5 ns a byte.
        rate_ = CostPerByte(cost, cost.perCodedCoefficient == 0 ? 0 : shortest);
        // The coded data runs to the next marker: a 0xFF byte followed by one that is neither a
        // stuffed zero nor a restart marker.
        std::size_t at = data;
        for (;;) {
            at = static_cast<std::size_t>(std::find(b_.begin() + static_cast<std::ptrdiff_t>(at), b_.end(), 0xFF) - b_.begin());
            // With no marker left, the data runs to the end of the file, which also ends the loop
            // in Run.
            if (at + 1 >= b_.size()) {
                at = b_.size();
                break;
            }
            const int next = b_[at + 1];
            if (next != 0 && next != 0xFF && (next < 0xD0 || next > 0xD7))
                break;
            at += next == 0xFF ? 1 : 2;
        }
        Pay(static_cast<double>(at - data));
        Check();
        return at;
    }

    JpegPlan Plan(Size need)
    {
        JpegPlan plan;
        plan.natural = natural_;
        plan.eighths = JpegEighths(natural_, need);
        plan.decoded = JpegScaledSize(natural_, plan.eighths);
        if (!PictureSizeAllowed(plan.decoded.width, plan.decoded.height))
            RefusePicture(name_, "the picture is too large even when reduced");
        // A file of several scans keeps every coefficient, 128 bytes a block, until its last scan,
        // then turns the blocks into pixels.
        std::int64_t blocks = 0;
        for (const Component& c : components_)
            blocks += c.blocks;
        // Progressive files count as buffered even with a single scan. At 128 bytes a block, the
        // limit of 256 MiB is reached at 2,097,152 blocks, whatever the output scale.
        if (progressive_ || scans_ > 1) {
            if (blocks * 128 > kMaxJpegMemoryBytes)
                RefusePicture(name_, "the decoder would need more memory than any picture needs");
            work_ += static_cast<double>(blocks) *
                     (kBufferedBlockNs + (plan.eighths == 8 ? kWholeOutputBlockNs : kReducedOutputBlockNs));
        }
        work_ += static_cast<double>(plan.decoded.width) * plan.decoded.height * kPixelNs;
        Check();
        plan.workNs = work_;
        return plan;
    }

    Span b_;
    // A reference, so the string must outlive the Walk; WalkJpeg's temporary ends before its
    // caller's name can.
    const std::string& name_;
    Size natural_;
    bool progressive_ = false, arithmetic_ = false;
    std::vector<Component> components_;
    std::array<int, 4> acShortest_{}; // -1 where a table is not defined
    int scans_ = 0;
    double rate_ = kSegmentByteNs; // of each byte read: the scan's being decoded, or a segment's
    double work_ = 0;
};

} // namespace

JpegPlan WalkJpeg(std::span<const std::uint8_t> bytes, Size need, const std::string& name)
{
    return Walk(bytes, name).Run(need);
}

} // namespace fendra
