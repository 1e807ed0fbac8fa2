// dozevuz-tool end to end: the built executable runs on small logs in a
// temporary folder (with its own settings folder), and its output, exit code
// and files are compared.
#include "common/testfiles.h"
#include "common/toolrun.h"
#include "common/xlsxlesen.h"
#include "app/translateu.h"
#include "configurator/quarodateu.h"
#include "gps/kmlexport.h"
#include "logdata/einheiten.h"
#include "logdata/kanalu.h"
#include "logdata/logdocument.h"
#include "logdata/voklogreader.h"
#include "multipoint/mpdatasetu.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

using dztest::TLauf;

// getline splits at '\n' only, so a CR before it stays at the end of each line; the resave test
// relies on that to check CRLF. A final line break adds no empty element.
std::vector<std::string> Zeilen(const std::string &s)
{
    std::vector<std::string> z;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);)
        z.push_back(l);
    return z;
}

// ---- a small JSON checker: true when the whole text is one valid JSON value ----

class TJson {
public:
    // Recursive descent over one string: P is the read position, and each helper moves P past what
    // it accepted or returns false at the first error. S is a reference, so the string must
    // outlive the checker.
    explicit TJson(const std::string &s) : S(s) {}
    // Whitespace is allowed around the single value; any text left after it makes the result
    // false.
    bool Gueltig()
    {
        Leer();
        if (!Wert())
            return false;
        Leer();
        return P == S.size();
    }

private:
    const std::string &S;
    std::size_t P = 0;
    // Skips only the four whitespace characters of JSON.
    void Leer()
    {
        while (P < S.size() && (S[P] == ' ' || S[P] == '\n' || S[P] == '\r' || S[P] == '\t'))
            ++P;
    }
    // compare with a count past the end compares only what is left, so a cut-off "tru" simply
    // fails.
    bool Wort(const char *w)
    {
        const std::string t(w);
        if (S.compare(P, t.size(), t) != 0)
            return false;
        P += t.size();
        return true;
    }
    bool Text()
    {
        if (S[P] != '"')
            return false;
        for (++P; P < S.size(); ++P) {
            const auto c = static_cast<unsigned char>(S[P]);
            if (c == '"') {
                ++P;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c == '\\') {
                if (++P >= S.size())
                    return false;
                const char e = S[P];
                if (e == 'u') {
                    for (int i = 0; i < 4; ++i)
                        if (++P >= S.size() || !std::isxdigit(static_cast<unsigned char>(S[P])))
                            return false;
                } else if (std::string("\"\\/bfnrt").find(e) == std::string::npos) {
                    return false;
                }
            }
        }
        return false;
    }
    // Follows JSON's number grammar: an optional minus, then a lone 0 or a digit run, an optional
    // fraction with at least one digit, and an optional exponent with at least one digit. "01"
    // stops after the 0, so the leftover '1' makes the caller fail.
    bool Zahl()
    {
        const std::size_t a = P;
        if (S[P] == '-')
            ++P;
        const auto ziffern = [&] {
            const std::size_t b = P;
            while (P < S.size() && std::isdigit(static_cast<unsigned char>(S[P])))
                ++P;
            return P > b;
        };
        if (P < S.size() && S[P] == '0')
            ++P;
        else if (!ziffern())
            return false;
        if (P < S.size() && S[P] == '.') {
            ++P;
            if (!ziffern())
                return false;
        }
        if (P < S.size() && (S[P] == 'e' || S[P] == 'E')) {
            ++P;
            if (P < S.size() && (S[P] == '+' || S[P] == '-'))
                ++P;
            if (!ziffern())
                return false;
        }
        return P > a;
    }
    // Dispatches on the first character. An empty {} or [] is taken first; otherwise the loop
    // reads an optional key and ':', then a value, then ',' or the closing bracket. A trailing
    // comma as in [1,] fails, because the value after ',' starts with ']' and Zahl refuses it.
    bool Wert()
    {
        if (P >= S.size())
            return false;
        const char c = S[P];
        if (c == '{' || c == '[') {
            const char ende = c == '{' ? '}' : ']';
            ++P;
            Leer();
            if (P < S.size() && S[P] == ende) {
                ++P;
                return true;
            }
            while (true) {
                Leer();
                if (c == '{') {
                    if (P >= S.size() || !Text())
                        return false;
                    Leer();
                    // The character is consumed even when it is not ':', which does no harm since
                    // the parse ends with false.
                    if (P >= S.size() || S[P++] != ':')
                        return false;
                    Leer();
                }
                if (!Wert())
                    return false;
                Leer();
                if (P >= S.size())
                    return false;
                if (S[P] == ',') {
                    ++P;
                    continue;
                }
                if (S[P] == ende) {
                    ++P;
                    return true;
                }
                return false;
            }
        }
        if (c == '"')
            return Text();
        if (c == 't')
            return Wort("true");
        if (c == 'f')
            return Wort("false");
        if (c == 'n')
            return Wort("null");
        // Any other first character goes to Zahl, which refuses it unless it starts a number.
        return Zahl();
    }
};

// The temporary checker lives until the end of the full expression, so its reference to s stays
// valid.
bool GueltigesJson(const std::string &s) { return TJson(s).Gueltig(); }

// An example file of the project.
std::string Beispiel(const std::string &Name) { return (fs::path(DZ_EXAMPLES) / Name).string(); }

