// Killed saves: each of the program's writers (a log, CONFIG.VOK, the preset
// store, the language file) saves in a child process that is killed with
// SIGKILL at a random moment of the save. After every kill the file must hold
// exactly its old or its new content; temporary files a kill left behind must
// be gone once the next save of the same file ran to its end.
//
//   dz_crashtest [--kills N] [--seed S] [--kinds log,config,presets,language]
//
// Prints the kills and their outcomes per writer and exits with 1 when a file
// was torn, a save that ran to its end failed, or a temporary file stayed.

#include "app/atomicfileu.h"
#include "app/dozevuzu.h"
#include "configurator/configvok.h"
#include "configurator/voreinstu.h"
#include "logdata/logdocument.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

std::string ReadAll(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The temporary files of replacements in a folder.
int TempFiles(const std::string &folder)
{
    int n = 0;
    if (DIR *d = ::opendir(folder.c_str())) {
        while (const dirent *e = ::readdir(d))
            if (std::strncmp(e->d_name, ".dozevuz-", 9) == 0)
                ++n;
        ::closedir(d);
    }
    return n;
}

// One writer under test: Save(v) writes content variant v (0 or 1) to Target
// the way the program does.
struct TWriter {
    std::string Name;
    std::string Target;
    std::function<void(int)> Save;
};

// ---- the contents -------------------------------------------------------------

// A log of several megabytes: four channels, Rows rows, comments and an
// audio link; the variants differ in their values and title.
std::unique_ptr<TLogDocument> MakeLog(int variant, const std::string &target)
{
    constexpr int Rows = 120000;
    auto d = std::make_unique<TLogDocument>();
    d->DateiName = target;
    d->Ueberschrift = variant ? "\"Variant B\",\"second line\"" : "\"Variant A\"";
    const char *namen[] = {"X", "Y", "Z", "3D"};
    for (const char *n : namen) {
        auto k = std::make_unique<TKanal>(n, 'B');
        k->SetAnz(Rows);
        d->Kanaele.push_back(std::move(k));
    }
    d->Zeiten.resize(Rows);
    std::mt19937 gen(static_cast<unsigned>(variant + 1));
    std::uniform_real_distribution<float> wert(0.f, 2000.f);
    for (int r = 0; r < Rows; ++r) {
        d->Zeiten[std::size_t(r)] = 45000.0 + r / 864000.0;
        for (auto &k : d->Kanaele)
            k->Messwerte[std::size_t(r)] = wert(gen);
    }
    for (int r = 0; r < Rows; r += 997)
        d->NeuerKommentar("c" + std::to_string(r + variant), r);
    d->AudioLinks.push_back(TAudioLink{5, "note.wav", ""});
    d->VonIdx = 0;
    d->BisIdx = Rows - 1;
    return d;
}

TWriter LogWriter(const std::string &folder)
{
    const std::string target = folder + "/survey.txt";
    std::shared_ptr<TLogDocument> logs[2] = {MakeLog(0, target), MakeLog(1, target)};
    return {"log", target, [logs](int v) { LogSpeichern(*logs[v], {}); }};
}

// CONFIG.VOK with 16 Ki records carried over from the old file (256 KiB), so
// that its save takes long enough to be killed in the middle.
TWriter ConfigWriter(const std::string &folder)
{
    const std::string target = folder + "/CONFIG.VOK";
    std::string kept;
    for (std::uint32_t i = 0; i < 16384; ++i) {
        char rec[16] = {};
        std::memcpy(rec, &i, sizeof i);
        rec[11] = static_cast<char>(BefehlUebernommen);
        kept.append(rec, sizeof rec);
    }
    std::ofstream(target, std::ios::binary) << kept;
    std::shared_ptr<TConfigVOK> configs[2] = {std::make_shared<TConfigVOK>(), std::make_shared<TConfigVOK>()};
    for (int v = 0; v < 2; ++v) {
        TConfigVOK &c = *configs[v];
        c.Zeit = 45000.5 + v;
        c.Werte.fill(-1);
        for (std::size_t s = 0; s < c.Werte.size(); ++s)
            c.Werte[s] = std::int32_t((s + std::size_t(v)) % 3);
        c.StartZeit = 1000u + unsigned(v);
    }
    return {"config", target, [configs, target](int v) { configs[v]->SaveToFile(target); }};
}

// The preset store with some thousand presets; the variants differ in names.
TWriter PresetWriter(const std::string &folder)
{
    std::shared_ptr<TVoreinstSpeicher> stores[2] = {std::make_shared<TVoreinstSpeicher>(),
                                                    std::make_shared<TVoreinstSpeicher>()};
    for (int v = 0; v < 2; ++v) {
        for (int i = 0; i < 3000; ++i) {
            TVoreinst p;
            p.Seite = i % 2 ? esGereinstellungen : esIntern;
            p.Name = (v ? "Preset B " : "Preset A ") + std::to_string(i);
            p.ID1 = i;
            p.ID2 = v;
            stores[v]->VoreinstEinfuegen(p);
        }
    }
    return {"presets", folder + "/DOZevuz.ini", [stores](int v) { stores[v]->StoreVoreinst(); }};
}

TWriter LanguageWriter(const std::string &folder)
{
    return {"language", folder + "/sprache.txt", [](int v) { SpracheSpeichern(v ? "en" : "de"); }};
}

// ---- the kills ----------------------------------------------------------------

struct TFigures {
    long Kills = 0;       // children ended by the SIGKILL
    long Finished = 0;    // children that ended their save before the signal
    long Old = 0, New = 0, Other = 0;
    long LeftAfterKill = 0; // kills after which a temporary file lay there
    int MostAtOnce = 0;
    long FailedSaves = 0;   // finished children that reported an error
    long LeftAfterSave = 0; // temporary files after a save that ran to its end
    std::size_t Size = 0;
    double SaveMs = 0;
};

// Runs Save(v) in a child; kills it after `delay` microseconds unless that is
// negative. Answers the wait status.
int RunChild(const TWriter &w, int v, long delay)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        try {
            w.Save(v);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s: save failed: %s\n", w.Name.c_str(), e.what());
            ::_exit(1);
        }
        ::_exit(0);
    }
    if (delay >= 0) {
        timespec t {delay / 1000000, (delay % 1000000) * 1000};
        while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
        }
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

