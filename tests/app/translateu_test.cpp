/*
 * Checks the translation table WORDS and the functions that read from it and choose a language.
 * The table tests read the flat table through Cell. They pin exact rows and count the marker cells
 * "it", "fr" and "es", which stand for a missing translation. They also require UTF-8 and matching
 * %N places. TR is tested through the global Language, which TranslateTest saves when it is built
 * and restores in TearDown. ChooseLanguage gets the system locale, an optional language file line
 * and the arguments as plain values, while SetLanguage reads sprache.txt from a temporary folder
 * that SetLanguageTest selects through DOZEVUZ_CONFIG_DIR.
 */
#include "app/translateu.h"

#include "apptestutil.h"
#include "common/testfiles.h"
#include "rtl/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace {

using apptest::TEnvGuard;
using dztest::TTempOrdner;

// WORDS stores one row per key with LanguageCount cells side by side, so key w in language l is
// entry w * LanguageCount + l; key 3 in language 1, for example, is entry 3 * LanguageCount + 1.
std::string_view Cell(TWord w, TLanguage l)
{
    return WORDS[static_cast<std::size_t>(w) * LanguageCount + l];
}

// These strings stand in a cell in place of a missing text; the TR tests below show that TR
// answers with the English cell for them.
bool IsMarker(std::string_view s) { return s == "it" || s == "fr" || s == "es"; }

// Checks only the lead-byte patterns: a byte below 0x80 stands alone, 110xxxxx, 1110xxxx and
// 11110xxx start sequences of two, three and four bytes, and each following byte must be 10xxxxxx.
// For "é" as 0xC3 0xA9, 0xC3 >> 5 is 6 so n is 1, 0xA9 >> 6 is 2, and i then moves on by two.
bool ValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n;
        if (c < 0x80)
            n = 0;
        else if ((c >> 5) == 6)
            n = 1;
        else if ((c >> 4) == 14)
            n = 2;
        else if ((c >> 3) == 30)
            n = 3;
        else
            return false;
        // The last continuation byte sits at i + n, so a sequence cut off by the end of the text
        // is rejected before the loop below reads past the end.
        if (i + n >= s.size() && n > 0)
            return false;
        for (std::size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2)
                return false;
        i += n + 1;
    }
    return true;
}

// Restores the current language after a test changed it.
class TranslateTest : public ::testing::Test {
protected:
    void TearDown() override { Language = FSaved; }
    // Initialised when the fixture is built, before the test body runs, so it holds the language
    // that was in force before the test changed it.
    TLanguage FSaved = Language;
};

// ---------------------------------------------------------------- the table

struct TFullRow {
    TWord Key;
    // One text per column, indexed by TLanguage from l_de to l_anderes, markers and empty texts
    // included.
    std::array<const char *, 5> Cells;
};

// Each row is compared cell by cell, so a row moved to another key or a changed marker fails here.
const TFullRow FullRows[] = {
    {wdatei, {"Datei", "File", "Fichier", "Archivo", "it"}},
    {wsabweichung, {"Standardab.", "S.-Deviation", "Déviation stand.", "Desviación est.", "it"}},
    {wfrkanalloeschen,
     {"Kanal %0 wirklich endgültig löschen?", "Really delete channel %0?", "Vraiment effacer le canal %0?",
      "¿Definitivamente borrar el canal %0?", "it"}},
    {wspeichernfrage,
     {"Möchten Sie Ihre Änderungen an der aktuellen Datei speichern?",
      "Do you wish to save your changes to the current document?",
      "Voulez-vous enregistrer vos modifications du fichier courant?",
      "¿Quisiera Ud. guardar sus cambios en el archivo presente?", "it"}},
    {wmaxmin, {"Aufgezeichnet wird...", "Average/Maximum", "fr", "es", "it"}},
    {wHochfrequenz, {"Hochfrequenz", "High frequency", "Haute fréquence", "es", "it"}},
    {wTonsignalSeitenText, {"", "", "fr", "es", "it"}},
    {w3d, {"3D", "3D", "3D", "3D", "3D"}},
    {whf2u, {"HF 2,000 µW/m²", "HF 2.000 µW/m²", "HF 2,000 µW/m²", "HF 2,000 µW/m²", "HF 2,000 µW/m²"}},
    {torvin,
     {"Torvin or Maxel (standalone)", "Torvin or Maxel (standalone)", "Torvin or Maxel (standalone)",
      "Torvin or Maxel (standalone)", "Torvin or Maxel (standalone)"}},
    {walsconfigvokspeichern,
     {"als config.vok speichern und schließen", "save directly as config.vok and close",
      "enregistrer comme config.vok et fermer", "memorizar en config.vok y cerrar", "it"}},
};

