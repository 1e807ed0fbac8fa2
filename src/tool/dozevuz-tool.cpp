// dozevuz-tool: the program's rules for scripts and servers, without windows.
#include "app/translateu.h"
#include "tool/toolcmd.h"
#ifdef DZ_TOOL_PLOT
#include "tool/plotcommand.h"
#include "tool/reportcommand.h"
#endif

#include <cstdio>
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
    dztool::SetzeReport(dztool::Report);
#endif
    // Standard output and standard error are written as the command goes.
    dztool::TAusgabe aus(stdout), fehler(stderr);
    return dztool::ToolMain(args, aus, fehler);
}
