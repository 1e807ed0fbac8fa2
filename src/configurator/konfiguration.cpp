/*
 * Holds the configurator's state apart from any window: one control value per setting in FControl,
 * the selected preset of each page, the clock, and the timed switch-on and switch-off. Setting
 * changes go through SetzeWert or SetzeAuswahl, which clamp or check the value and, on a real
 * change, clear the page's preset selection through Geaendert. Presets are applied by passing
 * their values back through SetzeWert. The switch-time setters recompute the switch-off time, and
 * ConfigVOK gathers everything into the file record for a given moment.
 */
#include "configurator/konfiguration.h"

#include <algorithm>
#include <cmath>

TDateTimeValue GanzeSekunden(TDateTimeValue t)
{
    // The date is the whole part toward zero; the time of day the nearest
    // whole second of the fraction's size, carried into the date at 24:00.
    double tage = std::trunc(t);
    // The fraction is taken as an absolute value and added back to the truncated date, so -1.25
    // gives -1 + 0.25 = -0.75.
    long long sek = std::llround(std::fabs(t - tage) * 86400.0);
    // A fraction within half a second of midnight rounds to 86400 and carries into the date:
    // 2.999999999 gives 86400 s, so the result is 3.0.
    if (sek >= 86400) {
        sek -= 86400;
        tage += t < 0 ? -1 : 1;
    }
    return tage + static_cast<double>(sek) / 86400.0;
}

// FControl and FVoreinstAuswahl must be filled before WaehleVoreinst runs, because SetzeWert
// compares against FControl and Geaendert writes FVoreinstAuswahl.
TKonfiguration::TKonfiguration(TVoreinstSpeicher &Speicher, bool Intern, TDateTimeValue Jetzt)
    : FSpeicher(Speicher), FIntern(Intern), FZufall(std::random_device{}())
{
    for (std::size_t i = 0; i < EinstCount; ++i)
        FControl[i] = EINSTEIG[i].Typ == etGanzzahl ? 0 : -1; // number fields start at 0, choices at none
    // -1 means no preset is selected.
    FVoreinstAuswahl.fill(-1);
    FZeit = GanzeSekunden(Jetzt);
    FEinschaltzeit = FAusschaltzeit = std::trunc(Jetzt);
    for (const TEinstSeite p : {esGereinstellungen, esIntern})
        if (SeiteGezeigt(p))
            WaehleVoreinst(p, 0);
}

bool TKonfiguration::SeiteGezeigt(TEinstSeite p) const
{
    return p == esGereinstellungen || (p == esIntern && FIntern);
}

// eNix never has a control, whatever its page.
bool TKonfiguration::HatControl(TEinstellung s) const { return s != eNix && SeiteGezeigt(EinstSeite(s)); }

std::int32_t TKonfiguration::Wert(TEinstellung s) const
{
    if (!HatControl(s))
        return -1;
    if (EINSTEIG[s].Typ == etGanzzahl)
        return FControl[s];
    // SubEinstAn maps the stored position to its choice; a null result (for example position -1)
    // yields -1.
    const TSubEinst *r = SubEinstAn(s, FControl[s]);
    return r ? static_cast<std::int32_t>(r->Wert) : -1;
}

int TKonfiguration::Auswahl(TEinstellung s) const
{
    // Only choice settings have a position; number settings and settings without a control give
    // -1.
    return HatControl(s) && EINSTEIG[s].Typ != etGanzzahl ? FControl[s] : -1;
}

// Any edit of a setting leaves its page no longer matching a preset.
void TKonfiguration::Geaendert(TEinstellung s) { FVoreinstAuswahl[SeiteIdx(EinstSeite(s))] = -1; }

bool TKonfiguration::SetzeWert(TEinstellung s, std::int32_t v)
{
    if (!HatControl(s))
        return false;
    if (EINSTEIG[s].Typ != etGanzzahl)
        return SetzeAuswahl(s, SubEinstPosition(s, v));
    // With Maximum 100, a value of 250 becomes 100 and -7 becomes -1.
    v = std::clamp<std::int32_t>(v, -1, EINSTEIG[s].Maximum);
    // An unchanged value neither counts as a change nor drops the preset selection.
    if (v == FControl[s])
        return false;
    FControl[s] = v;
    Geaendert(s);
    return true;
}

bool TKonfiguration::SetzeAuswahl(TEinstellung s, int pos)
{
    // Number settings store a number rather than a position, so they are refused here.
    if (!HatControl(s) || EINSTEIG[s].Typ == etGanzzahl || pos >= SubEinstAnzahl(s))
        return false;
    // Every position below -1 means no choice: -5 becomes -1.
    pos = std::max(pos, -1);
    if (pos == FControl[s])
        return false;
    FControl[s] = pos;
    Geaendert(s);
    return true;
}

int TKonfiguration::VoreinstAuswahl(TEinstSeite p) const { return FVoreinstAuswahl[SeiteIdx(p)]; }

void TKonfiguration::WaehleVoreinst(TEinstSeite p, int pos)
{
    // VoreinstIndex maps page p's list position to an index in the store; a negative index means
    // no preset.
    const int idx = FSpeicher.VoreinstIndex(p, pos);
    FVoreinstAuswahl[SeiteIdx(p)] = idx < 0 ? -1 : pos;
    if (idx >= 0)
        VoreinstAnwenden(FSpeicher.Voreinst()[static_cast<std::size_t>(idx)]);
}

