#include "configurator/configvok.h"

#include "app/atomicfileu.h"
#include "rtl/errors.h"
#include "rtl/fileutils.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Put16(std::string &out, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>((u >> 8) & 0xFF);
}

void Put32(std::string &out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void ZeitBefehl(std::string &out, std::uint8_t kind, std::uint32_t time)
{
    // Switch-on and switch-off records: twelve bytes, of which byte 11 is the kind.
    out.append(11, '\0');
    out += static_cast<char>(kind);
    Put32(out, time);
}

} // namespace

void WriteSettingByID(std::string &Stream, std::int32_t Nummer, std::int32_t Wert, std::int32_t GrenzeA,
                      std::int32_t GrenzeB, std::uint32_t Argument)
{
    if (Wert < 0)
        return;
    Put16(Stream, Nummer);
    Put16(Stream, Wert);
    Put16(Stream, GrenzeA);
    Put16(Stream, GrenzeB);
    Stream.append(3, '\0');
    Stream += static_cast<char>(BefehlEinstellung);
    Put32(Stream, Argument);
}

TConfigVOK::TConfigVOK() : Zeit(JetztLokal()) {}

std::string TConfigVOK::Befehle() const
{
    std::string out;
    for (std::size_t i = 0; i < EinstCount; ++i) {
        const auto s = static_cast<TEinstellung>(i);
        const TEinstEig &e = EINSTEIG[s];
        if (EinstSeite(s) == esIntern && !Intern)
            continue;
        if (e.Maximum == 0 || Werte[s] < 0)
            continue;
        WriteSettingByID(out, e.Nummer, Werte[s], e.Maximum, e.Maximum, 0xFFFFFFFFu);
    }
    if (StartZeit != 0) {
        ZeitBefehl(out, BefehlEinschalten, StartZeit);
        if (StopZeit != 0) {
            ZeitBefehl(out, BefehlAusschalten, StopZeit);
            WriteSettingByID(out, 19, 0, 0, 2, StopZeit);
            WriteSettingByID(out, 22, 0, 0, 1, StopZeit);
        }
    }
    // The clock is read only now, after everything else is in place.
    const std::uint32_t uhr = DateTimeToQuaro(ZeitVomPC ? JetztLokal() : Zeit);
    Put32(out, uhr);
    out.append(7, '\0');
    out += static_cast<char>(ZeitSync ? BefehlUhrVonKarte : BefehlUhr);
    out += "\xFE\xFF\xFF\xFF";
    return out;
}

std::string UebernommeneBefehle(const std::string &FileName)
{
    std::string kept;
    struct stat st {};
    if (::stat(FileName.c_str(), &st) != 0)
        return kept; // no old file (or a dangling link): nothing to carry over
    // The old target is read only when it is a regular file: a device or a
    // named pipe in its place is refused before anything is read or written.
    const int fd = rtl::OpenForReading(FileName);
    char piece[16];
    for (;;) {
        // A piece is 16 bytes read in one go from the start; a short last piece is dropped.
        std::size_t got = 0;
        while (got < sizeof piece) {
            const ssize_t n = ::read(fd, piece + got, sizeof piece - got);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                const int err = errno;
                ::close(fd);
                throw rtl::EInOutError("Cannot read file \"" + FileName + "\": " + std::strerror(err), err);
            }
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        if (got < sizeof piece)
            break;
        if (static_cast<std::uint8_t>(piece[11]) == BefehlUebernommen)
            kept.append(piece, sizeof piece);
    }
    ::close(fd);
    return kept;
}

void TConfigVOK::SaveToFile(const std::string &FileName) const
{
    const std::string kept = UebernommeneBefehle(FileName);
    TAtomicFile f(FileName);
    f.Write(kept);
    f.Write(Befehle());
    f.Commit();
}
