/*
 * Builds the default channel colours, removes channels, gathers each row's annotations for saving,
 * and decides whether a save target is the partly read source. LogSpeichern builds the annotations
 * with Anhaenge, gives ZeilenTexte one entry per row and writes through WriteVOKLog; only after
 * the write returns does it clear Geaendert and LeseStopp.
 */
#include "logdata/logdocument.h"

#include <random>

#include <sys/stat.h>

#include "logdata/voklogwriteru.h"
#include "rtl/errors.h"
#include "rtl/fileutils.h"
#include "rtl/strutils.h"

std::array<std::uint32_t, MaxKanaele> MakeFarbtabelle(std::uint32_t Seed)
{
    std::array<std::uint32_t, MaxKanaele> t{};
    static const std::uint32_t fest[9] = {0x0000FF, 0xFF0000, 0x00FF00, 0x0080FF, 0xFFAA00,
                                          0xFF00AA, 0x003000, 0x008080, 0x80FF00};
    for (std::size_t i = 0; i < 9; ++i)
        t[i] = fest[i];
    // The same seed always gives the same table; the constructor seeds from random_device, so
    // documents usually differ from index 9 on.
    std::mt19937 gen(Seed);
    std::uniform_int_distribution<std::uint32_t> dist(0, 0xFFFFFE);
    for (std::size_t i = 9; i < MaxKanaele; ++i)
        t[i] = dist(gen);
    return t;
}

TLogDocument::TLogDocument() : Farbtabelle(MakeFarbtabelle(std::random_device{}())) {}

void TLogDocument::NeuerKommentar(std::string_view Gespeichert, std::int32_t Position)
{
    Kommentare.push_back(KommentarAus(Gespeichert, Position));
}

void TLogDocument::Kanal_loeschen(std::int32_t i)
{
    // The MaxKanaele bound keeps the Sichtbar index inside its array.
    if (i < 0 || static_cast<std::size_t>(i) >= Kanaele.size() || static_cast<std::size_t>(i) >= MaxKanaele)
        throw rtl::ERangeError();
    Sichtbar[static_cast<std::size_t>(i)] = false;
    // The last channel fills the gap, so order changes: removing 1 of 0..3 leaves 0, 3, 2.
    // Sichtbar is cleared for slot i only, so the moved channel shows as hidden.
    Kanaele[static_cast<std::size_t>(i)] = std::move(Kanaele.back());
    Kanaele.pop_back();
    Geaendert = true;
}

std::vector<std::string> TLogDocument::Anhaenge() const
{
    std::vector<std::string> a(Zeiten.size());
    const std::int64_t n = static_cast<std::int64_t>(Zeiten.size());
    auto add = [&](std::int32_t r, std::string_view text) {
        // Rows outside 0..n-1 and empty texts add nothing.
        if (r < 0 || r >= n || text.empty())
            return;
        AnhangAnfuegen(a[static_cast<std::size_t>(r)], text);
    };
    for (const TAudioLink &l : AudioLinks)
        if (!l.Name.empty())
            add(l.Zeile, AnmerkungDateiform("A" + l.Name));
    for (const TDispKommentar &k : Kommentare)
        add(k.Position, KommentarDateiform(k));
    return a;
}

void LogSpeichern(TLogDocument &Doc, const TFortschritt &Fortschritt)
{
    if (Doc.Zeiten.empty())
        return;
    if (rtl::UpperCase(rtl::ExtractFileExt(Doc.DateiName)) == ".VKL")
        throw rtl::EInOutError("VKL export is not implemented. Please save as .txt.");
    const std::vector<std::string> anhaenge = Doc.Anhaenge();
    // The writer gets one row text per time, new rows with empty text.
    Doc.ZeilenTexte.resize(Doc.Zeiten.size());
    WriteVOKLog(Doc.DateiName, Doc.Kanaele, Doc.Zeiten, anhaenge, Doc.ZeilenTexte, Doc.WertModus == wm_peak,
                Doc.VonIdx, Doc.BisIdx, Doc.Ueberschrift, Fortschritt);
    Doc.Geaendert = false;
    Doc.LeseStopp.reset();
}

bool UeberschreibtRest(const TLogDocument &Doc, const std::string &Ziel)
{
    if (!Doc.LeseStopp)
        return false;
    const std::string &quelle = Doc.LeseStopp->Datei;
    struct stat a {}, b {};
    // Equal device and inode identify the same file even when reached through another path or a
    // link.
    if (::stat(quelle.c_str(), &a) == 0 && ::stat(Ziel.c_str(), &b) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    // When either is missing, the names decide.
    return rtl::ExpandFileName(quelle) == rtl::ExpandFileName(Ziel);
}
