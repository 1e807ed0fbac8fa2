/*
 * Gathers a command's output in FPuffer and passes it on to its FILE in pieces of about a
 * mebibyte, or into FText when there is no FILE. TZiel sends a document's bytes either through a
 * TAtomicFile or through standard output's TAusgabe.
 */
#include "tool/toolausgabe.h"

#include "app/atomicfileu.h"
#include "tool/toolargs.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace dztool {

namespace {
// What gathers before it is written on to a target.
constexpr std::size_t Schwelle = std::size_t(1) << 20;
} // namespace

TAusgabe &TAusgabe::operator+=(std::string_view s)
{
    FPuffer.append(s);
    // In memory nothing moves to Text before Weiter, so Verwerfen can still drop all of it.
    if (FZiel && FPuffer.size() >= Schwelle)
        Weiter();
    return *this;
}

void TAusgabe::Weiter()
{
    if (!FZiel) {
        FText += FPuffer;
        FPuffer.clear();
        return;
    }
    if (FFehler) {
        FPuffer.clear();
        return;
    }
    // errno is read right after a failed write or flush; once FFehler is set, later calls drop
    // their text without trying.
    const bool ok = (FPuffer.empty() || std::fwrite(FPuffer.data(), 1, FPuffer.size(), FZiel) == FPuffer.size()) &&
                    std::fflush(FZiel) == 0;
    FPuffer.clear();
    if (!ok) {
        const int e = errno;
        FFehler = true;
        throw TAbbruch{ExitDatei, std::string("cannot write the output: ") + std::strerror(e)};
    }
}

bool TAusgabe::Terminal() const { return FZiel && isatty(fileno(FZiel)) == 1; }

bool IstStandardausgabe(std::string_view Ziel) { return Ziel == "-"; }

void KeinBinaerZumTerminal(std::string_view Ziel, std::string_view Was, const TAusgabe &Aus)
{
    if (IstStandardausgabe(Ziel) && Aus.Terminal())
        Dateifehler("standard output is a terminal: " + std::string(Was) +
                    " is not written to it (send it into a pipe or a file)");
}

TZiel::TZiel(const std::string &Name, TAusgabe &Aus) : FAus(Aus)
{
    if (!IstStandardausgabe(Name))
        FDatei = std::make_unique<TAtomicFile>(Name);
}

TZiel::~TZiel() = default;

void TZiel::Write(std::string_view s)
{
    if (FDatei)
        FDatei->Write(s);
    else
        FAus += s;
}

void TZiel::Commit()
{
    // For standard output, Commit writes the whole gathered document on.
    if (FDatei)
        FDatei->Commit();
    else
        FAus.Weiter();
}

} // namespace dztool