bool Succeeded(int status)
{
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TFigures Run(const TWriter &w, const std::string &folder, long kills, std::mt19937_64 &gen)
{
    TFigures f;
    std::string ref[2];
    // Both contents as a save that runs to its end leaves them; the duration
    // of such a save sets the range of the kill moments.
    std::vector<double> ms;
    for (int i = 0; i < 4; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!Succeeded(RunChild(w, i % 2, -1)))
            throw std::runtime_error(w.Name + ": a save without a kill failed");
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        ref[i % 2] = ReadAll(w.Target);
    }
    if (ref[0] == ref[1])
        throw std::runtime_error(w.Name + ": the two contents are the same");
    std::sort(ms.begin(), ms.end());
    f.SaveMs = ms[1];
    f.Size = std::max(ref[0].size(), ref[1].size());
    int cur = 1; // the content the target holds now
    std::uniform_int_distribution<long> moment(0, std::max(1L, long(f.SaveMs * 1100.0)));
    // A save of a small file often ends before the kill (more so on a busy
    // machine or under a sanitizer): attempts go on until enough kills landed.
    for (long attempt = 0; f.Kills < kills && attempt < 20 * kills; ++attempt) {
        const int next = 1 - cur;
        const int status = RunChild(w, next, moment(gen));
        const std::string now = ReadAll(w.Target);
        const int left = TempFiles(folder);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            ++f.Kills;
            if (left > 0)
                ++f.LeftAfterKill;
            f.MostAtOnce = std::max(f.MostAtOnce, left);
        } else {
            ++f.Finished;
            if (!Succeeded(status))
                ++f.FailedSaves;
            f.LeftAfterSave += left;
        }
        if (now == ref[cur]) {
            ++f.Old;
        } else if (now == ref[next]) {
            ++f.New;
            cur = next;
        } else {
            ++f.Other;
            std::fprintf(stderr, "%s: torn file after a kill: %zu bytes\n", w.Name.c_str(), now.size());
            if (!Succeeded(RunChild(w, cur, -1)))
                throw std::runtime_error(w.Name + ": a save without a kill failed");
        }
    }
    // The next save after the last kill, run to its end, leaves nothing.
    if (!Succeeded(RunChild(w, 1 - cur, -1)))
        ++f.FailedSaves;
    f.LeftAfterSave += TempFiles(folder);
    return f;
}

