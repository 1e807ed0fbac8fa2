// From starting the program with a log to its first complete picture, end to
// end: the real program runs offscreen with DOZEVUZ_ENDE_NACH_BILD=1, which
// ends it once the first picture of the log is on the screen. The counter
// maxrss_MB is the program's peak memory (RSS) with the log open.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../logdata/loggen.h"

extern char **environ;

namespace {

// Runs the program with the arguments and answers its peak RSS in MB; a
// failed start or a non-zero exit ends the benchmark with an error.
double Starten(benchmark::State &state, const std::vector<std::string> &args)
{
    static const std::string konfig = [] {
        char name[] = "/tmp/dz-startbench-XXXXXX";
        const char *d = ::mkdtemp(name);
        return std::string(d ? d : "/tmp");
    }();
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string s(*e);
        if (s.rfind("QT_QPA_PLATFORM=", 0) != 0 && s.rfind("DOZEVUZ_", 0) != 0)
            env.push_back(s);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("DOZEVUZ_ENDE_NACH_BILD=1");
    env.push_back("DOZEVUZ_CONFIG_DIR=" + konfig);
    std::vector<char *> argv, envp;
    std::string prog = DZ_PROGRAMM;
    argv.push_back(prog.data());
    std::vector<std::string> a = args;
    for (std::string &s : a)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    for (std::string &s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    pid_t pid;
    if (::posix_spawn(&pid, prog.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
        state.SkipWithError("cannot start the program");
        return 0;
    }
    int status = 0;
    struct rusage ru {};
    ::wait4(pid, &status, 0, &ru);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        state.SkipWithError("the program did not end normally");
    return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

void StartBisBild(benchmark::State &state)
{
    const std::string datei = BenchLogFile(state.range(0), 4);
    double rss = 0;
    for (auto _ : state)
        rss = Starten(state, {datei});
    state.counters["maxrss_MB"] = rss;
}
BENCHMARK(StartBisBild)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
