// dozevuz-tool: the program's rules for scripts and servers, without windows.
#include "app/translateu.h"
#include "tool/toolcmd.h"
#ifdef DZ_TOOL_PLOT
#include "tool/plotcommand.h"
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char *argv[])
{
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);

    // The language as the program chooses it: system, language file, "SL".
    try {
        std::string full, kurz;
        dztool::SystemSprache(full, kurz);
        SetLanguage(full, kurz, args);
    } catch (const std::exception &) {
        Language = l_en;
    }

#ifdef DZ_TOOL_PLOT
    dztool::SetzePlot(dztool::Plot);
#endif
    std::string aus, fehler;
    int rc = dztool::ToolMain(args, aus, fehler);
    if (!aus.empty()) {
        const bool ok = std::fwrite(aus.data(), 1, aus.size(), stdout) == aus.size();
        if ((!ok || std::fflush(stdout) != 0) && rc == dztool::ExitOK) {
            fehler += std::string("dozevuz-tool: cannot write the output: ") + std::strerror(errno) + "\n";
            rc = dztool::ExitDatei;
        }
    }
    if (!fehler.empty())
        std::fwrite(fehler.data(), 1, fehler.size(), stderr);
    return rc;
}
