// The configurator's state without a window: the value of every setting as
// its control holds it, the selected preset of each page, the meter's clock
// and the timed switch-on and switch-off. The configurator window shows and
// edits one of these; dozevuz-tool config fills one from its command line.
// Both write CONFIG.VOK from the TConfigVOK it builds.
#pragma once

#include "configurator/configvok.h"
#include "configurator/einstellungenu.h"
#include "configurator/quarodateu.h"
#include "configurator/voreinstu.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>

// How the meter switches off after a timed switch-on.
enum TAusschaltArt : std::uint8_t {
    aa_normal,  // by its switch or an empty battery: no switch-off time
    aa_24h,     // 24 hours after the switch-on
    aa_36h,     // 36 hours after the switch-on
    aa_stunden, // a number of hours after the switch-on
    aa_tage,    // a number of days after the switch-on
    aa_zeit,    // at a time of its own
};

// The time t as the clock fields show and give it back: whole seconds (the
// nearest, halves away from zero) after the date t lies on.
TDateTimeValue GanzeSekunden(TDateTimeValue t);

class TKonfiguration {
public:
    // Intern: the internal page is edited too and its settings are written.
    // Every page shown opens with its first preset chosen and applied. Jetzt
    // is the computer's time: the clock starts at it, and the switch-on and
    // switch-off at the start of its day.
    TKonfiguration(TVoreinstSpeicher &Speicher, bool Intern, TDateTimeValue Jetzt);

    bool Intern() const { return FIntern; }
    // The device settings page always; the internal page in internal mode.
    bool SeiteGezeigt(TEinstSeite p) const;
    // True when s stands on a page shown: s then has a control.
    bool HatControl(TEinstellung s) const;

    // ---- settings -----------------------------------------------------------
    // The value of s: its number, or the value of its chosen choice; -1 when s
    // has no control or no choice is chosen.
    std::int32_t Wert(TEinstellung s) const;
    // The position of the chosen choice among s's choices; -1 for none (and
    // for number settings).
    int Auswahl(TEinstellung s) const;
    // Puts v into s's control: a number held within -1..Maximum; for a choice
    // setting the last choice with the value v, or no choice when none has it.
    // Nothing when s has no control. True when the control's value changed;
    // a change drops the preset selection of s's page.
    bool SetzeWert(TEinstellung s, std::int32_t v);
    // Chooses the choice at position pos (-1: none); a position beyond the
    // choices is ignored. True when the choice changed (which drops the
    // preset selection of s's page).
    bool SetzeAuswahl(TEinstellung s, int pos);

    // ---- presets ------------------------------------------------------------
    TVoreinstSpeicher &Speicher() const { return FSpeicher; }
    // The position of the selected preset in page p's list; -1 for none.
    int VoreinstAuswahl(TEinstSeite p) const;
    // Selects the preset at position pos of page p's list and puts its values
    // into the page's settings; when that changes a value the selection is
    // dropped again. No preset there: nothing selected, nothing changed.
    void WaehleVoreinst(TEinstSeite p, int pos);
    // Puts the values of v into the settings of v's page (every setting for
    // esAll).
    void VoreinstAnwenden(const TVoreinst &v);
    // Saves the values of the device settings page as a new preset named Name
    // (with random ID1 1..2147483646 and ID2 0..2147483646; settings without
    // control hold 0) and selects it, the last of the page's list. From now
    // on the store is written when the configurator closes, also when Name
    // is empty, which saves nothing (false).
    bool NeueVoreinst(const std::string &Name);
    // Deletes the preset at position pos of page p's list; the list then has
    // no selection. False when there is none at pos.
    bool VoreinstLoeschen(TEinstSeite p, int pos);
    // True once NeueVoreinst was called.
    bool VoreinstGeaendert() const { return FVoreinstGeaendert; }
    // Closing the configurator: writes the preset store when a preset was
    // saved since the start. Raises the store's write error.
    void BeimSchliessen() const;

    // ---- clock and timed switching -----------------------------------------
    // The clock: the computer's time at saving, or the time Zeit.
    bool ZeitVomPC() const { return FZeitVomPC; }
    TDateTimeValue Zeit() const { return FZeit; }
    bool ZeitSync() const { return FZeitSync; }
    void SetzeZeitVomPC(bool v) { FZeitVomPC = v; }
    void SetzeZeit(TDateTimeValue t) { FZeit = GanzeSekunden(t); }
    void SetzeZeitSync(bool v) { FZeitSync = v; }
    // A tick of the computer's clock: with ZeitVomPC the clock shows it.
    // True when the clock took it.
    bool UhrTick(TDateTimeValue Jetzt);
    // The clock's time for a file written at Jetzt.
    TDateTimeValue UhrZeit(TDateTimeValue Jetzt) const { return FZeitVomPC ? Jetzt : FZeit; }

    // Timed switch-on (instead of the switch) at Einschaltzeit.
    bool EinschaltenNachZeit() const { return FEinschaltenNachZeit; }
    TDateTimeValue Einschaltzeit() const { return FEinschaltzeit; }
    TAusschaltArt AusschaltArt() const { return FAusschaltArt; }
    int AusschaltStunden() const { return FAusschaltStunden; }
    int AusschaltTage() const { return FAusschaltTage; }
    TDateTimeValue Ausschaltzeit() const { return FAusschaltzeit; }
    void SetzeEinschaltenNachZeit(bool v) { FEinschaltenNachZeit = v; }
    // The setters below recompute the switch-off time (AusschaltzeitBerechnen).
    void SetzeEinschaltzeit(TDateTimeValue t);
    void SetzeAusschaltArt(TAusschaltArt a);
    void SetzeAusschaltStunden(int n);
    void SetzeAusschaltTage(int n);
    // The switch-off time of its own (aa_zeit).
    void SetzeAusschaltzeit(TDateTimeValue t) { FAusschaltzeit = GanzeSekunden(t); }

    // ---- the file -----------------------------------------------------------
    // The configuration to write at the moment Jetzt: Intern, every setting
    // from eMesMagFlussd on whose Wert is at least 0 (the others 0), the
    // timed switch-on and, unless aa_normal, the switch-off, and the clock.
    // Raises rtl::ERangeError for a switch time the meter cannot hold.
    TConfigVOK ConfigVOK(TDateTimeValue Jetzt) const;

private:
    // The switch-off follows the switch-on: + 1 day, + 1.5 days, + n hours or
    // + n days; kept when the result is not after 1899-12-30. Nothing for
    // aa_normal and aa_zeit.
    void AusschaltzeitBerechnen();
    void Geaendert(TEinstellung s);

    TVoreinstSpeicher &FSpeicher;
    bool FIntern;
    // A number setting's number; a choice setting's chosen position.
    std::array<std::int32_t, EinstCount> FControl {};
    std::array<int, SeiteCount> FVoreinstAuswahl {};
    bool FVoreinstGeaendert = false;
    std::mt19937 FZufall;

    bool FZeitVomPC = true;
    TDateTimeValue FZeit = 0;
    bool FZeitSync = false;
    bool FEinschaltenNachZeit = false;
    TDateTimeValue FEinschaltzeit = 0;
    TAusschaltArt FAusschaltArt = aa_normal;
    int FAusschaltStunden = 1;
    int FAusschaltTage = 1;
    TDateTimeValue FAusschaltzeit = 0;
};