// a is taken by value, so Verbunden(f.Args, {...}) leaves the table's arguments untouched for the
// next call.
std::vector<std::string> Verbunden(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The numbers of a blank-separated list.
std::vector<double> Zahlen(const std::string &s)
{
    // std::stod throws on a word that is no number, which fails the test with an exception instead
    // of a wrong value.
    std::vector<double> z;
    std::istringstream in(s);
    for (std::string w; in >> w;)
        z.push_back(std::stod(w));
    return z;
}

// ---- the fixture ------------------------------------------------------------------

class ToolTest : public ::testing::Test {
protected:
    // Dir is initialised from Tmp, so Tmp must stay declared before Dir; members are built in
    // declaration order.
    dztest::TTempOrdner Tmp;
    const fs::path Dir = Tmp.Path();
    // Environment of the tool: a value, or nullopt to remove the variable.
    std::map<std::string, std::optional<std::string>> Env;

    // Each run gets a settings folder and HOME inside the temporary folder, the C locale, and
    // neither LC_MESSAGES nor LANG, so results do not depend on the machine's locale or stored
    // settings. Tests that need another setup overwrite entries of Env after this.
    void SetUp() override
    {
        Env = {{"DOZEVUZ_CONFIG_DIR", (Dir / "cfg").string()},
               {"HOME", Dir.string()},
               {"LC_ALL", "C"},
               {"LC_MESSAGES", std::nullopt},
               {"LANG", std::nullopt}};
    }

    // Parent folders are created first, so names like "cfg/sprache.txt" or "camp/b.txt" work; an
    // existing file is overwritten.
    fs::path Datei(const std::string &Name, const std::string &Inhalt)
    {
        const fs::path p = Dir / Name;
        fs::create_directories(p.parent_path());
        dztest::WriteFile(p, Inhalt);
        return p;
    }

    // Runs the tool in Dir; StdoutPfad replaces the captured standard output.
    TLauf Run(const std::vector<std::string> &Args, const std::string &StdoutPfad = {})
    {
        // DZ_TOOL_EXE is the built tool and Dir its working folder, so relative names in Args
        // refer to files made with Datei.
        return dztest::StarteProgramm(DZ_TOOL_EXE, Dir, Args, Env, StdoutPfad);
    }

    // Python's json module over a JSON Lines file: Skript gets the file's
    // name as sys.argv[1]. Exit code 127: there is no python3.
    TLauf Python(const std::string &Skript, const std::string &Datei)
    {
        // env looks python3 up; if it is missing, the 127 it returns makes callers skip instead of
        // fail.
        return dztest::StarteProgramm("/usr/bin/env", Dir, {"python3", "-c", Skript, Datei}, Env);
    }

    // Files in Dir (recursively) other than the captured output.
    std::vector<std::string> Dateien()
    {
        // Folders are listed as well as files, and the list is sorted, so two listings taken
        // before and after a run are equal exactly when the run created or removed nothing.
        std::vector<std::string> n;
        for (const auto &e : fs::recursive_directory_iterator(Dir))
            n.push_back(fs::relative(e.path(), Dir).string());
        std::sort(n.begin(), n.end());
        return n;
    }
};

// A log with the meter's features: the channel "3D", an error row, comments
// in plain and hex form, an audio link, an edge criterion, a visible range
// and a title.
const char *const MusterLog = "EEbr Date;\"X\";\"Y\";\"3D\";User\r\n"
                              "01.02.2024 10:00:00,500;1,235;150,0;2,500;\r\n"
                              "01.02.2024 10:00:00,600;2,000;151,0;2,500;c48690A5468657265\r\n"
                              "01.02.2024 10:00:00,700;3,000;152,0;2,500;E1\r\n"
                              "01.02.2024 10:00:00,800;4,000;153,0;2,500;Arec.wav\r\n"
                              "01.02.2024 10:00:00,900;5,000;154,0;2,500;hello world\r\n"
                              "#C0 X,X,3,2.5\r\n"
                              "#R1 3\r\n"
                              "#Tmy title\r\n";

// The edge example: X rises through 5 twice (4->6 and 3->6) with one peak, 7;
// Y is 1, 2, 3, 4, 9. One row per second.
const char *const KantenLog = "EEp Date;\"X\";\"Y\";User\r\n"
                              "01.02.2024 10:00:00,0;4,000;1,000;\r\n"
                              "01.02.2024 10:00:01,0;6,000;2,000;\r\n"
                              "01.02.2024 10:00:02,0;7,000;3,000;\r\n"
                              "01.02.2024 10:00:03,0;3,000;4,000;\r\n"
                              "01.02.2024 10:00:04,0;6,000;9,000;\r\n"
                              "#C0 X,X,3,5\r\n"
                              "#R1 3\r\n";

// ---- info ----------------------------------------------------------------------

TEST_F(ToolTest, InfoDescribesTheLog)
{
    // rec.wav is created next to the log, as the row with "Arec.wav" names it.
    Datei("rec.wav", "RIFF");
    Datei("a.txt", MusterLog);
    const TLauf r = Run({"info", "a.txt"});
    EXPECT_EQ(r.Rc, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    // Each channel line gives index, raw name, shown name, unit letter and unit: "3D" is shown as
    // "Total" in mG. The range 1:3 comes from "#R1 3", the title from "#T". The two comments are
    // the hex one and "hello world", and the error row is the one ending in "E1".
    EXPECT_EQ(r.Out, "file: a.txt\n"
                     "channels: 3\n"
                     "channel: 0\tX\tX\tE\tV/m\n"
                     "channel: 1\tY\tY\tE\tV/m\n"
                     "channel: 2\t3D\tTotal\tb\tmG\n"
                     "rows: 5\n"
                     "first: 2024-02-01T10:00:00.500\n"
                     "last: 2024-02-01T10:00:00.900\n"
                     "mode: rms\n"
                     "range: 1:3\n"
                     "title: my title\n"
                     "comments: 2\n"
                     "audio_links: 1\n"
                     "error_rows: 1\n");

    // The JSON form is checked for validity and for a few exact fragments, so only key order
    // within these fragments is pinned.
    const TLauf j = Run({"info", "a.txt", "--json"});
    EXPECT_EQ(j.Rc, 0);
    EXPECT_TRUE(GueltigesJson(j.Out)) << j.Out;
    EXPECT_NE(j.Out.find("\"raw_name\":\"3D\",\"name\":\"Total\""), std::string::npos) << j.Out;
    EXPECT_NE(j.Out.find("\"range\":{\"first\":1,\"last\":3}"), std::string::npos) << j.Out;
}

TEST_F(ToolTest, NamesWithAwkwardCharactersStayReadable)
{
    // A quote, a tab and a Latin-1 byte in channel names; a title with a
    // backslash.
    Datei("w.txt", "EE Date;\"say \"\"hi\"\"\";\"a\tb\xE4\";User\r\n"
                   "01.02.2024 10:00:00,0;1,0;2,0;\r\n"
                   "#Tc:\\logs\r\n");
    const TLauf r = Run({"info", "w.txt"});
    ASSERT_EQ(r.Rc, 0) << r.Err;
    // The doubled quotes of the header field read as single quotes and appear unescaped in the
    // text output.
    EXPECT_NE(r.Out.find("channel: 0\tsay \"hi\"\tsay \"hi\"\tE\tV/m\n"), std::string::npos) << r.Out;
    // A tab inside a name is shown as \t so it cannot be taken for the field separator, while the
    // Latin-1 byte E4 is passed through unchanged.
    EXPECT_NE(r.Out.find("channel: 1\ta\\tb\xE4\ta\\tb\xE4\tE\tV/m\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("title: c:\\\\logs\n"), std::string::npos) << r.Out;

    const TLauf j = Run({"info", "w.txt", "--json"});
    ASSERT_EQ(j.Rc, 0);
    EXPECT_TRUE(GueltigesJson(j.Out)) << j.Out;
    EXPECT_NE(j.Out.find("\"raw_name\":\"say \\\"hi\\\"\""), std::string::npos) << j.Out;
    EXPECT_NE(j.Out.find("\"raw_name\":\"a\\tb\\uFFFD\""), std::string::npos) << j.Out;
    // stats must also produce valid JSON with these names.
    const TLauf s = Run({"stats", "w.txt", "--json"});
    ASSERT_EQ(s.Rc, 0);
    EXPECT_TRUE(GueltigesJson(s.Out)) << s.Out;
}

// ---- language ----------------------------------------------------------------------

std::string SummeIn(TLanguage l)
{
    // Swaps the global Language, reads the word for "Summe" and restores it, so the expected
    // channel name of each language comes from the program's own table. Tests in this process
    // share the global, so it must be put back.
    const TLanguage alt = Language;
    Language = l;
    const std::string t = TR(wSumme);
    Language = alt;
    return t;
}

TEST_F(ToolTest, LanguageIsChosenAsTheProgramChoosesIt)
{
    Datei("a.txt", MusterLog);
    struct Fall {
        const char *Wie;
        std::map<std::string, std::optional<std::string>> Env;
        const char *Sprachdatei; // nullptr: none
        std::vector<std::string> Vorne;
        TLanguage Erwartet;
    } faelle[] = {
        {"LC_ALL", {{"LC_ALL", "de_DE.UTF-8"}}, nullptr, {}, l_de},
        {"LC_MESSAGES when LC_ALL is unset", {{"LC_ALL", std::nullopt}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}},
         nullptr, {}, l_fr},
        {"LANG last", {{"LC_ALL", std::nullopt}, {"LANG", "es_ES.UTF-8"}}, nullptr, {}, l_es},
        {"LC_ALL before LANG", {{"LC_ALL", "fr_CH"}, {"LANG", "de_DE"}}, nullptr, {}, l_fr},
        {"unknown language", {{"LC_ALL", "it_IT"}}, nullptr, {}, l_en},
        {"the language file wins over the system", {{"LC_ALL", "en_US"}}, "de\n", {}, l_de},
        {"\"en\" is tested first in the file", {{"LC_ALL", "fr_FR"}}, "de en\n", {}, l_en},
        {"SL wins over the file", {{"LC_ALL", "de_DE"}}, "de\n", {"SL", "es"}, l_es},
        {"SL with an empty code", {{"LC_ALL", "de_DE"}}, "de\n", {"SL", ""}, l_en},
    };
    for (const Fall &f : faelle) {
        // SetUp restores the default Env before the case's variables are added. The files in Dir
        // remain, which is why the cases with a language file come last.
        TearDown();
        SetUp();
        Datei("a.txt", MusterLog);
        // Assigning overrides or adds a variable; nullopt removes it from the tool's environment.
        for (const auto &[k, v] : f.Env)
            Env[k] = v;
        if (f.Sprachdatei)
            Datei("cfg/sprache.txt", f.Sprachdatei);
        std::vector<std::string> args = f.Vorne;
        // The language choice goes before the command.
        args.insert(args.end(), {"info", "a.txt"});
        const TLauf r = Run(args);
        EXPECT_EQ(r.Rc, 0) << f.Wie << ": " << r.Err;
        // Channel 2 is "3D", whose shown name is the translated word, so finding it proves which
        // language was chosen.
        EXPECT_NE(r.Out.find("channel: 2\t3D\t" + SummeIn(f.Erwartet) + "\tb\tmG\n"), std::string::npos)
            << f.Wie << "\n" << r.Out;
        // Numbers keep their decimal point in every language.
        const TLauf s = Run({"stats", "a.txt", "--all"});
        // With --all, X's minimum is 1.235 and must keep '.' even where the language writes a
        // decimal comma.
        EXPECT_NE(s.Out.find("\nmin: 1.235\n"), std::string::npos) << f.Wie << "\n" << s.Out;
    }
    // "SL" alone: there is no command after the code.
    EXPECT_EQ(Run({"SL"}).Rc, 2);
}

// ---- stats ---------------------------------------------------------------------

std::map<std::string, std::string> Werte(const std::string &block)
{
    // Each "key: value" line becomes an entry; lines without ": " are ignored. The value keeps its
    // tabs, as in "E\tV/m", and a repeated key keeps its last value.
    std::map<std::string, std::string> m;
    for (const std::string &z : Zeilen(block)) {
        const auto p = z.find(": ");
        if (p != std::string::npos)
            m[z.substr(0, p)] = z.substr(p + 2);
    }
    return m;
}

// The blocks of a text stats output: [0] the head, then one per channel.
std::vector<std::map<std::string, std::string>> Bloecke(const std::string &out)
{
    // Splits at each blank line. For "rows: 5\n\nname: X\n" this gives two maps, {rows: 5} and
    // {name: X}. An empty output gives one empty map.
    std::vector<std::map<std::string, std::string>> b;
    std::size_t a = 0;
    while (true) {
        const std::size_t e = out.find("\n\n", a);
        // e + 1 - a keeps the line break that ends the block's last line, and npos takes the rest
        // of the text for the last block.
        b.push_back(Werte(out.substr(a, e == std::string::npos ? std::string::npos : e + 1 - a)));
        if (e == std::string::npos)
            break;
        a = e + 2;
    }
    return b;
}

TEST_F(ToolTest, StatsOfTheWholeLog)
{
    Datei("k.txt", KantenLog);
    const TLauf r = Run({"stats", "k.txt", "--all"});
    ASSERT_EQ(r.Rc, 0) << r.Err;
    const auto b = Bloecke(r.Out);
    ASSERT_EQ(b.size(), 3u) << r.Out;
    // With --all the range is all five rows, 0 to 4, instead of the stored 1:3.
    EXPECT_EQ(b[0].at("rows"), "5");
    EXPECT_EQ(b[0].at("range"), "0:4");

    // X: 4 6 7 3 6, crossing 5 upward twice, one peak (7).
    const auto &x = b[1];
    EXPECT_EQ(x.at("name"), "X");
    EXPECT_EQ(x.at("unit"), "E\tV/m");
    EXPECT_EQ(x.at("count"), "5");
    EXPECT_EQ(x.at("min"), "3");
    EXPECT_EQ(x.at("max"), "7");
    // (4 + 6 + 7 + 3 + 6) / 5 = 26 / 5 = 5.2.
    EXPECT_NEAR(std::stod(x.at("mean")), 5.2, 1e-12);
    EXPECT_EQ(x.at("p95"), "7");
    EXPECT_EQ(x.at("peak_mean"), "7");
    EXPECT_EQ(x.at("criterion"), "fs_schwelle");
    // The threshold 5 comes from the log's own criterion line "#C0 X,X,3,5".
    EXPECT_EQ(x.at("threshold"), "5");
    // Two edges in 4 seconds.
    EXPECT_NEAR(std::stod(x.at("edges_per_hour")), 1800, 1e-3); // the time stamps are days: a little rounding
    // A population deviation: the deviations -1.2, 0.8, 1.8, -2.2, 0.8 square to 10.8 in sum, and
    // 10.8 / 5 = 2.16.
    EXPECT_NEAR(std::stod(x.at("sd")), std::sqrt(2.16), 1e-12);

    // Y has no criterion in the log: it gets mean + standard deviation.
    const auto &y = b[2];
    // (1 + 2 + 3 + 4 + 9) / 5 = 19 / 5 = 3.8.
    EXPECT_NEAR(std::stod(y.at("mean")), 3.8, 1e-12);
    const double sd = std::sqrt((2.8 * 2.8 + 1.8 * 1.8 + 0.8 * 0.8 + 0.2 * 0.2 + 5.2 * 5.2) / 5);
    EXPECT_NEAR(std::stod(y.at("sd")), sd, 1e-12);
    EXPECT_EQ(y.at("criterion"), "fs_schwelle");
    EXPECT_NEAR(std::stod(y.at("threshold")), 3.8 + sd, 1e-12);
    EXPECT_EQ(y.at("p95"), "9");
    // Without --columns the key is absent, not empty.
    EXPECT_EQ(y.find("edge_columns"), y.end()); // no columns asked for
}

TEST_F(ToolTest, StatsRanges)
{
    Datei("k.txt", KantenLog);
    struct Fall {
        std::vector<std::string> Args;
        const char *Bereich;
        const char *AnzahlX;
        const char *MinX;
    } faelle[] = {
        {{}, "1:3", "3", "3"}, // the visible range stored in the log (#R1 3)
        {{"--all"}, "0:4", "5", "3"},
        {{"--range", "0:1"}, "0:1", "2", "4"},
        {{"--range=4:4"}, "4:4", "1", "6"},
    };
    for (const Fall &f : faelle) {
        std::vector<std::string> args{"stats", "k.txt"};
        args.insert(args.end(), f.Args.begin(), f.Args.end());
        const TLauf r = Run(args);
        ASSERT_EQ(r.Rc, 0) << r.Err;
        const auto b = Bloecke(r.Out);
        ASSERT_EQ(b.size(), 3u);
        EXPECT_EQ(b[0].at("range"), f.Bereich);
        EXPECT_EQ(b[1].at("count"), f.AnzahlX) << f.Bereich;
        EXPECT_EQ(b[1].at("min"), f.MinX) << f.Bereich;
    }
}

TEST_F(ToolTest, StatsEdgeColumnsAndJson)
{
    Datei("k.txt", KantenLog);
    // Four columns over rows 0..4: the edges at rows 1 and 4 mark columns
    // [3 * 1 / 4] = 1 and [3 * 4 / 4] = 3.
    const TLauf r = Run({"stats", "k.txt", "--all", "--columns", "4"});
    ASSERT_EQ(r.Rc, 0) << r.Err;
    const auto b = Bloecke(r.Out);
    EXPECT_EQ(b[0].at("columns"), "4");
    EXPECT_EQ(b[1].at("edge_columns"), "1 3");
    // More columns than steps are cut to the range's length, as in the viewer.
    EXPECT_EQ(Bloecke(Run({"stats", "k.txt", "--all", "--columns", "900"}).Out)[0].at("columns"), "4");

    const TLauf j = Run({"stats", "k.txt", "--all", "--columns", "4", "--json"});
    ASSERT_EQ(j.Rc, 0);
    EXPECT_TRUE(GueltigesJson(j.Out)) << j.Out;
    // X spans 3..7: 10 bins; bin = trunc((v - 3) / 4 * 10), the top value in
    // the last bin.
    EXPECT_NE(j.Out.find("\"histogram\":[1,0,1,0,0,0,0,2,0,1]"), std::string::npos) << j.Out;
    EXPECT_NE(j.Out.find("\"edge_columns\":[1,3]"), std::string::npos) << j.Out;
    // With --json the criterion is an object with its kind and threshold.
    EXPECT_NE(j.Out.find("\"criterion\":{\"kind\":\"fs_schwelle\",\"threshold\":5}"), std::string::npos) << j.Out;
}

TEST_F(ToolTest, StatsOfAChannelWithoutValidSamples)
{
    // Every row is an error row: no figures, no criterion, no peak.
    Datei("e.txt", "Er Date;\"X\";User\r\n"
                   "01.02.2024 10:00:00,0;1,0;E1\r\n"
                   "01.02.2024 10:00:01,0;2,0;E2\r\n");
    const TLauf r = Run({"stats", "e.txt"});
    ASSERT_EQ(r.Rc, 0) << r.Err;
    const auto x = Bloecke(r.Out).at(1);
    // The E1 and E2 rows count as error rows, so no valid sample is left.
    EXPECT_EQ(x.at("count"), "0");
    EXPECT_EQ(x.at("peak_mean"), "none");
    EXPECT_EQ(x.at("criterion"), "none");
    EXPECT_EQ(x.at("threshold"), "none");
    const TLauf j = Run({"stats", "e.txt", "--json"});
    ASSERT_EQ(j.Rc, 0);
    EXPECT_TRUE(GueltigesJson(j.Out)) << j.Out;
    // In JSON the missing figures are null and the histogram is an empty array.
    EXPECT_NE(j.Out.find("\"peak_mean\":null,\"criterion\":null,\"histogram\":[]"), std::string::npos) << j.Out;
}

TEST_F(ToolTest, StatsOfANegativeSignalPrintItsNumbers)
{
    // X: -5 -2 -4 -2 -5 with no criterion in the log: the default threshold,
    // mean + deviation, is negative; it is crossed upward twice, and each
    // rise peaks at -2.
    Datei("n.txt", "Up Date;\"X\";User\r\n"
                   "01.02.2024 10:00:00,0;-5,000;\r\n"
                   "01.02.2024 10:00:01,0;-2,000;\r\n"
                   "01.02.2024 10:00:02,0;-4,000;\r\n"
                   "01.02.2024 10:00:03,0;-2,000;\r\n"
                   "01.02.2024 10:00:04,0;-5,000;\r\n");
    // Mean (-5 - 2 - 4 - 2 - 5) / 5 = -3.6. The squared deviations 1.96 + 2.56 + 0.16 + 2.56 +
    // 1.96 = 9.2 give a variance of 9.2 / 5 = 1.84, so the threshold is about -2.2435.
    const double schwelle = -3.6 + std::sqrt(1.84);
    const TLauf r = Run({"stats", "n.txt", "--all"});
    ASSERT_EQ(r.Rc, 0) << r.Err;
    const auto x = Bloecke(r.Out).at(1);
    EXPECT_EQ(x.at("peak_mean"), "-2");
    EXPECT_EQ(x.at("criterion"), "fs_schwelle");
    EXPECT_NEAR(std::stod(x.at("threshold")), schwelle, 1e-12);
    EXPECT_NEAR(std::stod(x.at("edges_per_hour")), 1800, 1e-3);

    const TLauf j = Run({"stats", "n.txt", "--all", "--json"});
    ASSERT_EQ(j.Rc, 0);
    EXPECT_TRUE(GueltigesJson(j.Out)) << j.Out;
    // The threshold is matched only on its first digits, -2.2435, since find leaves the rest free.
    EXPECT_NE(j.Out.find("\"peak_mean\":-2,\"criterion\":{\"kind\":\"fs_schwelle\",\"threshold\":-2.2435"),
              std::string::npos)
        << j.Out;
}

// A peak mean of exactly -1 is a figure like any other, not "no peaks".
TEST_F(ToolTest, APeakMeanOfMinusOneIsPrinted)
{
    // X: -5 -1 -4 -1 -5: the default threshold (about -1.37) is crossed twice,
    // each rise peaking at -1.
    Datei("m.txt", "Up Date;\"X\";User\r\n"
                   "01.02.2024 10:00:00,0;-5,000;\r\n"
                   "01.02.2024 10:00:01,0;-1,000;\r\n"
                   "01.02.2024 10:00:02,0;-4,000;\r\n"
                   "01.02.2024 10:00:03,0;-1,000;\r\n"
                   "01.02.2024 10:00:04,0;-5,000;\r\n");
    // Mean -16 / 5 = -3.2 and variance 16.8 / 5 = 3.36, so the threshold is -3.2 + 1.833 ≈ -1.37,
    // which both -1 rows exceed.
    const TLauf r = Run({"stats", "m.txt", "--all"});
    ASSERT_EQ(r.Rc, 0) << r.Err;
    // Both the text "-1" and the JSON -1 must appear, so -1 must never stand for "no peaks".
    EXPECT_EQ(Bloecke(r.Out).at(1).at("peak_mean"), "-1");
    const TLauf j = Run({"stats", "m.txt", "--all", "--json"});
    ASSERT_EQ(j.Rc, 0);
    EXPECT_NE(j.Out.find("\"peak_mean\":-1,"), std::string::npos) << j.Out;
}

// ---- resave --------------------------------------------------------------------

TEST_F(ToolTest, ResaveWritesTheNormalisedLog)
{
    Datei("rec.wav", "RIFF");
    Datei("a.txt", MusterLog);
    // resave writes only the file, nothing on standard output.
    const TLauf r = Run({"resave", "a.txt", "b.txt"});
    ASSERT_EQ(r.Rc, 0) << r.Err;
    EXPECT_EQ(r.Out, "");
    const std::vector<std::string> z = Zeilen(dztest::ReadFile(Dir / "b.txt"));
    ASSERT_EQ(z.size(), 11u);
    // The trailing "\r" left by Zeilen checks that the copy keeps CRLF line ends.
    EXPECT_EQ(z[0], "EEbr Date;\"X\";\"Y\";\"3D\";User\r");
    EXPECT_EQ(z[1], "01.02.2024 10:00:00,500;1,235;150,0;2,500;\r");
    EXPECT_EQ(z[3], "01.02.2024 10:00:00,700;3,000;152,0;2,500;E1\r");
    EXPECT_EQ(z[4], "01.02.2024 10:00:00,800;4,000;153,0;2,500;Arec.wav\r");
    // Only the start of the criterion line is pinned, so the way its threshold is written stays
    // free.
    EXPECT_EQ(z[6].rfind("#C0 X,X,3,", 0), 0u) << z[6];
    EXPECT_EQ(z[9], "#R1 3\r");
    EXPECT_EQ(z[10], "#Tmy title\r");

    // The copy reads back as the original.
    const std::string a = Run({"info", "a.txt"}).Out;
    const std::string b = Run({"info", "b.txt"}).Out;
    // The first line names the file, so everything after it must agree.
    EXPECT_EQ(a.substr(a.find('\n')), b.substr(b.find('\n')));

    // Writing over the log itself is all or nothing too.
    EXPECT_EQ(Run({"resave", "b.txt", "b.txt"}).Rc, 0);
    // After a resave of a file onto itself, its lines are those of the first copy.
    EXPECT_EQ(Zeilen(dztest::ReadFile(Dir / "b.txt")), z);
}

// ---- csv -----------------------------------------------------------------------

TEST_F(ToolTest, CsvTable)
{
    // Row 2 is an error row; row 1 holds a two-line hex comment ("Hi" LF
    // "There"); row 4 a plain comment; a value too large for a float
    // becomes an empty cell.
    Datei("a.txt", MusterLog);
    // "A, b" holds a comma and "q""" a doubled quote. The first row's User field holds a quote and
    // a comma; the second row's starts with '#'.
    Datei("big.txt", "EEr Date;\"A, b\";\"q\"\"\";User\r\n"
                     "01.02.2024 10:00:00,0;99999999999999999999999999999999999999999,0;-0,125;say\"x,y\r\n"
                     "01.02.2024 10:00:00,0;1,5;2,0;#ignored\r\n");
    struct Fall {
        std::vector<std::string> Args;
        const char *Datei;
        std::string Erwartet;
    } faelle[] = {
        {{"csv", "a.txt", "out.csv"}, "out.csv",
         "time,X [V/m],Y [V/m],Total [mG],comment\r\n"
         "2024-02-01T10:00:00.500,1.235,150,2.5,\r\n"
         "2024-02-01T10:00:00.600,2,151,2.5,\"Hi\nThere\"\r\n"
         "2024-02-01T10:00:00.700,,,,\r\n"
         "2024-02-01T10:00:00.800,4,153,2.5,\r\n"
         "2024-02-01T10:00:00.900,5,154,2.5,hello world\r\n"},
        {{"csv", "a.txt", "de.csv", "--sep", ";", "--decimal", ","}, "de.csv",
         "time;X [V/m];Y [V/m];Total [mG];comment\r\n"
         "2024-02-01T10:00:00.500;1,235;150;2,5;\r\n"
         "2024-02-01T10:00:00.600;2;151;2,5;\"Hi\nThere\"\r\n"
         "2024-02-01T10:00:00.700;;;;\r\n"
         "2024-02-01T10:00:00.800;4;153;2,5;\r\n"
         "2024-02-01T10:00:00.900;5;154;2,5;hello world\r\n"},
        {{"csv", "big.txt", "big.csv", "--sep=tab"}, "big.csv",
         "time\tA, b [V/m]\t\"q\"\" [V/m]\"\tcomment\r\n"
         "2024-02-01T10:00:00.000\t\t-0.125\t\"say\"\"x,y\"\r\n"
         "2024-02-01T10:00:00.000\t1.5\t2\t\r\n"},
        {{"csv", "big.txt", "big2.csv"}, "big2.csv",
         "time,\"A, b [V/m]\",\"q\"\" [V/m]\",comment\r\n"
         "2024-02-01T10:00:00.000,,-0.125,\"say\"\"x,y\"\r\n"
         "2024-02-01T10:00:00.000,1.5,2,\r\n"},
    };
    // Every case writes its own file, which must equal the expected bytes exactly, CRLF row ends
    // included.
    for (const Fall &f : faelle) {
        const TLauf r = Run(f.Args);
        ASSERT_EQ(r.Rc, 0) << r.Err;
        EXPECT_EQ(dztest::ReadFile(Dir / f.Datei), f.Erwartet) << f.Datei;
    }
}

// ---- kml -----------------------------------------------------------------------

// A straight walk north-east: six fixes ten seconds apart from 08:00:00 (GPS
// clock), a waypoint set at 08:00:20.
const char *const Spaziergang =
    "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
    "<wpt lat=\"48.002\" lon=\"11.004\"><time>2024-03-01T08:00:20Z</time></wpt>\n"
    "<trk><trkseg>\n"
    "<trkpt lat=\"48.000\" lon=\"11.000\"><time>2024-03-01T08:00:00Z</time></trkpt>\n"
    "<trkpt lat=\"48.001\" lon=\"11.002\"><time>2024-03-01T08:00:10Z</time></trkpt>\n"
    "<trkpt lat=\"48.002\" lon=\"11.004\"><time>2024-03-01T08:00:20Z</time></trkpt>\n"
    "<trkpt lat=\"48.003\" lon=\"11.006\"><time>2024-03-01T08:00:30Z</time></trkpt>\n"
    "<trkpt lat=\"48.004\" lon=\"11.008\"><time>2024-03-01T08:00:40Z</time></trkpt>\n"
    "<trkpt lat=\"48.005\" lon=\"11.010\"><time>2024-03-01T08:00:50Z</time></trkpt>\n"
    "</trkseg></trk></gpx>\n";

// The meter's clock one hour ahead: 09:00:00 to 09:00:50, one row per
// second; X is 2 throughout, Y 100 + the second; a comment at 09:00:20,
// an error row at 09:00:30.
std::string SpaziergangLog(const std::string &Anhang20 = "door open")
{
    // 51 rows, seconds 0 to 50. Anhang20 goes into row 20's User field and "E1" into row 30's.
    std::string s = "EEr Date;\"X\";\"Y\";User\r\n";
    for (int i = 0; i <= 50; ++i) {
        char z[80];
        // The seconds are zero-padded, and Y is written as "100+i,0", so row 10 holds Y 110.
        std::snprintf(z, sizeof z, "01.03.2024 09:00:%02d,000;2,000;%d,0;", i, 100 + i);
        s += z;
        if (i == 20)
            s += Anhang20;
        if (i == 30)
            s += "E1";
        s += "\r\n";
    }
    return s;
}

// The coordinates texts of a KML document, in order.
std::vector<std::string> Koordinaten(const std::string &Kml)
{
    // 13 is the length of "<coordinates>", so substr starts right after the tag and runs to the
    // next closing tag.
    std::vector<std::string> k;
    for (std::size_t p = 0; (p = Kml.find("<coordinates>", p)) != std::string::npos;) {
        p += 13;
        k.push_back(Kml.substr(p, Kml.find("</coordinates>", p) - p));
    }
    return k;
}

TEST_F(ToolTest, KmlIsTheDocumentOfTheExport)
{
    Datei("walk.txt", SpaziergangLog());
    Datei("walk.gpx", Spaziergang);
    struct Fall {
        std::vector<std::pair<std::string, std::string>> Optionen;
        bool MitGleich; // "--name=value" instead of "--name value"
        std::string Ausgabe;
    } faelle[] = {
        {{}, false, "shift: 3600\n"},
        {{{"shift", "3599.96"}, {"step", "10s"}, {"value", "avg"}, {"scale", "100m"}, {"channels", "shown"}},
         false,
         "shift: 3600\n"},
        {{{"shift", "-12,5"}, {"step", "1s"}, {"value", "min"}, {"scale", "0.0001"}}, true, "shift: -12.5\n"},
    };
    for (const Fall &f : faelle) {
        std::vector<std::string> args = {"kml", "walk.txt", "walk.gpx", "walk.kml"};
        // The same option pairs are read into a TKMLAuftrag in this process, so the export call
        // below gets exactly the choices the command line gave.
        TKMLAuftrag a;
        for (const auto &[name, wert] : f.Optionen) {
            if (f.MitGleich) {
                args.push_back("--" + name + "=" + wert);
            } else {
                args.push_back("--" + name);
                args.push_back(wert);
            }
            KMLOptionLesen(a, name, wert);
        }
        const TLauf r = Run(args);
        ASSERT_EQ(r.Rc, 0) << r.Err;
        // A shift given as "-12,5", with a comma, is printed with a point.
        EXPECT_EQ(r.Out, f.Ausgabe);
        EXPECT_EQ(r.Err, "");

        // The batch command writes what the export writes with the same choices.
        const auto doc = ReadVOKLog((Dir / "walk.txt").string(), nullptr, {});
        ASSERT_TRUE(doc);
        KMLDateiErzeugen(*doc, "walk.txt", {}, (Dir / "walk.gpx").string(), (Dir / "model.kml").string(), a);
        EXPECT_EQ(dztest::ReadFile(Dir / "walk.kml"), dztest::ReadFile(Dir / "model.kml"));
        fs::remove(Dir / "model.kml");
    }

    // Read back by meaning: with the proposed shift 09:00:10 on the log's
    // clock is 08:00:10 at the second fix, where Y's second step has its
    // maximum, 110; X carries 2 m; the comment pin stands at the third fix.
    ASSERT_EQ(Run({"kml", "walk.txt", "walk.gpx", "walk.kml", "--step", "10s"}).Rc, 0);
    const std::string kml = dztest::ReadFile(Dir / "walk.kml");
    const auto k = Koordinaten(kml);
    // The fixture expects three coordinate lists: one per channel, X and Y, plus the comment pin.
    ASSERT_EQ(k.size(), 3u) << kml; // X, Y, the pin
    // Splits line Zeile of a coordinates text at commas into numbers: longitude, latitude and, for
    // a channel, its value as height.
    const auto punkt = [](const std::string &Text, std::size_t Zeile) {
        std::vector<double> p;
        std::istringstream in(Zeilen(Text).at(Zeile));
        for (std::string z; std::getline(in, z, ',');)
            p.push_back(std::stod(z));
        return p;
    };
    const std::vector<double> x = punkt(k[0], 1), y = punkt(k[1], 1), pin = punkt(k[2], 0);
    ASSERT_EQ(x.size(), 3u);
    ASSERT_EQ(y.size(), 3u);
    ASSERT_EQ(pin.size(), 2u);
    // X is constant: its step's maximum is its first sample, 09:00:01.
    EXPECT_NEAR(x[0], 11.0002, 1e-6);
    EXPECT_NEAR(x[1], 48.0001, 1e-6);
    // The third number is X's value, exactly 2.
    EXPECT_EQ(x[2], 2);
    // Y's second step peaks at 09:00:10, which lands exactly on the second fix (11.002), with the
    // value 110.
    EXPECT_NEAR(y[0], 11.002, 1e-6);
    EXPECT_EQ(y[2], 110);
    // The comment at 09:00:20 is 08:00:20 on the GPS clock, the third fix.
    EXPECT_NEAR(pin[0], 11.004, 1e-6);
    EXPECT_NEAR(pin[1], 48.002, 1e-6);
    EXPECT_NE(kml.find("<name>door open</name>"), std::string::npos);
    EXPECT_NE(kml.find("<name>walk.txt</name>"), std::string::npos);
}

TEST_F(ToolTest, KmlShiftFromTheFirstAudioComment)
{
    // The first link names a file that is not a recording (the viewer leaves
    // it out); the second, at 09:00:25, a WAV file: the waypoint (08:00:20)
    // was set 3605 s earlier on the GPS clock.
    fs::copy_file(fs::path(DZ_TEST_DATA) / "audio" / "tone_8k_u8_mono.wav", Dir / "rec.wav");
    Datei("note.wav", "not a recording");
    std::string log = SpaziergangLog("Anote.wav");
    // 25 is the length of the search text, so the row at 09:00:25 keeps its values and gains
    // "Arec.wav" as its User field.
    log.replace(log.find("09:00:25,000;2,000;125,0;"), 25, "09:00:25,000;2,000;125,0;Arec.wav");
    Datei("walk.txt", log);
    Datei("walk.gpx", Spaziergang);
    TLauf r = Run({"kml", "walk.txt", "walk.gpx", "walk.kml"});
    ASSERT_EQ(r.Rc, 0) << r.Err;
    // 09:00:25 on the meter less 08:00:20 on the GPS clock is one hour and five seconds, 3605 s.
    EXPECT_EQ(r.Out, "shift: 3605\n");
    // A shift given on the command line wins.
    r = Run({"kml", "walk.txt", "walk.gpx", "walk.kml", "--shift", "0"});
    // "--shift 0" is taken as given, not replaced by the shift from the recording.
    EXPECT_EQ(r.Out, "shift: 0\n");
}

// ---- config --------------------------------------------------------------------

std::string Hex(const std::string &bytes)
{
    // Two upper-case hex digits per byte, separated by blanks, with a line break after every 16th
    // byte. So each 16-byte record is one line, and a short tail ends in a blank, as "01 FF " for
    // two bytes.
    std::string h;
    char buf[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // buf holds two digits and the terminating NUL.
        std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(bytes[i]));
        h += buf;
        h += (i % 16 == 15) ? "\n" : " ";
    }
    return h;
}

// The seven device settings of the factory nT preset.
const char *const WerkNT = "01 01 00 00 01 00 01 00 00 00 00 40 FF FF FF FF\n"
                           "06 01 00 00 01 00 01 00 00 00 00 40 FF FF FF FF\n"
                           "00 01 03 00 FF 00 FF 00 00 00 00 40 FF FF FF FF\n"
                           "18 01 02 00 03 00 03 00 00 00 00 40 FF FF FF FF\n"
                           "02 01 01 00 01 00 01 00 00 00 00 40 FF FF FF FF\n"
                           "04 01 01 00 FF 00 FF 00 00 00 00 40 FF FF FF FF\n"
                           "19 01 02 00 03 00 03 00 00 00 00 40 FF FF FF FF\n";

TEST_F(ToolTest, ConfigAsTheConfiguratorSavesIt)
{
    // The clock record that "--time 2024-01-01 00:00:00" gives; it follows the seven device
    // settings as the eighth record.
    const std::string uhr2024 = "80 5A C3 52 00 00 00 00 00 00 00 90 FE FF FF FF\n";
    struct Fall {
        const char *Wie;
        std::vector<std::string> Args;
        std::string Erwartet;
    } faelle[] = {
        {"the window's first preset (factory nT)", {"--time", "2024-01-01 00:00:00"}, WerkNT + uhr2024},
        {"factory mG, two settings changed, clock from the card",
         {"--preset", "Factory Setting mG", "--set", "eAPO=off", "--set=eHochpass=50", "--time",
          "2024-01-01T00:00:00", "--sync"},
         "01 01 01 00 01 00 01 00 00 00 00 40 FF FF FF FF\n"
         "06 01 00 00 01 00 01 00 00 00 00 40 FF FF FF FF\n"
         "00 01 02 00 FF 00 FF 00 00 00 00 40 FF FF FF FF\n"
         "18 01 00 00 03 00 03 00 00 00 00 40 FF FF FF FF\n"
         "02 01 01 00 01 00 01 00 00 00 00 40 FF FF FF FF\n"
         "04 01 01 00 FF 00 FF 00 00 00 00 40 FF FF FF FF\n"
         "19 01 02 00 03 00 03 00 00 00 00 40 FF FF FF FF\n"
         "80 5A C3 52 00 00 00 00 00 00 00 91 FE FF FF FF\n"},
        {"a choice by its number; the last setting wins",
         {"--set", "eAPO=3", "--set", "eAPO=1", "--time", "1980-01-02 00:00:00"},
         "01 01 00 00 01 00 01 00 00 00 00 40 FF FF FF FF\n"
         "06 01 00 00 01 00 01 00 00 00 00 40 FF FF FF FF\n"
         "00 01 03 00 FF 00 FF 00 00 00 00 40 FF FF FF FF\n"
         "18 01 01 00 03 00 03 00 00 00 00 40 FF FF FF FF\n"
         "02 01 01 00 01 00 01 00 00 00 00 40 FF FF FF FF\n"
         "04 01 01 00 FF 00 FF 00 00 00 00 40 FF FF FF FF\n"
         "19 01 02 00 03 00 03 00 00 00 00 40 FF FF FF FF\n"
         "80 51 01 00 00 00 00 00 00 00 00 90 FE FF FF FF\n"},
        {"the last moment the meter's clock holds", {"--time", "2116-02-07 06:28:15"},
         WerkNT + std::string("FF FF FF FF 00 00 00 00 00 00 00 90 FE FF FF FF\n")},
    };
    // Each case starts from no CONFIG.VOK and compares the whole hex dump.
    for (const Fall &f : faelle) {
        std::vector<std::string> args{"config", "CONFIG.VOK"};
        args.insert(args.end(), f.Args.begin(), f.Args.end());
        const TLauf r = Run(args);
        ASSERT_EQ(r.Rc, 0) << f.Wie << ": " << r.Err;
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(Hex(dztest::ReadFile(Dir / "CONFIG.VOK")), f.Erwartet) << f.Wie;
        // An existing file's own records can be carried into the new one (see
        // ConfigKeepsTheCardsOwnRecords), so the file is removed to keep the cases independent.
        fs::remove(Dir / "CONFIG.VOK");
    }
}

TEST_F(ToolTest, ConfigInternalPageAndNumberSettings)
{
    const TLauf r = Run({"config", "C.VOK", "--internal", "--set", "eLautls276=15", "--set", "eLaden=80",
                         "--set", "eMKdat=esond", "--time", "2024-01-01 00:00:00"});
    ASSERT_EQ(r.Rc, 0) << r.Err;
    const std::string b = dztest::ReadFile(Dir / "C.VOK");
    // All 27 settings and the clock.
    ASSERT_EQ(b.size(), 28u * 16);
    // Scans the 16-byte records and keeps those whose byte 11 is 0x40 and whose first two bytes,
    // read little-endian, equal nummer. 276 is 0x0114, so its record starts "14 01". The result is
    // a list, so a number that appears twice shows up.
    const auto rec = [&](std::uint16_t nummer) {
        std::vector<std::string> gefunden;
        for (std::size_t i = 0; i + 16 <= b.size(); i += 16)
            if (static_cast<unsigned char>(b[i + 11]) == 0x40 &&
                (static_cast<unsigned char>(b[i]) | static_cast<unsigned char>(b[i + 1]) << 8) == nummer)
                gefunden.push_back(Hex(b.substr(i, 16)));
        return gefunden;
    };
    EXPECT_EQ(rec(276), std::vector<std::string>{"14 01 0F 00 0F 00 0F 00 00 00 00 40 FF FF FF FF\n"});
    EXPECT_EQ(rec(269), std::vector<std::string>{"0D 01 CD 00 FF 00 FF 00 00 00 00 40 FF FF FF FF\n"});
    EXPECT_EQ(rec(271), std::vector<std::string>{"0F 01 03 00 FF 00 FF 00 00 00 00 40 FF FF FF FF\n"});
    // No preset of the internal page: its other choices are written as 0.
    EXPECT_EQ(rec(274), std::vector<std::string>{"12 01 00 00 FF 00 FF 00 00 00 00 40 FF FF FF FF\n"});
    // Record 270 appears twice in the internal page's file.
    EXPECT_EQ(rec(270).size(), 2u);

    // A number beyond the field's range is no choice.
    const TLauf zuGross = Run({"config", "D.VOK", "--internal", "--set", "eLautls276=16"});
    // A setting out of range is an error (exit 1) and leaves no file behind.
    EXPECT_EQ(zuGross.Rc, 1);
    EXPECT_FALSE(fs::exists(Dir / "D.VOK"));
}

TEST_F(ToolTest, ConfigClockFromTheComputer)
{
    // The times read just before and after the run bracket the clock the tool wrote.
    const std::uint32_t vorher = DateTimeToQuaro(JetztLokal());
    const TLauf r = Run({"config", "C.VOK"});
    const std::uint32_t nachher = DateTimeToQuaro(JetztLokal());
    ASSERT_EQ(r.Rc, 0) << r.Err;
    const std::string b = dztest::ReadFile(Dir / "C.VOK");
    ASSERT_EQ(b.size(), 8u * 16);
    std::uint32_t t = 0;
    // Bytes 0 to 3 of record 7 read as a little-endian 32-bit number, from the highest byte down.
    for (int i = 3; i >= 0; --i)
        t = (t << 8) | static_cast<unsigned char>(b[7 * 16 + std::size_t(i)]);
    EXPECT_GE(t, vorher);
    EXPECT_LE(t, nachher);
    // Without --time, byte 11 of the clock record is 0x90, the same as in the cases with --time
    // and without --sync.
    EXPECT_EQ(static_cast<unsigned char>(b[7 * 16 + 11]), 0x90);
}

TEST_F(ToolTest, ConfigKeepsTheCardsOwnRecords)
{
    // A 0xA0 record of the card's old file is carried over; the rest goes.
    std::string alt(40, '\0');
    alt[11] = static_cast<char>(0xA0);
    alt[0] = 0x77;
    alt[27] = 0x40;
    Datei("CONFIG.VOK", alt);
    ASSERT_EQ(Run({"config", "CONFIG.VOK", "--time", "2024-01-01 00:00:00"}).Rc, 0);
    const std::string b = dztest::ReadFile(Dir / "CONFIG.VOK");
    // The eight new records plus the one carried over; the record with 0x40 and the leftover bytes
    // are dropped.
    ASSERT_EQ(b.size(), 9u * 16);
    EXPECT_EQ(b.substr(0, 16), alt.substr(0, 16));
}

TEST_F(ToolTest, ConfigTakesAPresetAsTheWindowShowsIt)
{
    // A hand-edited preset with a value that is no choice of eAPO: the
    // configurator's choice box then shows nothing chosen and saves 0.
    Datei("cfg/DOZevuz.ini", "NAME=odd,PAGE=gereinst,ID1=1,ID2=2,eMesMagFlussd=mG,eAPO=7\n");
    const TLauf r = Run({"config", "C.VOK", "--preset", "odd", "--time", "2024-01-01 00:00:00"});
    ASSERT_EQ(r.Rc, 0) << r.Err;
    EXPECT_EQ(Hex(dztest::ReadFile(Dir / "C.VOK")), "01 01 01 00 01 00 01 00 00 00 00 40 FF FF FF FF\n"
                                        "06 01 00 00 01 00 01 00 00 00 00 40 FF FF FF FF\n"
                                        "00 01 00 00 FF 00 FF 00 00 00 00 40 FF FF FF FF\n"
                                        "18 01 00 00 03 00 03 00 00 00 00 40 FF FF FF FF\n"
                                        "02 01 00 00 01 00 01 00 00 00 00 40 FF FF FF FF\n"
                                        "04 01 00 00 FF 00 FF 00 00 00 00 40 FF FF FF FF\n"
                                        "19 01 00 00 03 00 03 00 00 00 00 40 FF FF FF FF\n"
                                        "80 5A C3 52 00 00 00 00 00 00 00 90 FE FF FF FF\n");
}

// ---- presets ----------------------------------------------------------------------

TEST_F(ToolTest, PresetsOfTheStoreAndTheirLanguage)
{
    // A stored preset whose name holds a comma and a blank; a damaged line
    // (no ID2) is skipped; the factory preset stored in German is a preset
    // of its own when the tool runs in English.
    Datei("cfg/DOZevuz.ini", "\"NAME=Büro, 2\",PAGE=gereinst,ID1=7,ID2=9,eMesMagFlussd=mG,eAPO=3005,eHochpass=16\n"
                             "NAME=kaputt,PAGE=gereinst,ID1=1\n"
                             "\"NAME=Werkseinstellung nT\",PAGE=gereinst,ID1=0,ID2=0,eMesMagFlussd=nT,"
                             "eErgLEDModus=aktive,eHochpass=mix,eAPO=6015,eHolster=mit,eErgLogwann=mit,"
                             "eGefMesgAulz281=mittel\n");
    const TLauf r = Run({"presets"});
    ASSERT_EQ(r.Rc, 0) << r.Err;
    const std::string rest =
        "\teErgLEDModus=aktive\teHochpass=mix\teAPO=6015\teHolster=mit\teErgLogwann=mit\teGefMesgAulz281=mittel\n";
    // The two factory presets come first, then the store's presets in file order, without the
    // damaged line. Settings a stored preset leaves out still appear with a value.
    EXPECT_EQ(r.Out, "Factory Setting nT\tgereinst\teMesMagFlussd=nT" + rest +
                         "Factory Setting mG\tgereinst\teMesMagFlussd=mG" + rest +
                         "Büro, 2\tgereinst\teMesMagFlussd=mG\teErgLEDModus=aktive\teHochpass=16\teAPO=3005"
                         "\teHolster=ohne\teErgLogwann=ohne\teGefMesgAulz281=kuerzer\n"
                         "Werkseinstellung nT\tgereinst\teMesMagFlussd=nT" +
                         rest);
    const TLauf j = Run({"presets", "--json"});
    ASSERT_EQ(j.Rc, 0);
    EXPECT_TRUE(GueltigesJson(j.Out)) << j.Out;
    EXPECT_NE(j.Out.find("{\"name\":\"Büro, 2\",\"page\":\"gereinst\",\"values\":{\"eMesMagFlussd\":\"mG\""),
              std::string::npos)
        << j.Out;

    // In German the store's copy equals the factory preset: two presets
    // fewer names, and the English names are unknown.
    const TLauf de = Run({"SL", "de", "presets"});
    ASSERT_EQ(de.Rc, 0);
    // In German only three presets are listed.
    EXPECT_EQ(Zeilen(de.Out).size(), 3u) << de.Out;
    // A preset name that does not exist in the chosen language is an error, and no file is
    // written.
    EXPECT_EQ(Run({"SL", "de", "config", "C.VOK", "--preset", "Factory Setting mG"}).Rc, 1);
    EXPECT_FALSE(fs::exists(Dir / "C.VOK"));
    EXPECT_EQ(Run({"SL", "de", "config", "C.VOK", "--preset", "Werkseinstellung mG"}).Rc, 0);

    // The stored preset, applied over the first one.
    ASSERT_EQ(Run({"config", "S.VOK", "--preset", "Büro, 2", "--time", "2024-01-01 00:00:00"}).Rc, 0);
    EXPECT_EQ(Hex(dztest::ReadFile(Dir / "S.VOK")), "01 01 01 00 01 00 01 00 00 00 00 40 FF FF FF FF\n"
                                        "06 01 00 00 01 00 01 00 00 00 00 40 FF FF FF FF\n"
                                        "00 01 01 00 FF 00 FF 00 00 00 00 40 FF FF FF FF\n"
                                        "18 01 03 00 03 00 03 00 00 00 00 40 FF FF FF FF\n"
                                        "02 01 00 00 01 00 01 00 00 00 00 40 FF FF FF FF\n"
                                        "04 01 00 00 FF 00 FF 00 00 00 00 40 FF FF FF FF\n"
                                        "19 01 00 00 03 00 03 00 00 00 00 40 FF FF FF FF\n"
                                        "80 5A C3 52 00 00 00 00 00 00 00 90 FE FF FF FF\n");
}

// ---- several logs in one call, folders, standard output ---------------------------

TEST_F(ToolTest, SeveralLogsWithABadOneInTheMiddle)
{
    Datei("a.txt", MusterLog);
    Datei("kaputt.txt", "just a line\r\n");
    Datei("k.txt", KantenLog);
    // Text outputs separate two files with a blank line; the JSON forms put one line per file and
    // nothing between.
    struct Fall {
        std::vector<std::string> Args; // the command and its options
        const char *Trenner;           // between two blocks
    } faelle[] = {
        {{"info"}, "\n"},
        {{"info", "--json"}, ""},
        {{"stats"}, "\n"},
        {{"stats", "--all", "--columns", "4", "--json"}, ""},
        {{"stats", "--range", "0:3"}, "\n"},
    };
    for (const Fall &f : faelle) {
        // A label with the command and its first option, for failure messages.
        const std::string wie = f.Args[0] + (f.Args.size() > 1 ? " " + f.Args[1] : "");
        const TLauf a = Run(Verbunden(f.Args, {"a.txt"}));
        const TLauf k = Run(Verbunden(f.Args, {"k.txt"}));
        ASSERT_EQ(a.Rc, 0) << wie << a.Err;
        ASSERT_EQ(k.Rc, 0) << wie << k.Err;

        // Each file's block is the block it has alone, in the order given.
        const TLauf r = Run(Verbunden(f.Args, {"a.txt", "kaputt.txt", "k.txt"}));
        EXPECT_EQ(r.Rc, 1) << wie;
        EXPECT_EQ(r.Out, a.Out + f.Trenner + k.Out) << wie;
        EXPECT_EQ(Zeilen(r.Err).size(), 1u) << wie << r.Err;
        // rfind(..., 0) == 0 checks that the message begins with this text.
        EXPECT_EQ(r.Err.rfind("dozevuz-tool " + f.Args[0] + ": \"kaputt.txt\" is not a log: its first line is not a log header", 0),
                  0u)
            << wie << r.Err;

        // A missing file at the end, a bad one first: the same.
        const TLauf e = Run(Verbunden(f.Args, {"kaputt.txt", "a.txt", "k.txt", "fehlt.txt"}));
        EXPECT_EQ(e.Rc, 1) << wie;
        EXPECT_EQ(e.Out, a.Out + f.Trenner + k.Out) << wie;
        const auto z = Zeilen(e.Err);
        ASSERT_EQ(z.size(), 2u) << wie << e.Err;
        EXPECT_NE(z[0].find("kaputt.txt"), std::string::npos) << z[0];
        EXPECT_NE(z[1].find("fehlt.txt"), std::string::npos) << z[1];

        // Every one good: exit 0, nothing on standard error.
        const TLauf g = Run(Verbunden(f.Args, {"k.txt", "a.txt"}));
        EXPECT_EQ(g.Rc, 0) << wie << g.Err;
        EXPECT_EQ(g.Out, k.Out + f.Trenner + a.Out) << wie;
        EXPECT_EQ(g.Err, "") << wie;
    }
    // --range beyond the end of one log fails that log only.
    Datei("lang.txt", SpaziergangLog());
    // 10:20 fits lang.txt's 51 rows but not k.txt's five.
    const TLauf r = Run({"stats", "k.txt", "lang.txt", "--range", "10:20"});
    EXPECT_EQ(r.Rc, 1);
    // k.txt yields nothing, so standard output starts with lang.txt's block.
    EXPECT_EQ(r.Out.rfind("file: lang.txt\n", 0), 0u) << r.Out;
    EXPECT_EQ(r.Err, "dozevuz-tool stats: k.txt: --range 10:20 lies beyond the last row 4\n");
}

TEST_F(ToolTest, AFolderStandsForTheLogsInIt)
{
    Datei("camp/b.txt", KantenLog);
    Datei("camp/A.TXT", MusterLog); // the card writes upper case
    Datei("camp/c.txt", SpaziergangLog());
    // The bytes make clear that this is not a log.
    Datei("camp/._b.txt", std::string("\0\5\26\7 not a log", 14)); // a copying system's companion file
    Datei("camp/notes.md", "not a log");
    Datei("camp/sub.txt/d.txt", KantenLog); // a folder is not a log, nor looked into
    fs::create_directory(Dir / "leer");
    // The logs the folder must stand for, in the order expected.
    const std::vector<std::string> logs = {"camp/A.TXT", "camp/b.txt", "camp/c.txt"};
    for (const char *befehl : {"info", "stats"}) {
        std::string erwartet;
        for (const std::string &l : logs) {
            const TLauf e = Run({befehl, l});
            ASSERT_EQ(e.Rc, 0) << l << e.Err;
            // Each block ends with '\n', so the extra '\n' gives the blank line between files.
            erwartet += (erwartet.empty() ? "" : "\n") + e.Out;
        }
        // The folder name is accepted with and without a trailing slash.
        for (const char *ordner : {"camp", "camp/"}) {
            const TLauf r = Run({befehl, ordner});
            EXPECT_EQ(r.Rc, 0) << befehl << " " << ordner << r.Err;
            EXPECT_EQ(r.Out, erwartet) << befehl << " " << ordner;
        }
        // A folder among files, in the order given; a folder without logs
        // is a file that cannot be read.
        Datei("k.txt", KantenLog);
        const TLauf k = Run({befehl, "k.txt"});
        const TLauf m = Run({befehl, "k.txt", "leer", "camp"});
        EXPECT_EQ(m.Rc, 1);
        EXPECT_EQ(m.Out, k.Out + "\n" + erwartet) << befehl;
        // The empty folder costs exit code 1 and one line naming it; the other files are still
        // listed.
        EXPECT_EQ(m.Err, std::string("dozevuz-tool ") + befehl + ": leer: no logs (*.txt) in the folder\n");
    }
}

TEST_F(ToolTest, JsonLinesOfACampaignReadBackWithPython)
{
    Datei("camp/2024-03-01.txt", MusterLog);
    Datei("camp/2024-03-02.txt", KantenLog);
    Datei("camp/2024-03-03.txt", "\"E\" \"X\" \"Y\"\r\n"); // not a log
    Datei("camp/2024-03-04.txt", SpaziergangLog());
    for (const char *befehl : {"info", "stats"}) {
        // Both commands write the same file, and stats runs last, so campaign.jsonl holds the
        // stats lines that Python reads below.
        const TLauf r = Run({befehl, "camp", "--json"}, (Dir / "campaign.jsonl").string());
        EXPECT_EQ(r.Rc, 1) << r.Err;
        EXPECT_NE(r.Err.find("camp/2024-03-03.txt"), std::string::npos) << r.Err;
    }
    // stats: the mean of every channel, per file, as text gives it
    const std::string skript = "import json, sys\n"
                               "for line in open(sys.argv[1], encoding='utf-8'):\n"
                               "    o = json.loads(line)\n"
                               "    print(o['file'], o['rows'], *[repr(c['mean']) for c in o['channels']], "
                               "sep='\\t')\n";
    const TLauf p = Python(skript, "campaign.jsonl");
    if (p.Rc == 127)
        GTEST_SKIP() << "no python3";
    ASSERT_EQ(p.Rc, 0) << p.Err;
    const auto z = Zeilen(p.Out);
    const std::vector<std::string> logs = {"camp/2024-03-01.txt", "camp/2024-03-02.txt", "camp/2024-03-04.txt"};
    ASSERT_EQ(z.size(), logs.size()) << p.Out;
    for (std::size_t i = 0; i < logs.size(); ++i) {
        std::vector<std::string> f;
        std::istringstream in(z[i]);
        for (std::string s; std::getline(in, s, '\t');)
            f.push_back(s);
        const auto b = Bloecke(Run({"stats", logs[i]}).Out);
        // The file name plus one field per block: the row count from the head, then one mean per
        // channel.
        ASSERT_EQ(f.size(), b.size() + 1) << z[i];
        EXPECT_EQ(f[0], logs[i]);
        EXPECT_EQ(f[1], b[0].at("rows"));
        for (std::size_t k = 1; k < b.size(); ++k)
            EXPECT_EQ(std::stod(f[k + 1]), std::stod(b[k].at("mean"))) << logs[i] << " channel " << k - 1;
    }
}

TEST_F(ToolTest, StandardOutputGetsTheBytesOfTheFile)
{
    Datei("a.txt", MusterLog);
    Datei("walk.txt", SpaziergangLog());
    Datei("walk.gpx", Spaziergang);
    fs::copy_file(Beispiel("bedroom.4PM"), Dir / "bedroom.4PM");
    // A table of more than 1 MiB, written on in pieces.
    std::string lang = "EEr Date;\"X\";\"Y\";User\r\n";
    for (int i = 0; i < 60000; ++i) {
        char z[80];
        std::snprintf(z, sizeof z, "01.03.2024 %02d:%02d:%02d,%03d;%d,%03d;7,000;\r\n", 9 + i / 36000, i / 600 % 60,
                      i / 10 % 60, i % 10 * 100, i % 97, i % 1000);
        lang += z;
    }
    Datei("lang.txt", lang);
    struct Fall {
        std::vector<std::string> Vorn, Hinten; // the arguments before and after OUT
        const char *Ziel;
        const char *Fehler; // standard error with "-"
    } faelle[] = {
        {{"csv", "a.txt"}, {"--sep", ";", "--decimal", ","}, "a.csv", ""},
        {{"csv", "lang.txt"}, {}, "lang.csv", ""},
        {{"csv", "bedroom.4PM"}, {}, "bedroom.csv", ""},
        {{"kml", "walk.txt", "walk.gpx"}, {"--step", "1s"}, "walk.kml", "shift: 3600\n"},
    };
    for (const Fall &f : faelle) {
        // First the named file, then "-" with the same options; the bytes on standard output must
        // equal the file.
        const TLauf d = Run(Verbunden(Verbunden(f.Vorn, {f.Ziel}), f.Hinten));
        ASSERT_EQ(d.Rc, 0) << f.Ziel << d.Err;
        const std::string datei = dztest::ReadFile(Dir / f.Ziel);
        ASSERT_FALSE(datei.empty());
        const TLauf s = Run(Verbunden(Verbunden(f.Vorn, {"-"}), f.Hinten));
        EXPECT_EQ(s.Rc, 0) << f.Ziel << s.Err;
        // == inside EXPECT_TRUE keeps a failure from printing over a megabyte of text; only the
        // sizes are shown.
        EXPECT_TRUE(s.Out == datei) << f.Ziel << ": " << s.Out.size() << " bytes, the file " << datei.size();
        // Going to standard output, kml moves its "shift:" line to standard error; csv writes
        // nothing there.
        EXPECT_EQ(s.Err, f.Fehler);
        EXPECT_FALSE(fs::exists(Dir / "-"));
    }
    // Makes sure the long case really writes more than 1 MiB.
    EXPECT_GT(dztest::ReadFile(Dir / "lang.csv").size(), 1u << 20);
}

// ---- multipoint files ----------------------------------------------------------------

TEST_F(ToolTest, MpShowsTheDatasetsAsTheWindowReadsThem)
{
    fs::copy_file(Beispiel("bedroom.4PM"), Dir / "bedroom.4PM");
    fs::copy_file(Beispiel("office-chair.6PM"), Dir / "office-chair.6PM");
    // Letters E B E B: the window groups them E, E, B, B; a .6PM of four
    // value lines has six points, the last two 0.
    Datei("g.6PM", "EBEB Date;e1;b1;\"e 2\";b2;User\r\n"
                   "01.02.2024 10:00:00,000;1,5;10;2;20;\r\n"
                   "01.02.2024 10:00:10,000;1.25;11;3;21;\r\n"
                   "01.02.2024 10:00:20,000;x;12;4;22;\r\n"
                   "01.02.2024 10:00:30,000;-1e3;13;5;23;\r\n");
    for (const char *datei : {"bedroom.4PM", "office-chair.6PM", "g.6PM"}) {
        TMPDataSets d;
        // The same file is read in this process, and each dataset's name, unit, points, values and
        // limits must match the tool's block for it.
        MPLeseDatei((Dir / datei).string(), d);
        const TLauf r = Run({"mp", datei});
        ASSERT_EQ(r.Rc, 0) << datei << r.Err;
        const auto b = Bloecke(r.Out);
        ASSERT_EQ(b.size(), d.size() + 1) << r.Out;
        EXPECT_EQ(b[0].at("file"), datei);
        EXPECT_EQ(b[0].at("datasets"), std::to_string(d.size()));
        for (std::size_t i = 0; i < d.size(); ++i) {
            const TMPDataSet &s = *d[i];
            const auto &t = b[i + 1];
            EXPECT_EQ(t.at("dataset"), std::to_string(i));
            EXPECT_EQ(t.at("name"), s.Name);
            // The unit is shown as the letter, a tab, then the unit's name.
            EXPECT_EQ(t.at("unit"), std::string(1, s.Typ) + "\t" + Einheit_(s.Typ));
            EXPECT_EQ(t.at("points"), std::to_string(s.Anzahl));
            std::vector<double> punkte, grenzen;
            for (int p = 0; p < s.Anzahl; ++p)
                punkte.push_back(s.Punkt(p));
            for (int g = 1; g <= 3; ++g)
                grenzen.push_back(s.GetGrenzwert(g));
            // Compared as lists of doubles, value by value.
            EXPECT_EQ(Zahlen(t.at("values")), punkte) << datei << " " << s.Name;
            EXPECT_EQ(Zahlen(t.at("limits")), grenzen) << datei << " " << s.Name;
        }
    }
    // What that reads, spelled out.
    const auto b = Bloecke(Run({"mp", "bedroom.4PM"}).Out);
    EXPECT_EQ(b.at(1).at("name"), "B 3D [nT]");
    EXPECT_EQ(b.at(1).at("values"), "12.4 48 160.5 610");
    EXPECT_EQ(b.at(3).at("unit"), "U\tmV");
    const auto g = Bloecke(Run({"mp", "g.6PM"}).Out);
    ASSERT_EQ(g.size(), 5u);
    EXPECT_EQ(g[1].at("name"), "e1 [V/m]");
    EXPECT_EQ(g[1].at("values"), "1.5 1.25 0 -1000 0 0");
    EXPECT_EQ(g[2].at("name"), "e 2 [V/m]");
    EXPECT_EQ(g[3].at("name"), "b1 [nT]");

    // JSON, read back with Python.
    const TLauf j = Run({"mp", "g.6PM", "--json"}, (Dir / "g.json").string());
    ASSERT_EQ(j.Rc, 0) << j.Err;
    const TLauf p = Python("import json, sys\n"
                           "o = json.load(open(sys.argv[1], encoding='utf-8'))\n"
                           "print(o['file'])\n"
                           "for d in o['datasets']:\n"
                           "    print(d['index'], d['name'], d['unit_letter'], d['unit'], d['points'],\n"
                           "          ' '.join(repr(v) for v in d['values']), ' '.join(repr(v) for v in d['limits']),\n"
                           "          sep='|')\n",
                           "g.json");
    if (p.Rc == 127)
        GTEST_SKIP() << "no python3";
    ASSERT_EQ(p.Rc, 0) << p.Err;
    const auto z = Zeilen(p.Out);
    ASSERT_EQ(z.size(), 5u) << p.Out;
    EXPECT_EQ(z[0], "g.6PM");
    for (std::size_t i = 0; i < 4; ++i) {
        std::vector<std::string> f;
        std::istringstream in(z[i + 1]);
        for (std::string s; std::getline(in, s, '|');)
            f.push_back(s);
        ASSERT_EQ(f.size(), 7u) << z[i + 1];
        EXPECT_EQ(f[0], std::to_string(i));
        EXPECT_EQ(f[1], g[i + 1].at("name"));
        // The unit letter and unit name must give the same pair as the text output.
        EXPECT_EQ(f[2] + "\t" + f[3], g[i + 1].at("unit"));
        // Six points per dataset, two more than the file has value lines.
        EXPECT_EQ(f[4], "6");
        EXPECT_EQ(Zahlen(f[5]), Zahlen(g[i + 1].at("values")));
        EXPECT_EQ(Zahlen(f[6]), Zahlen(g[i + 1].at("limits")));
    }
}

TEST_F(ToolTest, CsvOfAMultipointFile)
{
    fs::copy_file(Beispiel("bedroom.4PM"), Dir / "bedroom.4PM");
    ASSERT_EQ(Run({"csv", "bedroom.4PM", "b.csv"}).Rc, 0);
    EXPECT_EQ(dztest::ReadFile(Dir / "b.csv"), "B 3D [nT],E 3D [V/m],HF [mV]\r\n"
                                               "12.4,0.21,4\r\n"
                                               "48,0.85,35\r\n"
                                               "160.5,2.7,260\r\n"
                                               "610,11.5,1450\r\n");
    // A .6PM of four value lines: six rows, as the window draws six points.
    Datei("g.6PM", "bE Date;\"a;b\";c;User\r\n"
                   "01.02.2024 10:00:00,000;0,00001;1e6;\r\n"
                   "01.02.2024 10:00:10,000;2;3;\r\n"
                   "01.02.2024 10:00:20,000;4;5;\r\n"
                   "01.02.2024 10:00:30,000;6;7;\r\n");
    ASSERT_EQ(Run({"csv", "g.6PM", "g.csv", "--sep", ";", "--decimal", ","}).Rc, 0);
    EXPECT_EQ(dztest::ReadFile(Dir / "g.csv"), "\"a;b [mG]\";c [V/m]\r\n"
                                               "0,00001;1000000\r\n"
                                               "2;3\r\n"
                                               "4;5\r\n"
                                               "6;7\r\n"
                                               "0;0\r\n"
                                               "0;0\r\n");
}

TEST_F(ToolTest, BadMultipointFilesGetTheReadersMessages)
{
    // Eleven value lines, more than a .6PM file can hold.
    std::string zuViele = "E Date;X;User\r\n";
    for (int i = 0; i < 11; ++i)
        zuViele += "01.02.2024 10:00:00,000;1;\r\n";
    // The header has no channels.
    Datei("kopf.4PM", "E Date\r\n01.02.2024 10:00:00,000;1;\r\n");
    Datei("leer.4PM", "E Date;X;User\r\n");
    Datei("viele.6PM", zuViele);
    // The second line has one value where the header names two.
    Datei("kurz.4PM", "E Date;X;Y;User\r\n01.02.2024 10:00:00,000;1\r\n");
    Datei("log.txt", MusterLog);
    fs::create_directory(Dir / "ordner.4PM");
    struct Fall {
        const char *Datei;
        const char *Meldung;
    } faelle[] = {
        {"kopf.4PM", "Bad Header E Date"},
        {"leer.4PM", "Not enough points"},
        {"viele.6PM", "Too many points"},
        {"kurz.4PM", "kurz.4PM\", line 2"},
        {"fehlt.4PM", "fehlt.4PM"},
        {"log.txt", "log.txt: not a multipoint file"},
        {"ordner.4PM", "ordner.4PM: is a directory"},
    };
    for (const Fall &f : faelle) {
        for (const std::vector<std::string> &args :
             {std::vector<std::string>{"mp", f.Datei}, std::vector<std::string>{"mp", f.Datei, "--json"},
              std::vector<std::string>{"csv", f.Datei, "-"}}) {
            // csv turns a log into a table, so log.txt is not an error there.
            if (args[0] == "csv" && std::string(f.Datei) == "log.txt")
                continue; // csv of a log is a log's table
            const TLauf r = Run(args);
            // Each bad file ends the run with exit 1, no output and one line naming the problem.
            EXPECT_EQ(r.Rc, 1) << args[0] << " " << f.Datei;
            EXPECT_EQ(r.Out, "") << f.Datei;
            EXPECT_EQ(Zeilen(r.Err).size(), 1u) << r.Err;
            EXPECT_EQ(r.Err.rfind("dozevuz-tool " + args[0] + ": ", 0), 0u) << r.Err;
            EXPECT_NE(r.Err.find(f.Meldung), std::string::npos) << r.Err;
        }
    }
}

// ---- bad input -------------------------------------------------------------------

TEST_F(ToolTest, BadInputGivesOneLineAndWritesNothing)
{
    Datei("a.txt", MusterLog);
    Datei("leer.txt", "");
    Datei("kopf.txt", "EEr Date;\"X\";\"Y\";User\r\n");
    Datei("kein.txt", "just a line\r\n");
    // Binary bytes, including NULs, that no log begins with.
    Datei("bin.txt", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    // The second row's date, 32 February, does not exist.
    Datei("datum.txt", "Er Date;\"X\";User\r\n01.02.2024 10:00:00,0;1,0;\r\n32.02.2024 10:00:00,0;1,0;\r\n");
    Datei("m.4PM", "EEr Date;\"X\";\"Y\";User\r\n01.02.2024 10:00:00,0;1,0;2,0;\r\n");
    // Eleven value lines, too many for a .4PM file.
    std::string viele = "E Date;\"X\";User\r\n";
    for (int i = 0; i < 11; ++i)
        viele += "01.02.2024 10:00:00,0;1,0;\r\n";
    Datei("viele.4PM", viele);
    // A log's text under the .VKL name, which must still be refused.
    Datei("v.VKL", MusterLog);
    fs::create_directory(Dir / "ordner");
    // Files that are no regular files: refused at once, never waited for.
    ASSERT_EQ(::mkfifo((Dir / "fifo.txt").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((Dir / "fifo.VOK").c_str(), 0600), 0);
    // The fourth line has too few fields, and two lines follow it.
    Datei("teil.txt", "EEr Date;\"X\";\"Y\";User\r\n01.02.2024 10:00:00,0;1,0;2,0;\r\n"
                      "01.02.2024 10:00:01,0;1,0;2,0;\r\n01.02.2024 10:00:02,0;1,0\r\n"
                      "01.02.2024 10:00:03,0;1,0;2,0;c4869\r\n#TTitle\r\n");
    Datei("walk.txt", SpaziergangLog());
    Datei("walk.gpx", Spaziergang);
    // Only one track point.
    Datei("eins.gpx", "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"><time>2024-03-01T08:00:00Z</time></trkpt>"
                      "</trkseg></trk></gpx>");
    // The waypoint's time is no date.
    Datei("zeit.gpx", "<gpx><wpt lat=\"1\" lon=\"2\"><time>soon</time></wpt></gpx>");
    // A document type declaring an entity.
    Datei("dtd.gpx", "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY a \"b\">]><gpx/>");
    // The XML stops before its elements are closed.
    Datei("kaputt.gpx", "<gpx><trk>");
    struct Fall {
        std::vector<std::string> Args;
        std::string Meldung; // a part of the message
        const char *Ziel;    // a file that must not appear, or nullptr
    } faelle[] = {
        {{"info", "fehlt.txt"}, "fehlt.txt", nullptr},
        {{"stats", "ordner"}, "ordner", nullptr},
        {{"info", "leer.txt"}, "\"leer.txt\" is empty", nullptr},
        {{"info", "kein.txt"}, "\"kein.txt\" is not a log: its first line is not a log header", nullptr},
        {{"stats", "kopf.txt"}, "no rows", nullptr},
        {{"csv", "kopf.txt", "k.csv"}, "no rows", "k.csv"},
        {{"resave", "kopf.txt", "k.txt"}, "no rows", "k.txt"},
        {{"info", "datum.txt"}, "the date \"32.02.2024\" is not a valid date", nullptr},
        {{"info", "bin.txt"}, "\"bin.txt\" is not a log", nullptr},
        {{"info", "m.4PM"}, "multipoint", nullptr},
        {{"info", "v.VKL"}, "VKL import is not implemented", nullptr},
        {{"resave", "a.txt", "b.vkl"}, "VKL export is not implemented", "b.vkl"},
        {{"stats", "a.txt", "--range", "2:5"}, "beyond the last row 4", nullptr},
        {{"csv", "a.txt", "fehlt/x.csv"}, "fehlt/x.csv", "fehlt"},
        {{"resave", "a.txt", "fehlt/x.txt"}, "fehlt/x.txt", "fehlt"},
        {{"config", "C.VOK", "--preset", "Nope"}, "Nope", "C.VOK"},
        {{"config", "C.VOK", "--set", "eNope=1"}, "eNope", "C.VOK"},
        {{"config", "C.VOK", "--set", "eAPO=sometimes"}, "off, 6060, 6015, 3005", "C.VOK"},
        {{"config", "C.VOK", "--set", "eAPO=7"}, "eAPO=7", "C.VOK"},
        {{"config", "C.VOK", "--set", "eLaden=80"}, "--internal", "C.VOK"},
        {{"config", "C.VOK", "--time", "2116-02-07 06:28:16"}, "2116-02-07 06:28:15", "C.VOK"},
        {{"config", "C.VOK", "--time", "1980-01-01 00:00:00"}, "1980-01-01 00:00:01", "C.VOK"},
        {{"config", "C.VOK", "--time", "1975-06-01 12:00:00"}, "1980", "C.VOK"},
        {{"config", "fehlt/C.VOK"}, "fehlt/C.VOK", "fehlt"},
        {{"config", "ordner"}, "ordner", nullptr},
        {{"kml", "fehlt.txt", "walk.gpx", "k.kml"}, "fehlt.txt", "k.kml"},
        {{"kml", "walk.txt", "fehlt.gpx", "k.kml"}, "fehlt.gpx", "k.kml"},
        {{"kml", "walk.txt", "ordner", "k.kml"}, "ordner", "k.kml"},
        {{"kml", "walk.txt", "eins.gpx", "k.kml"}, "fewer than two fixes", "k.kml"},
        {{"kml", "walk.txt", "zeit.gpx", "k.kml"}, "zeit.gpx: XMLDateToDateTime", "k.kml"},
        {{"kml", "walk.txt", "dtd.gpx", "k.kml"}, "dtd.gpx", "k.kml"},
        {{"kml", "walk.txt", "kaputt.gpx", "k.kml"}, "kaputt.gpx", "k.kml"},
        {{"kml", "walk.txt", "walk.gpx", "fehlt/k.kml"}, "fehlt/k.kml", "fehlt"},
        {{"kml", "walk.txt", "walk.gpx", "ordner"}, "ordner", nullptr},
        {{"kml", "m.4PM", "walk.gpx", "k.kml"}, "multipoint", "k.kml"},
        // standard output gets nothing either (and no file "-" appears)
        {{"csv", "kopf.txt", "-"}, "no rows", "-"},
        {{"csv", "fehlt.txt", "-"}, "fehlt.txt", "-"},
        {{"kml", "walk.txt", "eins.gpx", "-"}, "fewer than two fixes", "-"},
        {{"kml", "kopf.txt", "walk.gpx", "-"}, "no rows", "-"},
        {{"csv", "viele.4PM", "-"}, "Too many points", "-"},
        {{"csv", "viele.4PM", "m.csv"}, "Too many points", "m.csv"},
        {{"info", "fifo.txt"}, "fifo.txt\": not a regular file", nullptr},
        {{"stats", "/dev/zero"}, "not a regular file", nullptr},
        {{"csv", "fifo.txt", "f.csv"}, "not a regular file", "f.csv"},
        {{"config", "fifo.VOK", "--time", "2024-01-01 00:00:00"}, "fifo.VOK\": not a regular file", nullptr},
        {{"config", "/dev/zero", "--time", "2024-01-01 00:00:00"}, "/dev/zero\": not a regular file", nullptr},
        {{"config", "/dev/urandom", "--time", "2024-01-01 00:00:00"}, "not a regular file", nullptr},
        {{"kml", "walk.txt", "fifo.txt", "k.kml"}, "not a regular file", "k.kml"},
        {{"resave", "teil.txt", "t.txt"}, "teil.txt: read only up to line 4: a row with too few fields; the 2 lines", "t.txt"},
        {{"resave", "teil.txt", "teil.txt"}, "line 4", nullptr},
        {{"xlsx", "kopf.txt", "k.xlsx"}, "no rows", "k.xlsx"},
        {{"xlsx", "fehlt.txt", "k.xlsx"}, "fehlt.txt", "k.xlsx"},
        {{"xlsx", "ordner", "k.xlsx"}, "is a directory", "k.xlsx"},
        {{"xlsx", "m.4PM", "k.xlsx"}, "multipoint", "k.xlsx"},
        {{"xlsx", "a.txt", "k.xlsx", "--range", "2:5"}, "beyond the last row 4", "k.xlsx"},
        {{"xlsx", "a.txt", "k.xlsx", "--channels", "0,3"}, "no channel 3", "k.xlsx"},
        {{"xlsx", "a.txt", "fehlt/k.xlsx"}, "fehlt/k.xlsx", "fehlt"},
        {{"xlsx", "kopf.txt", "-"}, "no rows", "-"},
    };
    // Each case must exit with 1, print nothing on standard output and exactly one line on
    // standard error. The listing before and after must be the same, so no output or temporary
    // file is left behind.
    for (const Fall &f : faelle) {
        const auto vorher = Dateien();
        const TLauf r = Run(f.Args);
        std::string wie;
        for (const auto &a : f.Args)
            wie += a + " ";
        EXPECT_EQ(r.Rc, 1) << wie << r.Err;
        EXPECT_EQ(r.Out, "") << wie;
        EXPECT_EQ(Zeilen(r.Err).size(), 1u) << wie << r.Err;
        EXPECT_EQ(r.Err.rfind("dozevuz-tool " + f.Args[0] + ": ", 0), 0u) << wie << r.Err;
        EXPECT_NE(r.Err.find(f.Meldung), std::string::npos) << wie << r.Err;
        if (f.Ziel) {
            EXPECT_FALSE(fs::exists(Dir / f.Ziel)) << wie;
        }
        // Nothing written, no temporary file left.
        EXPECT_EQ(Dateien(), vorher) << wie;
    }
    // The resave over the log itself was refused before anything was written, so the lines after
    // the bad one are still there.
    EXPECT_NE(dztest::ReadFile(Dir / "teil.txt").find("#TTitle"), std::string::npos) << "the rest is still there";
}

// A log whose reading stopped before the end of its file says where and why;
// a copy of it is written only when asked for.
TEST_F(ToolTest, PartlyReadLogs)
{
    const std::string teil = "EEr Date;\"X\";\"Y\";User\r\n01.02.2024 10:00:00,0;1,0;2,0;\r\n\r\n"
                             "01.02.2024 10:00:02,0;2,0;2,0;c4869\r\n#TTitle\r\n";
    Datei("teil.txt", teil);
    Datei("ganz.txt", "EEr Date;\"X\";\"Y\";User\r\n01.02.2024 10:00:00,0;1,0;2,0;\r\n\r\n\r\n");
    const TLauf r = Run({"info", "teil.txt"});
    ASSERT_EQ(r.Rc, 0) << r.Err;
    EXPECT_EQ(r.Out.substr(r.Out.find("rows:")), "rows: 1\n"
                                                 "first: 2024-02-01T10:00:00.000\n"
                                                 "last: 2024-02-01T10:00:00.000\n"
                                                 "mode: rms\n"
                                                 "range: 0:0\n"
                                                 "title: \n"
                                                 "comments: 0\n"
                                                 "audio_links: 0\n"
                                                 "error_rows: 0\n"
                                                 "stopped: line 3: a blank line\n");
    const TLauf j = Run({"info", "teil.txt", "--json"});
    ASSERT_EQ(j.Rc, 0);
    EXPECT_TRUE(GueltigesJson(j.Out)) << j.Out;
    // JSON also gives the line, the reason and how many lines follow.
    EXPECT_NE(j.Out.find(",\"stopped\":{\"line\":3,\"reason\":\"a blank line\",\"lines_after\":2}}"), std::string::npos)
        << j.Out;
    // Blank lines at the end stop nothing worth a word.
    EXPECT_EQ(Run({"info", "ganz.txt"}).Out.find("stopped"), std::string::npos);
    // Where reading stopped at trailing blank lines, the JSON still carries "stopped", as null.
    EXPECT_NE(Run({"info", "ganz.txt", "--json"}).Out.find(",\"stopped\":null}"), std::string::npos);

    // resave: refused, naming the line, over the log itself too; --partial
    // writes the rows read.
    const TLauf nein = Run({"resave", "teil.txt", "teil.txt"});
    EXPECT_EQ(nein.Rc, 1);
    EXPECT_NE(nein.Err.find("line 3: a blank line; the 2 lines after it would be lost"), std::string::npos) << nein.Err;
    // The refused resave over itself leaves the file byte for byte as it was.
    EXPECT_EQ(dztest::ReadFile(Dir / "teil.txt"), teil);
    const TLauf ja = Run({"resave", "teil.txt", "kopie.txt", "--partial"});
    ASSERT_EQ(ja.Rc, 0) << ja.Err;
    const TLauf k = Run({"info", "kopie.txt"});
    EXPECT_NE(k.Out.find("rows: 1\n"), std::string::npos) << k.Out;
    // The copy holds only the rows read, so it reads to its end without stopping.
    EXPECT_EQ(k.Out.find("stopped"), std::string::npos) << k.Out;
    EXPECT_EQ(Run({"resave", "ganz.txt", "ganz2.txt"}).Rc, 0);
}

TEST_F(ToolTest, AReadErrorIsAFileError)
{
    // As root a file without permissions still reads; a file whose reading
    // fails does the same on every account.
    if (!fs::exists("/proc/self/mem"))
        GTEST_SKIP() << "no /proc/self/mem to give a read error";
    const TLauf r = Run({"info", "/proc/self/mem"});
    EXPECT_EQ(r.Rc, 1) << r.Err;
    EXPECT_EQ(Zeilen(r.Err).size(), 1u) << r.Err;
}

TEST_F(ToolTest, AnUnreadableFileIsAFileError)
{
    // As root, a file without permissions can still be read, so the test is skipped then.
    if (!dztest::FilePermissionsApply())
        GTEST_SKIP() << "file permissions do not stop reading as root";
    Datei("a.txt", MusterLog);
    fs::permissions(Dir / "a.txt", fs::perms::none);
    const TLauf r = Run({"info", "a.txt"});
    EXPECT_EQ(r.Rc, 1) << r.Err;
    EXPECT_NE(r.Err.find("Permission denied"), std::string::npos) << r.Err;
}

TEST_F(ToolTest, ControlCharactersOfADamagedFileStayOffTheTerminal)
{
    // The reader's message quotes the bad line; an escape sequence in it is
    // shown escaped, on the one line.
    Datei("x.txt", "Er Date;\"X\";User\r\n01.02.2024 10:00:00,0;1,0;\r\n01.0\x1b[2J.2024 10:00:00,0;1,0;\x9b" +
                       std::string(5000, 'x') + "\r\n");
    const TLauf r = Run({"info", "x.txt"});
    EXPECT_EQ(r.Rc, 1);
    EXPECT_EQ(r.Err.find('\x1b'), std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find('\x9b'), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("01.0\\x1B[2J.2024"), std::string::npos) << r.Err;
    EXPECT_EQ(Zeilen(r.Err).size(), 1u) << r.Err;
    // The quoted line is cut.
    EXPECT_LT(r.Err.size(), 1200u);

    // The reader has escaped the quoted line: the tool does not escape it
    // again (a NUL shows as \x00, a backslash as \\), while a control
    // character of its own, in a file name, is escaped once.
    const char roh[] = "Er Date;\"X\";User\r\n01.02.2024 10:00:00,0;1,0;\r\n31.02.2024 10:00:00,0;1,0;a\0b\\c\r\n";
    // sizeof roh - 1 keeps the NUL inside the text and drops only the terminating one; a plain
    // std::string(roh) would stop at the NUL.
    Datei("n.txt", std::string(roh, sizeof roh - 1));
    const TLauf n = Run({"info", "n.txt"});
    EXPECT_EQ(n.Rc, 1);
    // The bad row is dated 31 February; its NUL and backslash appear escaped once, as the reader
    // wrote them.
    EXPECT_NE(n.Err.find("1,0;a\\x00b\\\\c"), std::string::npos) << n.Err;
    EXPECT_EQ(n.Err.find("\\\\x00"), std::string::npos) << n.Err;
    const TLauf f = Run({"info", "fehlt\x01.txt"});
    EXPECT_EQ(f.Rc, 1);
    EXPECT_NE(f.Err.find("fehlt\\x01.txt"), std::string::npos) << f.Err;
    EXPECT_EQ(f.Err.find("\\\\x01"), std::string::npos) << f.Err;
}

TEST_F(ToolTest, StoreThatCannotBeReadIsAFileError)
{
    // A store whose reading fails (as root too): a link to a file that
    // gives a read error.
    if (!fs::exists("/proc/self/mem"))
        GTEST_SKIP() << "no /proc/self/mem to give a read error";
    fs::create_directories(Dir / "cfg");
    // The preset store is a link to a file that gives a read error.
    fs::create_symlink("/proc/self/mem", Dir / "cfg" / "DOZevuz.ini");
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"presets"}, std::vector<std::string>{"config", "C.VOK"}}) {
        const TLauf r = Run(args);
        EXPECT_EQ(r.Rc, 1) << r.Err;
        EXPECT_EQ(Zeilen(r.Err).size(), 1u) << r.Err;
        EXPECT_NE(r.Err.find("preset store"), std::string::npos) << r.Err;
    }
    // config fails before it writes anything.
    EXPECT_FALSE(fs::exists(Dir / "C.VOK"));
}

TEST_F(ToolTest, WrongUsageShowsTheUsage)
{
    Datei("a.txt", MusterLog);
    // Each argument list must end with exit 2, nothing on standard output, a message starting with
    // the tool's name that holds the usage, and no file written.
    const std::vector<std::vector<std::string>> faelle = {
        {},
        {"frobnicate"},
        {"info"},
        {"stats", "--all"},
        {"mp"},
        {"mp", "a.4PM", "b.4PM"},
        {"mp", "a.4PM", "--all"},
        {"info", "a.txt", "--bogus"},
        {"info", "a.txt", "-x"},
        {"stats", "a.txt", "--range", "3"},
        {"stats", "a.txt", "--range", "3:1"},
        {"stats", "a.txt", "--range", "-1:2"},
        {"stats", "a.txt", "--all", "--range", "0:1"},
        {"stats", "a.txt", "--columns", "-1"},
        {"stats", "a.txt", "--columns"},
        {"stats", "a.txt", "--json=yes"},
        {"csv", "a.txt", "o.csv", "--sep", "ab"},
        {"csv", "a.txt", "o.csv", "--sep", ",", "--decimal", ","},
        {"csv", "a.txt", "o.csv", "--decimal", "\""},
        {"csv", "a.txt", "o.csv", "--decimal", "5"},
        {"csv", "a.txt"},
        {"config", "C.VOK", "--time", "2024-01-01"},
        {"config", "C.VOK", "--time", "2024-02-30 00:00:00"},
        {"config", "C.VOK", "--time", "2024-01-01 00:00:00", "--time-now"},
        {"config", "C.VOK", "--set", "eAPO"},
        {"config"},
        {"presets", "extra"},
        {"kml", "a.txt", "t.gpx"},
        {"kml", "a.txt", "t.gpx", "o.kml", "--step", "5s"},
        {"kml", "a.txt", "t.gpx", "o.kml", "--value", "median"},
        {"kml", "a.txt", "t.gpx", "o.kml", "--scale", "3"},
        {"kml", "a.txt", "t.gpx", "o.kml", "--channels", "some"},
        {"kml", "a.txt", "t.gpx", "o.kml", "--shift", "soon"},
        {"kml", "a.txt", "t.gpx", "o.kml", "--shift", "2000000"},
        {"kml", "a.txt", "t.gpx", "o.kml", "--shift"},
        {"xlsx", "a.txt"},
        {"xlsx", "a.txt", "o.csv"},
        {"xlsx", "a.txt", "o.xlsx", "--range", "3:1"},
        {"xlsx", "a.txt", "o.xlsx", "--range", "x"},
        {"xlsx", "a.txt", "o.xlsx", "--channels", "some"},
        {"xlsx", "a.txt", "o.xlsx", "--channels", "0,,1"},
        {"xlsx", "a.txt", "o.xlsx", "--all"},
    };
    for (const auto &args : faelle) {
        std::string wie;
        for (const auto &a : args)
            wie += a + " ";
        const auto vorher = Dateien();
        const TLauf r = Run(args);
        EXPECT_EQ(r.Rc, 2) << wie << r.Err;
        EXPECT_EQ(r.Out, "") << wie;
        EXPECT_EQ(r.Err.rfind("dozevuz-tool", 0), 0u) << wie << r.Err;
        EXPECT_NE(r.Err.find("usage: dozevuz-tool"), std::string::npos) << wie << r.Err;
        EXPECT_EQ(Dateien(), vorher) << wie;
    }
}

TEST_F(ToolTest, HelpAndVersion)
{
    // Every command answers --help with its usage and --version with the number, with exit 0, even
    // without its arguments.
    for (const char *cmd : {"info", "stats", "resave", "csv", "xlsx", "kml", "plot", "mp", "config", "presets"}) {
        const TLauf h = Run({cmd, "--help"});
        EXPECT_EQ(h.Rc, 0) << cmd;
        EXPECT_EQ(h.Out.rfind(std::string("usage: dozevuz-tool ") + cmd, 0), 0u) << h.Out;
        // Help comes first, even before a missing argument.
        const TLauf v = Run({cmd, "--version"});
        EXPECT_EQ(v.Rc, 0) << cmd;
        EXPECT_EQ(v.Out, "178\n");
    }
    EXPECT_EQ(Run({"--version"}).Out, "178\n");
    EXPECT_EQ(Run({"SL", "de", "--version"}).Out, "178\n");
    const TLauf h = Run({"--help"});
    EXPECT_EQ(h.Rc, 0);
    EXPECT_EQ(h.Out.rfind("usage: dozevuz-tool [SL CODE] COMMAND", 0), 0u) << h.Out;
    // After "--" an argument is a file name, even "--help".
    EXPECT_EQ(Run({"info", "--", "--help"}).Rc, 1);
}

TEST_F(ToolTest, OutputThatCannotBeWrittenIsAFailure)
{
    Datei("a.txt", MusterLog);
    // Every write to /dev/full fails with "no space left".
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    Datei("k.txt", KantenLog);
    for (const std::vector<std::string> &args : {std::vector<std::string>{"info", "a.txt"},
                                                 std::vector<std::string>{"stats", "a.txt", "k.txt", "--json"},
                                                 std::vector<std::string>{"csv", "a.txt", "-"},
                                                 std::vector<std::string>{"mp", Beispiel("bedroom.4PM")}}) {
        // Standard output goes to /dev/full, so a failed write must give exit 1 and the message
        // instead of a silent success.
        const TLauf r = Run(args, "/dev/full");
        EXPECT_EQ(r.Rc, 1) << args[0];
        EXPECT_NE(r.Err.find("cannot write the output"), std::string::npos) << r.Err;
    }
}

// ---- xlsx ----------------------------------------------------------------------

// The number after "KEY": in a JSON text from position p on (the text up to
// the next ',' or '}'; "null" stays as it is).
std::string JsonFeld(const std::string &Json, std::size_t p, const std::string &Key)
{
    // Returns the raw text after the key, up to the next ',' or '}', quotes included for a string,
    // or "?" when the key is missing. For {"a":1.5,"b":null} the key b gives "null".
    const std::string k = "\"" + Key + "\":";
    const std::size_t a = Json.find(k, p);
    if (a == std::string::npos)
        return "?";
    const std::size_t b = a + k.size();
    return Json.substr(b, Json.find_first_of(",}", b) - b);
}

// What the workbook's reader gets for a number the library wrote: the
// library writes 16 significant digits.
std::string AlsZelle(const std::string &JsonZahl)
{
    // Rounds to 16 significant digits and parses that back. std::to_string then writes six
    // decimals, as zahl does for the cell, so 5.2 gives "5.200000" on both sides.
    char b[40];
    std::snprintf(b, sizeof b, "%.16G", std::stod(JsonZahl));
    return std::to_string(std::stod(b));
}

TEST_F(ToolTest, XlsxStatisticsAreTheFiguresOfStats)
{
    // The interpreter to use, or empty when none with openpyxl is found.
    const std::string python = dztest::PythonMitOpenpyxl(Dir);
    if (python.empty())
        GTEST_SKIP() << dztest::OhneOpenpyxl;
    Datei("a.txt", MusterLog);
    Datei("k.txt", KantenLog);
    struct Fall {
        const char *Log;
        // xlsx takes no --all: without --range it covers the whole log, so those cases pair it
        // with stats --all.
        std::vector<std::string> StatsBereich, XlsxBereich;
    } faelle[] = {
        {"a.txt", {"--all"}, {}},
        {"a.txt", {"--range", "1:3"}, {"--range", "1:3"}},
        {"k.txt", {"--all"}, {}},
        {"k.txt", {"--range", "1:4"}, {"--range", "1:4"}},
        {"k.txt", {"--range", "2:2"}, {"--range", "2:2"}},
    };
    for (const Fall &f : faelle) {
        const std::string wie = std::string(f.Log) + (f.XlsxBereich.empty() ? "" : " " + f.XlsxBereich[1]);
        const TLauf st = Run(Verbunden({"stats", f.Log, "--json"}, f.StatsBereich));
        ASSERT_EQ(st.Rc, 0) << st.Err;
        const TLauf x = Run(Verbunden({"xlsx", f.Log, "s.xlsx"}, f.XlsxBereich));
        ASSERT_EQ(x.Rc, 0) << x.Err;
        EXPECT_EQ(x.Out, "");
        // Cells of each sheet, as "type\tvalue" by cell name.
        const dztest::TMappeGelesen m = dztest::LiesMappe(python, Dir / "s.xlsx", Dir);
        ASSERT_EQ(m.Rc, 0) << m.Fehler;
        const std::map<std::string, std::string> &z = m.Zellen.at("Statistics");
        // A missing cell gives "null", matching a JSON null. A present one must be a number
        // ("n\t") and is normalised through std::to_string.
        const auto zahl = [&](const std::string &Zelle) {
            const auto it = z.find(Zelle);
            if (it == z.end())
                return std::string("null");
            EXPECT_EQ(it->second.rfind("n\t", 0), 0u) << Zelle << " " << it->second;
            return std::to_string(std::stod(it->second.substr(2)));
        };
        // A text cell is put in quotes, so it compares with the quoted raw text that JsonFeld
        // returns.
        const auto text = [&](const std::string &Zelle) {
            const auto it = z.find(Zelle);
            return it == z.end() ? std::string("null") : "\"" + it->second.substr(2) + "\"";
        };
        // B3 and B4 hold the first and last time.
        EXPECT_EQ(zahl("B3"), AlsZelle(JsonFeld(st.Out, 0, "first"))) << wie;
        EXPECT_EQ(zahl("B4"), AlsZelle(JsonFeld(st.Out, 0, "last"))) << wie;
        // one row per channel from row 9, as many as stats has
        int kanal = 0;
        // Each channel object starts with {"index":. p is moved one past each find so the next
        // search goes on, and the channel's row is 9 plus its position.
        for (std::size_t p = 0; (p = st.Out.find("{\"index\":", p)) != std::string::npos; ++p, ++kanal) {
            const std::string r = std::to_string(9 + kanal), w = wie + " channel " + std::to_string(kanal);
            EXPECT_EQ(zahl("A" + r), AlsZelle(JsonFeld(st.Out, p, "index"))) << w;
            EXPECT_EQ(text("B" + r), JsonFeld(st.Out, p, "name")) << w;
            EXPECT_EQ(text("C" + r), JsonFeld(st.Out, p, "unit")) << w;
            // Columns D to K hold the eight figures in this order.
            const char *spalten = "DEFGHIJK";
            const char *felder[] = {"count", "min", "max", "mean", "sd", "p95", "edges_per_hour", "peak_mean"};
            for (int i = 0; i < 8; ++i) {
                const std::string j = JsonFeld(st.Out, p, felder[i]);
                EXPECT_EQ(zahl(spalten[i] + r), j == "null" ? j : AlsZelle(j)) << w << " " << felder[i];
            }
            EXPECT_EQ(text("L" + r), JsonFeld(st.Out, p, "kind")) << w;
            EXPECT_EQ(zahl("M" + r), AlsZelle(JsonFeld(st.Out, p, "threshold"))) << w;
        }
        EXPECT_GT(kanal, 0) << wie;
        // No row follows the last channel.
        EXPECT_EQ(z.count("A" + std::to_string(9 + kanal)), 0u) << wie;
    }
}

TEST_F(ToolTest, XlsxChannelsRangeAndStandardOutput)
{
    const std::string python = dztest::PythonMitOpenpyxl(Dir);
    if (python.empty())
        GTEST_SKIP() << dztest::OhneOpenpyxl;
    Datei("a.txt", MusterLog);
    // the file and standard output (into a file here, named so that the reader
    // takes it) give the same workbook
    ASSERT_EQ(Run({"xlsx", "a.txt", "f.XLSX", "--channels", "2,0", "--range", "1:3"}).Rc, 0);
    // "-" with standard output sent to stdout.xlsx, so the same reader can open it.
    const TLauf s = Run({"xlsx", "a.txt", "-", "--channels", "2,0", "--range", "1:3"}, (Dir / "stdout.xlsx").string());
    ASSERT_EQ(s.Rc, 0) << s.Err;
    EXPECT_FALSE(fs::exists(Dir / "-"));
    const dztest::TMappeGelesen f = dztest::LiesMappe(python, Dir / "f.XLSX", Dir);
    const dztest::TMappeGelesen o = dztest::LiesMappe(python, Dir / "stdout.xlsx", Dir);
    ASSERT_EQ(f.Rc, 0) << f.Fehler;
    ASSERT_EQ(o.Rc, 0) << o.Fehler;
    EXPECT_EQ(f.Zellen, o.Zellen);
    // the channels in the log's order, whatever the order of the list
    const std::map<std::string, std::string> erwartet = {
        {"A1", "s\ttime"},
        {"B1", "s\tX [V/m]"},
        {"C1", "s\tTotal [mG]"},
        {"D1", "s\tcomment"},
        {"A2", "d\t2024-02-01T10:00:00.600\tdd.mm.yyyy hh:mm:ss.000"},
        {"B2", "n\t2.0"},
        {"C2", "n\t2.5"},
        {"D2", "s\tHi\\nThere"},
        {"A3", "d\t2024-02-01T10:00:00.700\tdd.mm.yyyy hh:mm:ss.000"},
        {"A4", "d\t2024-02-01T10:00:00.800\tdd.mm.yyyy hh:mm:ss.000"},
        {"B4", "n\t4.0"},
        {"C4", "n\t2.5"},
    };
    EXPECT_EQ(f.Zellen.at("Data"), erwartet);

    // "shown": the channels the viewer shows when it opens the log
    ASSERT_EQ(Run({"xlsx", "a.txt", "g.xlsx", "--channels", "shown"}).Rc, 0);
    // Reads the log in this process to learn which channels the viewer shows, and builds their
    // expected headers from column B on, followed by the comment column.
    const auto d = ReadVOKLog((Dir / "a.txt").string(), nullptr, {});
    std::vector<std::string> koepfe;
    for (std::size_t k = 0; k < d->Kanaele.size(); ++k)
        if (d->Sichtbar[k])
            koepfe.push_back("s\t" + d->Kanaele[k]->Name() + " [" + d->Kanaele[k]->EinheitName() + "]");
    const dztest::TMappeGelesen g = dztest::LiesMappe(python, Dir / "g.xlsx", Dir);
    ASSERT_EQ(g.Rc, 0) << g.Fehler;
    for (std::size_t s = 0; s < koepfe.size(); ++s)
        EXPECT_EQ(g.Zellen.at("Data").at(std::string(1, char('B' + s)) + "1"), koepfe[s]);
    EXPECT_EQ(g.Zellen.at("Data").at(std::string(1, char('B' + koepfe.size())) + "1"), "s\tcomment");
}

TEST_F(ToolTest, XlsxIsNotWrittenToATerminal)
{
    Datei("a.txt", MusterLog);
    // A pseudo-terminal pair: the tool's standard output is the slave, so it sees a terminal.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        GTEST_SKIP() << "no pseudo terminal";
    const TLauf r = Run({"xlsx", "a.txt", "-"}, ptsname(master));
    EXPECT_EQ(r.Rc, 1);
    EXPECT_NE(r.Err.find("standard output is a terminal"), std::string::npos) << r.Err;
    // Non-blocking, so read returns at once: 0 or -1 means the tool wrote nothing to the terminal.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    char c;
    EXPECT_LE(read(master, &c, 1), 0);
    close(master);
}

// ---- compare ---------------------------------------------------------------------

// A log of rows one second apart from Tag Uhr (e.g. "01.02.2024", "10:00:00")
// with the given channels ("X" with unit letter B ...) and their samples per row.
std::string VergleichsLog(const std::string &Tag, int Stunde, int Minute, int Sekunde,
                          const std::vector<std::pair<std::string, char>> &Kanaele,
                          const std::vector<std::vector<double>> &Zeilen)
{
    // The header holds each channel's unit letter, then "r Date", the quoted names and "User".
    std::string kopf, namen;
    for (const auto &[n, e] : Kanaele) {
        kopf += e;
        namen += ";\"" + n + "\"";
    }
    std::string t = kopf + "r Date" + namen + ";User\r\n";
    for (std::size_t i = 0; i < Zeilen.size(); ++i) {
        // For Sekunde 5 and i = 9, s = 14 gives 10:00:14; past 59 seconds, the minutes, and then
        // the hours, carry over.
        const int s = Sekunde + int(i);
        char zeit[32];
        std::snprintf(zeit, sizeof zeit, "%02d:%02d:%02d,0", Stunde + (Minute + s / 60) / 60, (Minute + s / 60) % 60,
                      s % 60);
        t += Tag + " " + zeit;
        for (double v : Zeilen[i]) {
            // std::to_string writes six decimals, so 2.5 becomes "2,500000" once the point is
            // replaced by the log's comma.
            std::string w = std::to_string(v);
            std::replace(w.begin(), w.end(), '.', ',');
            t += ";" + w;
        }
        t += ";\r\n";
    }
    return t;
}

// Open log a: X = 1..10, Y = 10, Q = 3 (channel Q only here), 10:00:00..10:00:09.
// Compared log b: Y = 5, X = 2, 4, ..., 20, R = 1 (only here), from 10:00:05.
class CompareTest : public ToolTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first for the environment, then the three logs are written.
        ToolTest::SetUp();
        std::vector<std::vector<double>> a, b;
        for (int i = 0; i < 10; ++i) {
            a.push_back({double(i + 1), 10, 3});
            b.push_back({5, 2.0 * (i + 1), 1});
        }
        Datei("a.txt", VergleichsLog("01.02.2024", 10, 0, 0, {{"X", 'B'}, {"Y", 'B'}, {"Q", 'B'}}, a));
        Datei("b.txt", VergleichsLog("01.02.2024", 10, 0, 5, {{"Y", 'B'}, {"X", 'B'}, {"R", 'B'}}, b));
        // The same rows as b.txt, but a week later and from 10:00:02.
        Datei("b-later.txt", VergleichsLog("09.02.2024", 10, 0, 2, {{"Y", 'B'}, {"X", 'B'}, {"R", 'B'}}, b));
    }
};

