// The metafiles whose text costs most for its bytes: fonts the system must look up one after another,
// and glyphs it must render at size after size.

#include <QStringDecoder>

#include <string>

#include "wmf_builder.h"
#include "worst_cases.h"

namespace fendra::testing {

namespace {

constexpr std::uint16_t CreateFontIndirect = 0x02FB;
constexpr std::uint16_t DeleteObject = 0x01F0;
constexpr std::uint16_t ExtTextOut = 0x0A32;
constexpr std::uint16_t TextOut = 0x0521;
constexpr int kShiftJisCharset = 128;
constexpr int kFonts = 30'000;

struct FontRecord {
    int height = -12;
    int weight = 400;
    bool italic = false;
    int charset = 0;
    std::string face;
};

QByteArray FontBytes(const FontRecord& f)
{
    QByteArray face(f.face.c_str(), static_cast<qsizetype>(f.face.size()));
    face.resize(32, '\0');
    return WmfBuilder::Word(f.height) + WmfBuilder::Word(0) + WmfBuilder::Word(0) + WmfBuilder::Word(0) +
           WmfBuilder::Word(f.weight) + QByteArray(1, f.italic ? '\1' : '\0') + QByteArray(2, '\0') +
           QByteArray(1, static_cast<char>(f.charset)) + QByteArray(4, '\0') + face;
}

// A face name of 30 characters that no other font of the file has, and that no system has either.
std::string Face(int i)
{
    std::string face = "Unheard Of Typeface No " + std::to_string(1'000'000 + i);
    face.resize(30, 'x');
    return face;
}

// A text record of one character at a place of its own.
QByteArray TextOutBytes(int i)
{
    return WmfBuilder::Word(1) + QByteArray("A\0", 2) + WmfBuilder::Word(i % 4000) + WmfBuilder::Word(i % 4090);
}

QByteArray ExtTextOutBytes(int i)
{
    return WmfBuilder::Word(i % 4000) + WmfBuilder::Word(i % 4090) + WmfBuilder::Word(1) + WmfBuilder::Word(0) +
           QByteArray("A\0", 2) + WmfBuilder::Word(8);
}

// Every text in a font of its own: created, chosen, drawn with and deleted.
template <class Font, class Text>
QByteArray EveryTextItsOwnFont(Font font, Text text)
{
    WmfBuilder wmf(0, 0, 4096, 4096, 96);
    for (int i = 0; i < kFonts; ++i) {
        wmf.RecordBytes(CreateFontIndirect, FontBytes(font(i))).Select(0);
        text(wmf, i);
        wmf.Record(DeleteObject, {0});
    }
    return wmf.Bytes();
}

// The distinct faces with a weight from 100 to 900 and every other one italic.
FontRecord DistinctFace(int i) { return {.height = -12, .weight = 100 + 100 * (i % 9), .italic = i % 2 == 1, .face = Face(i)}; }

// The JIS X 0208 kanji (rows 16 to 84) in Shift_JIS, each two bytes: every pair of bytes in those rows
// that decodes to a CJK ideograph.
QByteArray EveryJisKanji()
{
    QByteArray kanji;
    for (int row = 16; row <= 84; ++row)
        for (int cell = 1; cell <= 94; ++cell) {
            const int j1 = row + 0x20, j2 = cell + 0x20;
            const int s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
            const int s2 = j2 + ((j1 & 1) ? (j2 >= 0x60 ? 0x20 : 0x1F) : 0x7E);
            QByteArray pair;
            pair.append(static_cast<char>(s1)).append(static_cast<char>(s2));
            QStringDecoder decoder("Shift_JIS");
            const QString c = decoder.decode(pair);
            if (c.size() == 1 && c[0].unicode() >= 0x4E00 && c[0].unicode() <= 0x9FFF)
                kanji += pair;
        }
    return kanji;
}

} // namespace

QByteArray DistinctFontsWmf()
{
    return EveryTextItsOwnFont(DistinctFace, [](WmfBuilder& wmf, int i) { wmf.RecordBytes(TextOut, TextOutBytes(i)); });
}

QByteArray DistinctFontsSpacedWmf()
{
    return EveryTextItsOwnFont(DistinctFace,
                               [](WmfBuilder& wmf, int i) { wmf.RecordBytes(ExtTextOut, ExtTextOutBytes(i)); });
}

QByteArray DistinctUprightFontsWmf()
{
    return EveryTextItsOwnFont([](int i) { return FontRecord{.height = -12, .face = Face(i)}; },
                               [](WmfBuilder& wmf, int i) { wmf.RecordBytes(TextOut, TextOutBytes(i)); });
}

QByteArray DistinctSizedFontsWmf()
{
    return EveryTextItsOwnFont(
        [](int i) {
            FontRecord f = DistinctFace(i);
            f.height = -(6 + i % 40);
            return f;
        },
        [](WmfBuilder& wmf, int i) { wmf.RecordBytes(TextOut, TextOutBytes(i)); });
}

QByteArray EveryKanjiWmf()
{
    const QByteArray kanji = EveryJisKanji();
    constexpr int kSizes = 66;
    constexpr int kPerText = 94; // a row of the table
    WmfBuilder wmf(0, 0, 4096, 4096, 96);
    for (int size = 0; size < kSizes; ++size) {
        wmf.RecordBytes(CreateFontIndirect,
                        FontBytes({.height = -(8 + size), .charset = kShiftJisCharset, .face = "MS Gothic"}))
            .Select(0);
        for (qsizetype at = 0, line = 0; at < kanji.size(); at += 2 * kPerText, ++line) {
            const QByteArray text = kanji.mid(at, 2 * kPerText);
            wmf.RecordBytes(TextOut, WmfBuilder::Word(static_cast<int>(text.size())) + text +
                                         WmfBuilder::Word(static_cast<int>(line * 50 % 4000)) + WmfBuilder::Word(0));
        }
        wmf.Record(DeleteObject, {0});
    }
    return wmf.Bytes();
}

const std::vector<WorstCase>& TextWorstCases()
{
    static const std::vector<WorstCase> cases = {
        {"DistinctFontsWmf", DistinctFontsWmf, true},
        {"DistinctFontsSpacedWmf", DistinctFontsSpacedWmf, true},
        {"DistinctUprightFontsWmf", DistinctUprightFontsWmf, true},
        {"DistinctSizedFontsWmf", DistinctSizedFontsWmf, true},
        {"EveryKanjiWmf", EveryKanjiWmf, true},
    };
    return cases;
}

} // namespace fendra::testing