TEST(TranslateTable, RowsGivenInFullAreExact)
{
    for (const auto &row : FullRows)
        for (int l = l_de; l <= l_anderes; ++l)
            EXPECT_EQ(Cell(row.Key, TLanguage(l)), row.Cells[l]) << "key " << row.Key << ", column " << l;
}

// English texts that pin the rows to their keys at the start, the end and
// where the texts carry quotes, blanks or special characters.
TEST(TranslateTable, EnglishTextsSitOnTheirKeys)
{
    // The texts are copied letter for letter as stored, trailing blank and odd spellings included,
    // so they pin the table's contents rather than the wording.
    const std::pair<TWord, const char *> cases[] = {
        {wbearbeiten, "Edit"},
        {wRelativerAnstieg, "Relative increment  X[t+a]/X[t]"},
        {wTonsignal, "Audo signal"},
        {wnurbeiLog, "only at \"log\""},
        {wMinus, "Additionally in the LCD: \"-\" behind the figure"},
        {wt, "Additionally in the LCD: \"t\" behind the figure"},
        {wqon, "\"On\""},
        {wqlog, "\"Log\""},
        {wmitaufzeichnung, "Normal mode: Recording activated with “Log”"},
        {wmkhfanalysermessbereich, "Selected measurement range on the HF-Analyser "},
        {whp50, "M > 50 Hz; E > 50 Hz (calmest indication, but without rail"},
        {wProzentual, "red = >50%; yellow = <50%; green = <10% (UNSTEADY display, more information)"},
        {whf2000m, "HF 2000 mW/m²"},
        {wDezimaltrennzeichen, "decimal deparator"},
        {wBezeichnungeingeben, "Enter Name of new default setting"},
    };
    for (const auto &[key, text] : cases)
        EXPECT_EQ(Cell(key, l_en), text) << "key " << key;
}

TEST(TranslateTable, MarkersAndEmptyRowsAsStored)
{
    // the rows of the meter program's table (the program's own keys follow them)
    int it = 0, fr = 0, es = 0;
    // Only the rows up to wBezeichnungeingeben are counted; the counts are exact, so translating
    // or adding a marker in this range changes them.
    for (std::size_t w = 0; w <= wBezeichnungeingeben; ++w) {
        it += Cell(TWord(w), l_anderes) == "it";
        fr += Cell(TWord(w), l_fr) == "fr";
        es += Cell(TWord(w), l_es) == "es";
    }
    EXPECT_EQ(it, 293);
    EXPECT_EQ(fr, 9);
    EXPECT_EQ(es, 10);

    // These rows are empty in every column, German included.
    const TWord emptyRows[] = {wAnfangSeitenText,     wEinschaltenSeitenText, wAusschaltenSeitenText,
                               wModusSeitenText,      wZeitStellenSeitenText, wFertigSeitenText,
                               wzeitpunktloeschenfrage};
    for (TWord w : emptyRows)
        for (int l = l_de; l <= l_anderes; ++l)
            EXPECT_EQ(Cell(w, TLanguage(l)), "") << "key " << w << ", column " << l;
}

// Every row with an English text has a German text and, in French and
// Spanish, a translation or the marker of its own column; all texts are UTF-8.
TEST(TranslateTable, EveryRowTranslatedOrMarked)
{
    // Every key is checked for UTF-8, but rows with an empty English text skip the rest, as the
    // empty rows checked above have no text in any column.
    for (std::size_t w = 0; w < WordCount; ++w) {
        const auto key = TWord(w);
        for (int l = l_de; l <= l_anderes; ++l)
            EXPECT_TRUE(ValidUtf8(Cell(key, TLanguage(l)))) << "key " << w << ", column " << l;
        if (Cell(key, l_en).empty())
            continue;
        EXPECT_FALSE(Cell(key, l_de).empty()) << "key " << w;
        EXPECT_FALSE(IsMarker(Cell(key, l_de))) << "key " << w;
        EXPECT_FALSE(IsMarker(Cell(key, l_en))) << "key " << w;
        EXPECT_FALSE(Cell(key, l_fr).empty()) << "key " << w;
        // A marker may stand only in its own column: "fr" in the French cell passes, while "es" or
        // "it" there fails; the l_anderes column is not checked beyond UTF-8.
        EXPECT_TRUE(!IsMarker(Cell(key, l_fr)) || Cell(key, l_fr) == "fr") << "key " << w;
        EXPECT_FALSE(Cell(key, l_es).empty()) << "key " << w;
        EXPECT_TRUE(!IsMarker(Cell(key, l_es)) || Cell(key, l_es) == "es") << "key " << w;
    }
}