// The figures of each log over the overlap are those stats gives for the same
// rows of that log alone; the ratio is the compared mean over the open one.
TEST_F(CompareTest, FiguresOverTheOverlapAreThoseOfStatsForTheSameRows)
{
    struct Fall {
        std::vector<std::string> Args;
        const char *Align;
        const char *Rows, *ComparedRows; // of a and of b
        const char *StatsA, *StatsB;     // the same rows for stats
        double RatioX;
    };
    // Clock: a's rows 5 to 9 (X 6 to 10, mean 8) meet b's rows 0 to 4 (X 2 to 10, mean 6), so the
    // ratio is 6 / 8. Start pairs all ten rows (means 5.5 and 11). With --range 7:9, the means are
    // 9 and 8. Clock-of-day pairs a's rows 2 to 9 (mean 6.5) with b-later's rows 0 to 7 (mean 9).
    const Fall faelle[] = {
        {{"compare", "a.txt", "b.txt"}, "clock", "5:9", "0:4", "5:9", "0:4", 6.0 / 8.0},
        {{"compare", "a.txt", "b.txt", "--align", "start"}, "start", "0:9", "0:9", "0:9", "0:9", 11.0 / 5.5},
        {{"compare", "a.txt", "b.txt", "--range", "7:9"}, "clock", "7:9", "2:4", "7:9", "2:4", 8.0 / 9.0},
        // a week later at 10:00:02: the same clock time on a's date
        {{"compare", "a.txt", "b-later.txt", "--align", "clock-of-day"}, "clock-of-day", "2:9", "0:7", "2:9", "0:7",
         9.0 / 6.5},
    };
    for (const Fall &f : faelle) {
        const TLauf r = Run(f.Args);
        ASSERT_EQ(r.Rc, 0) << r.Err;
        EXPECT_EQ(r.Err, "");
        const auto b = Bloecke(r.Out);
        ASSERT_EQ(b.size(), 3u) << r.Out; // head, X, Y
        EXPECT_EQ(b[0].at("align"), f.Align);
        EXPECT_EQ(b[0].at("rows"), f.Rows);
        EXPECT_EQ(b[0].at("compared_rows"), f.ComparedRows);
        // The index and the name of the channel found in only one log.
        EXPECT_EQ(b[0].at("unmatched"), "2\tQ");
        EXPECT_EQ(b[0].at("unmatched_compared"), "2\tR");
        // A channel's index in a, then its index in b.
        EXPECT_EQ(b[1].at("channel"), "0\t1");
        EXPECT_EQ(b[2].at("channel"), "1\t0");
        const auto sa = Bloecke(Run({"stats", "a.txt", "--range", f.StatsA}).Out);
        const auto sb = Bloecke(Run({"stats", f.Args[2], "--range", f.StatsB}).Out);
        // X is channel 0 of a and 1 of b; Y channel 1 of a and 0 of b
        for (auto [blk, ka, kb] : {std::tuple{1, 1, 2}, std::tuple{2, 2, 1}})
            for (const char *key : {"count", "min", "max", "mean", "p95"})
                EXPECT_EQ(b[std::size_t(blk)].at(key),
                          sa[std::size_t(ka)].at(key) + "\t" + sb[std::size_t(kb)].at(key))
                    << key << " " << r.Out;
        EXPECT_NEAR(std::stod(b[1].at("ratio")), f.RatioX, 1e-12) << r.Out;
        // Y is 10 in a and 5 in b, so its ratio is 0.5 in every case.
        EXPECT_NEAR(std::stod(b[2].at("ratio")), 0.5, 1e-12);
    }
}

