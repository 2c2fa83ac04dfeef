#pragma once
// The texts a translation must give, shared by the tests of the compiled-in tables and, on Linux, of
// Qt's translator over the same .ts files, so that both builds are held to the same answers.

#include <array>

namespace fendra::translation_cases {

struct TextCase {
    const char* name;
    const char* language; // "" for the program's own texts
    const char* context;
    const char* source;
    const char* shown;
};

// What sample_translations/fendra_xx.ts and fendra_yy.ts hold, as lrelease reads them.
inline constexpr std::array kSampleCases = {
    TextCase{"Plain", "xx", "First", "設定", "Réglage"},
    TextCase{"ContextCounts", "xx", "Second", "設定", "Other context"},
    TextCase{"LinesKeepTheirBreak", "xx", "First", "二行\nの文", "Two lines\nof text"},
    TextCase{"EscapesUndone", "xx", "First", "\"引用\" & '記号' <a>", "\"quoted\" & 'marks' <a> &lt;"},
    TextCase{"SemicolonsBracketsBackslashes", "xx", "First", "区切り;[括弧]\\n",
             "semi;colon [brackets] back\\slash\\n ${NAME} %1"},
    TextCase{"CharacterReference", "xx", "First", "タブ", "a\ttab"},
    TextCase{"UnfinishedWithTextIsKept", "xx", "First", "途中", "Half done"},
    TextCase{"UnfinishedEmptyShowsTheSource", "xx", "First", "未訳", "未訳"},
    TextCase{"UnfinishedClosedShowsTheSource", "xx", "First", "空", "空"},
    TextCase{"VanishedIsLeftOut", "xx", "First", "消えた", "消えた"},
    TextCase{"ObsoleteIsLeftOut", "xx", "First", "古い", "古い"},
    TextCase{"DisambiguatedIsFoundWithoutItsComment", "xx", "First", "注釈", "Commented"},
    TextCase{"TheTextWithoutACommentFirst", "xx", "Second", "注釈", "Without comment"},
    TextCase{"OldSourceIsNotASource", "xx", "Second", "旧設定", "旧設定"},
    TextCase{"UnknownContext", "xx", "Third", "設定", "設定"},
    TextCase{"LanguageWithoutTexts", "yy", "First", "設定", "設定"},
    TextCase{"OwnTexts", "", "First", "設定", "設定"},
};

// What the program's own translations, translations/fendra_<language>.ts, give.
inline constexpr std::array kProgramCases = {
    TextCase{"OwnTextsStay", "", "Fendra_P", "ｷｬﾝｾﾙ", "ｷｬﾝｾﾙ"},
    TextCase{"EnglishCancel", "en", "Fendra_P", "ｷｬﾝｾﾙ", "Cancel"},
    TextCase{"GermanCancel", "de", "Fendra_P", "ｷｬﾝｾﾙ", "Abbrechen"},
    TextCase{"GermanApply", "de", "Fendra_P", "設定", "OK"},
    TextCase{"GermanLabel", "de", "Fendra_P", "ﾌｧｲﾙﾊﾟｽ ：", "Dateipfad:"},
    TextCase{"EnglishMessage", "en", "Fendra_S", "１度、設定画面を開いて下さい！", "Please open the settings once first!"},
    TextCase{"GermanTwoLines", "de", "Fendra_P", "このﾌｧｲﾙは画像として読み込めません。\n別の画像ﾌｧｲﾙを選んで下さい。",
             "Diese Datei lässt sich nicht als Bild lesen.\nBitte wählen Sie eine andere Bilddatei."},
    TextCase{"ContextCounts", "en", "Fendra_S", "ｷｬﾝｾﾙ", "ｷｬﾝｾﾙ"},
    TextCase{"UnknownTextStays", "en", "Fendra_P", "未知", "未知"},
    TextCase{"UnshippedLanguageShowsOwnTexts", "fr", "Fendra_P", "ｷｬﾝｾﾙ", "ｷｬﾝｾﾙ"},
};

} // namespace fendra::translation_cases