// The survey report goes to clients in their language: its rows have a text
// of their own in German, French and Spanish (no marker, so no English
// fallback on paper), and every language has the same placeholders %0, %1, ...
TEST(TranslateTable, ReportRowsWrittenInEveryLanguageWithTheirPlaceholders)
{
    // Collects the digit after each '%' and sorts them, so "%1 ... %0" gives "01"; the order
    // within a sentence may differ between languages, but a repeated %0 counts twice.
    const auto platzhalter = [](std::string_view t) {
        std::string p;
        for (std::size_t i = 0; i + 1 < t.size(); ++i)
            if (t[i] == '%' && t[i + 1] >= '0' && t[i + 1] <= '9')
                p += t[i + 1];
        std::sort(p.begin(), p.end());
        return p;
    };
    std::vector<TWord> zeilen;
    // The report keys lie in two ranges, each taken with both ends included.
    for (std::size_t w = wBerichtMenue; w <= wBerichtGpxVorschlag; ++w)
        zeilen.push_back(TWord(w));
    for (std::size_t w = wBerichtVorherNachher; w <= wBerichtVergleichKeineUeberlappung; ++w)
        zeilen.push_back(TWord(w));
    for (const TWord key : zeilen) {
        const std::size_t w = key;
        // English is the reference here, and the l_anderes column is not required to have its own
        // text.
        for (const TLanguage l : {l_de, l_fr, l_es}) {
            EXPECT_FALSE(Cell(key, l).empty()) << "key " << w << ", column " << l;
            EXPECT_FALSE(IsMarker(Cell(key, l))) << "key " << w << ", column " << l;
            EXPECT_EQ(platzhalter(Cell(key, l)), platzhalter(Cell(key, l_en))) << "key " << w << ", column " << l;
        }
    }
}

// The places a text is filled in ("%0", "%1", ...) are the same in every
// language as in English: a translation that lost one would drop the file
// name or the line from its message.
TEST(TranslateTable, EveryTranslationKeepsThePlacesOfTheEnglishText)
{
    // Works like platzhalter but keeps each "%N" pair as a view into the text; only a digit right
    // after '%' counts, so "50%" or "%s" add nothing.
    const auto stellen = [](std::string_view t) {
        std::vector<std::string_view> s;
        for (std::size_t i = 0; i + 1 < t.size(); ++i)
            if (t[i] == '%' && t[i + 1] >= '0' && t[i + 1] <= '9')
                s.push_back(t.substr(i, 2));
        std::sort(s.begin(), s.end());
        return s;
    };
    for (std::size_t w = 0; w < WordCount; ++w) {
        const auto key = TWord(w);
        const auto englisch = stellen(Cell(key, l_en));
        for (const TLanguage l : {l_de, l_fr, l_es})
            if (!IsMarker(Cell(key, l))) {
                EXPECT_EQ(stellen(Cell(key, l)), englisch) << "key " << w << ", column " << l << ": " << Cell(key, l);
            }
    }
}

// ------------------------------------------------------------------------ TR

TEST_F(TranslateTest, TextInCurrentLanguageWithEnglishFallback)
{
    struct TCase {
        TLanguage Lang;
        TWord Key;
        const char *Text;
    };
    // Markers give the English cell; whf2u shows that the English column can differ from all the
    // others in its decimal sign.
    const TCase cases[] = {
        {l_de, wdatei, "Datei"},
        {l_en, wdatei, "File"},
        {l_fr, wdatei, "Fichier"},
        {l_es, wdatei, "Archivo"},
        {l_anderes, wdatei, "File"},            // marker "it"
        {l_fr, wmaxmin, "Average/Maximum"},     // marker "fr"
        {l_es, wmaxmin, "Average/Maximum"},     // marker "es"
        {l_de, wmaxmin, "Aufgezeichnet wird..."},
        {l_es, wHochfrequenz, "High frequency"},
        {l_fr, wHochfrequenz, "Haute fréquence"},
        {l_anderes, w3d, "3D"},
        {l_anderes, wJa, "Sì"},
        {l_anderes, whf2u, "HF 2,000 µW/m²"},
        {l_en, whf2u, "HF 2.000 µW/m²"},
        {l_de, wfrkanalloeschen, "Kanal %0 wirklich endgültig löschen?"},
    };
    for (const auto &c : cases) {
        // TR reads the global Language; the fixture puts it back after the test.
        Language = c.Lang;
        EXPECT_EQ(TR(c.Key), c.Text) << "key " << c.Key << ", language " << int(c.Lang);
    }
}

