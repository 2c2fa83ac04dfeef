// The program in the session's language: the usage, the saver's request to open the settings, and the
// single-instance rule between programs started in different languages.

#include <string>
#include <vector>

#include "e2e_harness.h"

namespace fendra::e2e {
namespace {

struct LanguageCase {
    const char* name;
    const char* lang;       // LANG of the program's session
    const char* otherLang;  // LANG of a second start beside it
    const char* usageStart; // how --help begins
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class Language : public E2eTest, public ::testing::WithParamInterface<LanguageCase> {
protected:
    // The program copy, started with LANG set as a session in that language sets it.
    Process StartIn(const char* lang, const std::vector<std::string>& args)
    {
        std::vector<std::string> words = {std::string("LANG=") + lang, ProgramFile().string()};
        words.insert(words.end(), args.begin(), args.end());
        return Start("env", words, ProgramDir());
    }
};

TEST_P(Language, TheUsageIsInTheSessionsLanguage)
{
    auto fendra = StartIn(GetParam().lang, {"--help"});
    ASSERT_EQ(fendra.Wait(10s), 0) << "ended with status 0";
    EXPECT_EQ(fendra.Stdout().rfind(GetParam().usageStart, 0), 0u) << "printed: " << fendra.Stdout();
}

TEST_P(Language, TheSaverWithoutPicturesAsksForTheSettingsAndSaysSoInEnglishOnStandardError)
{
    auto saver = StartIn(GetParam().lang, {"/s"});
    ASSERT_NE(WaitForShownWindow("Fendra"), 0u) << "a message box asks for the settings";
    Key("Return");
    ASSERT_EQ(saver.Wait(10s), 0) << "the saver ends once the message is answered";
    const std::string said = saver.Stderr();
    EXPECT_EQ(said,
              "fendra: the saver has no pictures yet: open the settings with \"fendra /c\" and press the apply "
              "button once.\n")
        << "one line, in English whatever the session's language, naming the command";
}

TEST_P(Language, ASettingsDialogStopsAStartInAnotherLanguage)
{
    auto dialog = StartIn(GetParam().lang, {"/c"});
    ASSERT_NE(WaitForShownWindow("Fendraの設定"), 0u) << "the dialog opened, its title the program's own";
    // Without pictures, a saver that did not see the dialog would ask for the settings and wait.
    auto saver = StartIn(GetParam().otherLang, {"/s"});
    EXPECT_EQ(saver.Wait(10s), 0) << "a saver started in " << GetParam().otherLang << " ends at once";
    EXPECT_EQ(saver.Stderr(), "") << "silently, without asking for the settings";
    EXPECT_TRUE(dialog.Running()) << "the dialog stays open; it said: " << dialog.Stderr();
}

TEST_P(Language, AWaitingSaverStopsADialogInAnotherLanguage)
{
    // The saver without pictures keeps its hidden window "Fendra_Main" while its message waits.
    auto saver = StartIn(GetParam().lang, {"/s"});
    ASSERT_NE(WaitForShownWindow("Fendra"), 0u) << "the saver's message is up";
    auto dialog = StartIn(GetParam().otherLang, {"/c"});
    EXPECT_EQ(dialog.Wait(10s), 0) << "a dialog started in " << GetParam().otherLang << " ends at once";
    EXPECT_TRUE(WindowsTitled("Fendraの設定").empty()) << "no dialog opened";
    Key("Return");
    EXPECT_EQ(saver.Wait(10s), 0) << "the saver ends once the message is answered";
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, Language,
    ::testing::Values(LanguageCase{"English", "en_US.UTF-8", "ja_JP.UTF-8", "Usage: fendra [COMMAND]\n"},
                      LanguageCase{"Japanese", "ja_JP.UTF-8", "en_US.UTF-8", "Usage: fendra [COMMAND]\n"},
                      LanguageCase{"CLocale", "C", "de_DE.UTF-8", "Usage: fendra [COMMAND]\n"},
                      LanguageCase{"German", "de_DE.UTF-8", "C", "Aufruf: fendra [BEFEHL]\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra::e2e