std::string MakeFolder(const std::string &base, const std::string &name)
{
    std::string path = base + "/" + name;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
    return path;
}

int Usage()
{
    std::fprintf(stderr, "usage: dz_crashtest [--kills N] [--seed S] [--kinds log,config,presets,language]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    long kills = 200;
    std::uint64_t seed = std::random_device{}();
    std::string kinds = "log,config,presets,language";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc)
            return Usage();
        if (a == "--kills")
            kills = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--seed")
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--kinds")
            kinds = std::string(",") + argv[++i] + ",";
        else
            return Usage();
    }
    if (kills < 1)
        return Usage();
    if (kinds.front() != ',')
        kinds = "," + kinds + ",";

    const char *tmp = std::getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/dz-crash-XXXXXX";
    if (::mkdtemp(base.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    std::printf("killed saves: %ld kills per writer, seed %llu, in %s\n", kills,
                static_cast<unsigned long long>(seed), base.c_str());
    std::printf("%-9s %9s %8s %6s %9s %6s %6s %6s %11s %8s %11s\n", "writer", "bytes", "save ms", "kills", "finished",
                "old", "new", "other", "temp after", "most at", "temp after");
    std::printf("%-9s %9s %8s %6s %9s %6s %6s %6s %11s %8s %11s\n", "", "", "", "", "first", "", "", "", "a kill",
                "once", "next save");
    std::mt19937_64 gen(seed);
    bool ok = true;
    try {
        struct TKind {
            const char *Name;
            TWriter (*Make)(const std::string &);
        };
        const TKind all[] = {{"log", LogWriter}, {"config", ConfigWriter}, {"presets", PresetWriter},
                             {"language", LanguageWriter}};
        for (const TKind &k : all) {
            if (kinds.find(std::string(",") + k.Name + ",") == std::string::npos)
                continue;
            const std::string folder = MakeFolder(base, k.Name);
            ::setenv("DOZEVUZ_CONFIG_DIR", folder.c_str(), 1); // the settings files land here
            const TWriter w = k.Make(folder);
            const TFigures f = Run(w, folder, kills, gen);
            std::printf("%-9s %9zu %8.1f %6ld %9ld %6ld %6ld %6ld %11ld %8d %11ld\n", w.Name.c_str(), f.Size,
                        f.SaveMs, f.Kills, f.Finished, f.Old, f.New, f.Other, f.LeftAfterKill, f.MostAtOnce,
                        f.LeftAfterSave);
            std::fflush(stdout);
            if (f.Other > 0 || f.FailedSaves > 0 || f.LeftAfterSave > 0 || f.Kills < kills)
                ok = false;
            if (f.Kills < kills)
                std::fprintf(stderr, "%s: only %ld kills landed\n", w.Name.c_str(), f.Kills);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "dz_crashtest: %s\n", e.what());
        ok = false;
    }
    std::printf("%s\n", ok ? "every file old or new, no temporary file after the next save"
                           : "FAILED: see the figures above");
    if (ok) {
        std::error_code ec;
        std::filesystem::remove_all(base, ec);
    }
    return ok ? 0 : 1;
}