TEST_F(TranslateTest, EmptyRowsAnswerEmptyInEveryLanguage)
{
    for (TWord w : {wTonsignalSeitenText, wAnfangSeitenText, wzeitpunktloeschenfrage})
        for (int l = l_de; l <= l_anderes; ++l) {
            Language = TLanguage(l);
            // An empty cell comes back empty, not replaced by English as a marker would be.
            EXPECT_EQ(TR(w), "") << "key " << w << ", language " << l;
        }
}

TEST_F(TranslateTest, KeyOrLanguageOutsideTheTableRaisesRangeError)
{
    // WordCount and LanguageCount are one past the last valid key and language; the language is
    // valid for the first call, so that throw comes from the key alone.
    Language = l_en;
    EXPECT_THROW(TR(TWord(WordCount)), rtl::ERangeError);
    Language = TLanguage(LanguageCount);
    EXPECT_THROW(TR(wdatei), rtl::ERangeError);
}

// ------------------------------------------------------------ ChooseLanguage

struct TChoice {
    const char *Name;
    std::string Full, Short;
    // Unset means there is no language file; a set value is the file's first line.
    std::optional<std::string> FileLine;
    // SL is an override only as the first argument, and the code after it decides.
    std::vector<std::string> Args;
    TLanguage Expected;
};

TEST(ChooseLanguage, SystemFileAndCommandLine)
{
    // The cases give this precedence: an SL argument first, then a file line, then the system
    // locale's short code, with English for anything unknown. In a file line, codes are found
    // anywhere and with their case kept, and "en" is looked for before "de", so "de en" gives
    // English.
    const TChoice cases[] = {
        {"system German", "de_DE", "de", std::nullopt, {}, l_de},
        {"system Swiss French", "fr_CH", "fr", std::nullopt, {}, l_fr},
        {"system Spanish", "es_ES", "es", std::nullopt, {}, l_es},
        {"system Italian gives English", "it_IT", "it", std::nullopt, {}, l_en},
        {"system answers nothing", "", "", std::nullopt, {}, l_en},
        {"file replaces the system", "de_DE", "de", "fr", {}, l_fr},
        {"en is tested before de", "fr_FR", "fr", "de en", {}, l_en},
        {"search is case-sensitive", "de_DE", "de", "FR", {}, l_en},
        {"empty file line gives English", "de_DE", "de", "", {}, l_en},
        {"code anywhere in the line", "de_DE", "de", "  xxfrxx ", {}, l_fr},
        {"SL overrides file and system", "de_DE", "de", "de", {"SL", "es"}, l_es},
        {"SL alone gives English", "de_DE", "de", "de", {"SL"}, l_en},
        {"SL only as first argument", "de_DE", "de", std::nullopt, {"x.txt", "SL", "fr"}, l_de},
        {"sl in lower case is no override", "de_DE", "de", std::nullopt, {"sl", "fr"}, l_de},
        {"other arguments leave the choice", "fr_FR", "fr", std::nullopt, {"e", "log.txt"}, l_fr},
    };
    for (const auto &c : cases) {
        // The optional becomes a pointer, where nullptr tells ChooseLanguage there is no language
        // file.
        const std::string *line = c.FileLine ? &*c.FileLine : nullptr;
        EXPECT_EQ(ChooseLanguage(c.Full, c.Short, line, c.Args), c.Expected) << c.Name;
    }
}

// -------------------------------------------------------------- SetLanguage

class SetLanguageTest : public TranslateTest {
protected:
    // Points the settings folder at the fixture's temporary folder, so SprachDatei and SetLanguage
    // use it; FEnv holds the setting for the fixture's lifetime.
    void SetUp() override { FEnv.Set("DOZEVUZ_CONFIG_DIR", FDir.Path().string()); }
    std::string FilePath() const { return FDir / "sprache.txt"; }
    dztest::TTempOrdner FDir;
    TEnvGuard FEnv;
};