void TKonfiguration::VoreinstAnwenden(const TVoreinst &v)
{
    for (std::size_t i = 0; i < EinstCount; ++i) {
        const auto s = static_cast<TEinstellung>(i);
        // Only the settings on the preset's own page are written; each goes through SetzeWert, so
        // values are clamped or mapped.
        if (EinstellungAufSeite(s, v.Seite))
            SetzeWert(s, v.Werte[s]);
    }
}

bool TKonfiguration::NeueVoreinst(const std::string &Name)
{
    // The flag is set before the name check, so even a cancelled name makes closing write the
    // store.
    FVoreinstGeaendert = true;
    if (Name.empty())
        return false;
    TVoreinst v;
    v.Seite = esGereinstellungen;
    v.Name = Name;
    v.ID1 = std::uniform_int_distribution<std::int32_t>(1, 2147483646)(FZufall);
    v.ID2 = std::uniform_int_distribution<std::int32_t>(0, 2147483646)(FZufall);
    for (std::size_t i = 0; i < EinstCount; ++i) {
        const auto s = static_cast<TEinstellung>(i);
        // Only device-page settings with a control are saved; all other entries of Werte keep
        // their default.
        if (EinstSeite(s) == esGereinstellungen && HatControl(s))
            v.Werte[s] = Wert(s);
    }
    FSpeicher.VoreinstEinfuegen(v);
    // The new preset's position is taken as the last entry of the device page's list.
    FVoreinstAuswahl[SeiteIdx(esGereinstellungen)] =
        static_cast<int>(FSpeicher.VoreinstNamen(esGereinstellungen).size()) - 1;
    return true;
}

bool TKonfiguration::VoreinstLoeschen(TEinstSeite p, int pos)
{
    const int idx = FSpeicher.VoreinstIndex(p, pos);
    if (idx < 0)
        return false;
    FSpeicher.VoreinstLoeschen(static_cast<std::size_t>(idx));
    // Positions shift after a deletion, so the old selection would point at another preset.
    FVoreinstAuswahl[SeiteIdx(p)] = -1;
    return true;
}

void TKonfiguration::BeimSchliessen() const
{
    if (FVoreinstGeaendert)
        FSpeicher.StoreVoreinst();
}

bool TKonfiguration::UhrTick(TDateTimeValue Jetzt)
{
    // With ZeitVomPC the clock follows every tick; otherwise it keeps the time entered by hand.
    if (FZeitVomPC)
        SetzeZeit(Jetzt);
    return FZeitVomPC;
}

void TKonfiguration::SetzeEinschaltzeit(TDateTimeValue t)
{
    FEinschaltzeit = GanzeSekunden(t);
    AusschaltzeitBerechnen();
}

void TKonfiguration::SetzeAusschaltArt(TAusschaltArt a)
{
    FAusschaltArt = a;
    AusschaltzeitBerechnen();
}

void TKonfiguration::SetzeAusschaltStunden(int n)
{
    FAusschaltStunden = n;
    AusschaltzeitBerechnen();
}

void TKonfiguration::SetzeAusschaltTage(int n)
{
    FAusschaltTage = n;
    AusschaltzeitBerechnen();
}

void TKonfiguration::AusschaltzeitBerechnen()
{
    TDateTimeValue ende;
    switch (FAusschaltArt) {
    // Einschaltzeit 45000.25 (06:00) gives 45001.25 here, and 45001.75 (18:00 next day) for
    // aa_36h; 30 hours under aa_stunden add 1.25.
    case aa_24h: ende = FEinschaltzeit + 1; break;
    case aa_36h: ende = FEinschaltzeit + 1.5; break;
    case aa_stunden: ende = FEinschaltzeit + FAusschaltStunden / 24.0; break;
    case aa_tage: ende = FEinschaltzeit + FAusschaltTage; break;
    // aa_normal and aa_zeit keep FAusschaltzeit as it is; for aa_zeit it comes from
    // SetzeAusschaltzeit.
    default: return;
    }
    // A result of 0 or less leaves the previous switch-off time in place.
    if (ende > 0)
        FAusschaltzeit = GanzeSekunden(ende);
}

TConfigVOK TKonfiguration::ConfigVOK(TDateTimeValue Jetzt) const
{
    TConfigVOK c;
    c.Intern = FIntern;
    // Settings before eMesMagFlussd are never written, and a value of -1 leaves the entry at its
    // default.
    for (std::size_t i = eMesMagFlussd; i < EinstCount; ++i) {
        const std::int32_t v = Wert(static_cast<TEinstellung>(i));
        if (v >= 0)
            c.Werte[i] = v;
    }
    // A switch-off time is written only together with a timed switch-on.
    if (FEinschaltenNachZeit) {
        c.StartLog(FEinschaltzeit);
        if (FAusschaltArt != aa_normal)
            c.StopLog(FAusschaltzeit);
    }
    c.ZeitSync = FZeitSync;
    c.ZeitVomPC = FZeitVomPC;
    // The clock is either the moment of writing or the time entered by hand.
    c.Zeit = UhrZeit(Jetzt);
    return c;
}