TEST_F(CompareTest, JsonIsOneValidObject)
{
    const TLauf r = Run({"compare", "a.txt", "b.txt", "--json"});
    ASSERT_EQ(r.Rc, 0) << r.Err;
    EXPECT_TRUE(GueltigesJson(r.Out)) << r.Out;
    // Exactly one line break: the whole result is one object on one line.
    EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), '\n'), 1);
    for (const char *teil : {"\"align\":\"clock\"", "\"rows\":{\"first\":5,\"last\":9}",
                             "\"open\":{\"count\":5,\"min\":6,\"max\":10,\"mean\":8,", "\"ratio\":0.75",
                             "\"unmatched\":[{\"index\":2,\"name\":\"Q\"}]",
                             "\"unmatched_compared\":[{\"index\":2,\"name\":\"R\"}]"})
        EXPECT_NE(r.Out.find(teil), std::string::npos) << teil << "\n" << r.Out;
}

TEST_F(CompareTest, BadInputGivesOneLine)
{
    // X here has the unit letter 'b', not a's 'B', and Z is not in a, so no channel matches by
    // name and unit.
    Datei("andere.txt", VergleichsLog("01.02.2024", 10, 0, 0, {{"X", 'b'}, {"Z", 'B'}}, {{1, 2}, {3, 4}}));
    Datei("kein.txt", "just a line\r\n");
    struct Fall {
        std::vector<std::string> Args;
        int Rc;
        std::string Meldung;
    } faelle[] = {
        {{"compare", "a.txt", "b-later.txt"}, 1, "b-later.txt: no overlap with a.txt under the alignment clock"},
        {{"compare", "a.txt", "b.txt", "--range", "0:4"}, 1, "no overlap with the rows asked for of a.txt"},
        {{"compare", "a.txt", "andere.txt"}, 1, "andere.txt: no channel matches a channel of a.txt by name and unit"},
        {{"compare", "a.txt", "kein.txt"}, 1, "kein.txt"},
        {{"compare", "a.txt", "fehlt.txt"}, 1, "fehlt.txt"},
        {{"compare", "a.txt", "b.txt", "--range", "0:10"}, 1, "beyond the last row 9"},
        {{"compare", "a.txt", "b.txt", "--align", "day"}, 2, "--align needs clock, start or clock-of-day, not day"},
        {{"compare", "a.txt"}, 2, ""},
    };
    for (const Fall &f : faelle) {
        const TLauf r = Run(f.Args);
        EXPECT_EQ(r.Rc, f.Rc) << f.Args.back() << r.Err;
        EXPECT_EQ(r.Out, "");
        ASSERT_FALSE(Zeilen(r.Err).empty());
        const std::string erste = Zeilen(r.Err)[0];
        EXPECT_EQ(erste.rfind("dozevuz-tool compare: ", 0), 0u) << erste;
        EXPECT_NE(erste.find(f.Meldung), std::string::npos) << erste;
        // Errors that are not usage errors must fit on one line.
        if (f.Rc == 1) {
            EXPECT_EQ(Zeilen(r.Err).size(), 1u) << r.Err;
        }
    }
}

#ifndef DZ_TOOL_HAS_PLOT
TEST_F(ToolTest, PlotSaysItIsMissingFromABuildWithoutQt)
{
    Datei("a.txt", MusterLog);
    // Without plot support the command fails with exit 1 and writes no image.
    const TLauf r = Run({"plot", "a.txt", "a.png"});
    EXPECT_EQ(r.Rc, 1);
    EXPECT_NE(r.Err.find("built without Qt"), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(Dir / "a.png"));
}
#endif

} // namespace