TEST_F(SetLanguageTest, LanguageFilePathIsInSettingsFolder)
{
    EXPECT_EQ(SprachDatei(), FilePath());
}

TEST_F(SetLanguageTest, ReadsFirstLineOfLanguageFile)
{
    struct TCase {
        const char *Name;
        std::string Content;
        std::vector<std::string> Args;
        TLanguage Expected;
    };
    // SetLanguage always gets the German locale, so each answer other than l_de shows that the
    // file or SL decided.
    const TCase cases[] = {
        {"launcher's file", "fr\n", {}, l_fr},
        {"CR LF line end", "es\r\n", {}, l_es},
        {"no line end", "fr", {}, l_fr},
        {"only the first line counts", "es\nen\n", {}, l_es},
        {"empty file gives English", "", {}, l_en},
        {"de en gives English", "de en\n", {}, l_en},
        {"SL beats the file", "de\n", {"SL", "es"}, l_es},
        // Only the start of a huge line is read: "en" at its end is not seen.
        {"huge first line", "fr" + std::string(8 << 20, 'x') + "en\n", {}, l_fr},
    };
    for (const auto &c : cases) {
        // The same file is rewritten for each case, and Language is reset to German, so each
        // result comes from this case's call.
        dztest::WriteFile(FilePath(), c.Content);
        Language = l_de;
        SetLanguage("de_DE", "de", c.Args);
        EXPECT_EQ(Language, c.Expected) << c.Name;
    }
}

TEST_F(SetLanguageTest, WithoutFileTheSystemDecides)
{
    // The fresh temporary folder has no sprache.txt, so the locale alone decides.
    SetLanguage("fr_FR", "fr", {});
    EXPECT_EQ(Language, l_fr);
}

TEST_F(SetLanguageTest, FollowsLinkToLanguageFile)
{
    dztest::WriteFile(FDir / "real.txt", "es\n");
    // sprache.txt is a symbolic link, and the language is taken from the file it points to.
    std::filesystem::create_symlink(FDir / "real.txt", FilePath());
    SetLanguage("de_DE", "de", {});
    EXPECT_EQ(Language, l_es);
}

// A language file that is there but cannot be read must not stop the start:
// the system's language is taken instead.
TEST_F(SetLanguageTest, UnreadableFileFallsBackToSystem)
{
    struct TCase {
        const char *Name;
        std::function<bool()> Make; // false: cannot be made here
    };
    const std::string path = FilePath();
    // Each case puts something at sprache.txt that cannot be read as a text line, and each must
    // end with the fr_FR locale's language.
    const TCase cases[] = {
        {"a folder", [&] { return std::filesystem::create_directory(path); }},
        {"binary content", [&] { dztest::WriteFile(path, std::string("fr\0\x01\x02", 5) + "\n"); return true; }},
        {"no read permission",
         [&] {
             dztest::WriteFile(path, "fr\n");
             ::chmod(path.c_str(), 0);
             return dztest::FilePermissionsApply(); // the superuser reads it anyway
         }},
        {"read error",
         [&] {
             // Reading this file's first bytes fails with an I/O error.
             if (!std::filesystem::exists("/proc/self/mem"))
                 return false;
             std::filesystem::create_symlink("/proc/self/mem", path);
             return true;
         }},
        {"dangling link", [&] { std::filesystem::create_symlink(FDir / "gone.txt", path); return true; }},
    };
    std::string nichtGelaufen;
    for (const auto &c : cases) {
        std::error_code ec;
        // Clears what the previous case left there; the error_code overload does not throw when
        // nothing is there.
        std::filesystem::remove_all(path, ec);
        // Cases that cannot be set up are collected by name while the other cases still run.
        if (!c.Make()) {
            nichtGelaufen += std::string(" \"") + c.Name + "\"";
            continue;
        }
        // The language is set to English first, so a call that left Language unchanged would fail
        // the check.
        Language = l_en;
        EXPECT_NO_THROW(SetLanguage("fr_FR", "fr", {})) << c.Name;
        EXPECT_EQ(Language, l_fr) << c.Name;
    }
    // The skip comes after the loop, so failures from the cases that ran still count and the cases
    // that did not run are named.
    if (!nichtGelaufen.empty())
        GTEST_SKIP() << "cannot be set up here:" << nichtGelaufen;
}

} // namespace
