// Runs a built program (the batch tool) as a child process in a folder, with
// changes to its environment, and answers its exit code and what it printed.
#pragma once

#include "common/testfiles.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dztest {

struct TLauf {
    int Rc = -1;
    std::string Out, Err;
};

// Exe with Args in Dir; Env: a value, or nullopt to remove the variable.
// StdoutPfad replaces the captured standard output (Out stays empty then).
inline TLauf StarteProgramm(const std::string &Exe, const std::filesystem::path &Dir,
                            const std::vector<std::string> &Args,
                            const std::map<std::string, std::optional<std::string>> &Env,
                            const std::string &StdoutPfad = {})
{
    const std::string outPfad = StdoutPfad.empty() ? (Dir / ".out").string() : StdoutPfad;
    const std::string errPfad = (Dir / ".err").string();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(Dir.c_str()) != 0)
            _exit(127);
        for (const auto &[name, wert] : Env) {
            if (wert)
                setenv(name.c_str(), wert->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        const int o = open(outPfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(errPfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (o < 0 || e < 0)
            _exit(127);
        dup2(o, 1);
        dup2(e, 2);
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(Exe.c_str()));
        for (const std::string &a : Args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(Exe.c_str(), argv.data());
        _exit(127);
    }
    TLauf r;
    int status = 0;
    waitpid(pid, &status, 0);
    r.Rc = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (StdoutPfad.empty())
        r.Out = ReadFile(outPfad);
    r.Err = ReadFile(errPfad);
    std::filesystem::remove(Dir / ".out");
    std::filesystem::remove(Dir / ".err");
    return r;
}

} // namespace dztest
