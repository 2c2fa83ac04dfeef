#include "platform/system/x_text.h"

#include <cstdint>
#include <iconv.h>

namespace fendra {

namespace {

constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kControlSequence = 0x9B;

// A character set of compound text, as the system's converter knows it: the bytes of one character
// (one or two, each with its high bit set) are read in the converter's encoding, after `prefix` when
// it has one. Plain ASCII needs no converter.
struct CharacterSet {
    const char* encoding = nullptr; // nullptr: ASCII, taken as it is
    int width = 1;
    char prefix = 0;
    bool known = true;
};

constexpr CharacterSet kAscii{};
constexpr CharacterSet kLatin1{"ISO-8859-1"};
constexpr CharacterSet kUnknown{nullptr, 1, 0, false};

// A set of 94 characters, named by the final byte of its designation.
CharacterSet Set94(char final)
{
    switch (final) {
    case 'B': // ASCII
    case 'J': // JIS X 0201, its Roman half: ASCII but for two signs
        return kAscii;
    case 'I': // JIS X 0201, its katakana half
        return {"EUC-JP", 1, static_cast<char>(0x8E)};
    default:
        return kUnknown;
    }
}

// A set of 96 characters: the upper halves of the ISO 8859 parts.
CharacterSet Set96(char final)
{
    switch (final) {
    case 'A': return {"ISO-8859-1"};
    case 'B': return {"ISO-8859-2"};
    case 'C': return {"ISO-8859-3"};
    case 'D': return {"ISO-8859-4"};
    case 'F': return {"ISO-8859-7"};
    case 'G': return {"ISO-8859-6"};
    case 'H': return {"ISO-8859-8"};
    case 'L': return {"ISO-8859-5"};
    case 'M': return {"ISO-8859-9"};
    case 'V': return {"ISO-8859-10"};
    case 'Y': return {"ISO-8859-13"};
    case '_': return {"ISO-8859-14"};
    case 'b': return {"ISO-8859-15"};
    case 'f': return {"ISO-8859-16"};
    default: return kUnknown;
    }
}

// A set of 94 x 94 characters: the Japanese, Chinese and Korean national sets, read as their EUC forms.
CharacterSet Set94x94(char final)
{
    switch (final) {
    case '@': // JIS C 6226-1978, the older form of JIS X 0208
    case 'B': return {"EUC-JP", 2};
    case 'A': return {"EUC-CN", 2};
    case 'C': return {"EUC-KR", 2};
    default: return kUnknown;
    }
}

// Converts bytes of `encoding` to UTF-8 and appends them; false when they are no text of it.
bool AppendConverted(const char* encoding, std::string_view bytes, std::string& out)
{
    if (bytes.empty())
        return true;
    const iconv_t converter = ::iconv_open("UTF-8", encoding);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string converted(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* to = converted.data();
    std::size_t toLeft = converted.size();
    const bool ok = ::iconv(converter, &in, &inLeft, &to, &toLeft) != static_cast<std::size_t>(-1) && inLeft == 0;
    ::iconv_close(converter);
    if (ok)
        out.append(converted.data(), converted.size() - toLeft);
    return ok;
}

bool IsValidUtf8(std::string_view text)
{
    std::string ignored;
    return AppendConverted("UTF-8", text, ignored);
}

class CompoundTextReader {
public:
    explicit CompoundTextReader(std::string_view bytes) : bytes_(bytes) {}

    bool Read(std::string& out)
    {
        while (at_ < bytes_.size()) {
            const auto c = static_cast<unsigned char>(bytes_[at_]);
            if (c == kEscape) {
                if (!Flush(out) || !Designate(out))
                    return false;
            } else if (c == kControlSequence) {
                // A direction mark changes no character: it is passed over up to its final byte.
                while (++at_ < bytes_.size() && (static_cast<unsigned char>(bytes_[at_]) < 0x40 ||
                                                 static_cast<unsigned char>(bytes_[at_]) > 0x7E)) {
                }
                ++at_;
            } else if (c == '\t' || c == '\n') {
                if (!Flush(out))
                    return false;
                out += static_cast<char>(c);
                ++at_;
            } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
                // Compound text has no other control character.
                return false;
            } else if (!Character(c >= 0x80 ? right_ : left_, out)) {
                return false;
            }
        }
        return Flush(out);
    }

private:
    // One character of the set in use for its half; a blank in the left half is always a blank.
    bool Character(const CharacterSet& set, std::string& out)
    {
        const auto c = static_cast<unsigned char>(bytes_[at_]);
        if (!set.known)
            return false;
        if (!set.encoding || (c == 0x20 && set.width == 2)) {
            if (!Flush(out))
                return false;
            // ASCII in the right half is the same characters, seven bits wide.
            out += static_cast<char>(c & 0x7F);
            ++at_;
            return true;
        }
        if (pendingSet_ && pendingSet_ != set.encoding && !Flush(out))
            return false;
        pendingSet_ = set.encoding;
        if (set.prefix)
            pending_ += set.prefix;
        for (int i = 0; i < set.width; ++i, ++at_) {
            if (at_ >= bytes_.size())
                return false;
            pending_ += static_cast<char>(static_cast<unsigned char>(bytes_[at_]) | 0x80);
        }
        return true;
    }

    bool Flush(std::string& out)
    {
        const bool ok = !pendingSet_ || AppendConverted(pendingSet_, pending_, out);
        pending_.clear();
        pendingSet_ = nullptr;
        return ok;
    }

    // An escape sequence: the intermediate bytes, then the final one.
    bool Designate(std::string& out)
    {
        std::string intermediates;
        ++at_;
        while (at_ < bytes_.size() && bytes_[at_] >= 0x20 && bytes_[at_] <= 0x2F)
            intermediates += bytes_[at_++];
        if (at_ >= bytes_.size())
            return false;
        const char final = bytes_[at_++];
        if (intermediates == "(")
            left_ = Set94(final);
        else if (intermediates == ")")
            right_ = Set94(final);
        else if (intermediates == "-")
            right_ = Set96(final);
        else if (intermediates == "$(" || (intermediates == "$" && (final == '@' || final == 'A' || final == 'B')))
            left_ = Set94x94(final);
        else if (intermediates == "$)")
            right_ = Set94x94(final);
        else if (intermediates == "%" && final == 'G')
            return Utf8Segment(out);
        else
            return false;
        return true;
    }

    // UTF-8 as it is, up to the escape that ends it.
    bool Utf8Segment(std::string& out)
    {
        const std::size_t end = bytes_.find("\x1B%@", at_);
        const std::string_view text = bytes_.substr(at_, end == std::string_view::npos ? end : end - at_);
        if (!IsValidUtf8(text))
            return false;
        out.append(text);
        at_ = end == std::string_view::npos ? bytes_.size() : end + 3;
        return true;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
    CharacterSet left_ = kAscii;
    CharacterSet right_ = kLatin1;
    std::string pending_;
    const char* pendingSet_ = nullptr;
};

std::string Latin1ToUtf8(std::string_view text)
{
    std::string out;
    for (const unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool IsAscii(std::string_view text)
{
    for (const unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

} // namespace

std::string CompoundTextToUtf8(std::string_view bytes)
{
    std::string out;
    CompoundTextReader reader(bytes);
    return reader.Read(out) ? out : std::string();
}

std::vector<std::string> XTextReadings(XTextEncoding encoding, std::string_view bytes)
{
    switch (encoding) {
    case XTextEncoding::Latin1: {
        std::vector<std::string> readings{Latin1ToUtf8(bytes)};
        if (!IsAscii(bytes) && IsValidUtf8(bytes))
            readings.emplace_back(bytes);
        return readings;
    }
    case XTextEncoding::CompoundText: {
        std::string text;
        CompoundTextReader reader(bytes);
        if (!reader.Read(text))
            return {};
        return {text};
    }
    case XTextEncoding::Utf8:
        break;
    }
    return {std::string(bytes)};
}

} // namespace fendra
