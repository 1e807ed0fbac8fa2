/*
 * Defines the constant tables behind every setting and the lookups between preset ids, values and
 * list positions. EINSTEIG is indexed by TEinstellung, EINSTGREIG by group and the page tables by
 * SeiteIdx, so EinstSeite reaches a setting's page through its row's group. The id lookups scan
 * whole tables and keep the last match. For values that match no choice, GetSubEinstID and
 * GetSubEinstFromID round-trip them as decimal numbers parsed by StrToInt32. SubEinstAn and
 * SubEinstPosition number a setting's choice rows in table order.
 */
#include "configurator/einstellungenu.h"

#include "rtl/errors.h"

#include <algorithm>
#include <charconv>
#include <limits>

// Row s describes setting s of TEinstellung: caption word, preset id, the meter's number (256 to
// 283), largest value, group, active flag and kind. Befehle skips a row whose Maximum is 0, which
// only eNix has, and writes Maximum as both limits of the record.
const std::array<TEinstEig, EinstCount> EINSTEIG = {{
    {wdatei, "eNix", 0, 0, egNix, false, etNix},
    {wmagnetischeFlussdichte, "eMesMagFlussd", 257, 1, egAnzeige, true, etAuswahl},
    {wLEDBlinkModus, "eErgLEDModus", 262, 1, egFreihand, true, etAuswahl},
    {wTausenderzeichen, "eErgTausend", 261, 127, egIntern, true, etAuswahl},
    {wHochpass, "eHochpass", 256, 255, egFreihand, true, etAuswahl},
    {wAPO, "eAPO", 280, 3, egSonstiges, true, etAuswahl},
    {wHolster, "eHolster", 258, 1, egSonstiges, true, etAuswahl},
    {wbelpowerschalter, "eErgLogwann", 260, 255, egSonstiges, true, etAuswahl},
    {wWertauswahl, "eLogMitMax", 270, 255, egIntern, true, etAuswahl},
    {wLog, "eLog3d", 266, 255, egIntern, true, etAuswahl},
    {wisotrop, "eLogIso", 274, 255, egIntern, true, etAuswahl},
    {wextEingang, "eMesExtIn", 267, 255, egIntern, true, etAuswahl},
    {wHFUmrechnen, "eMesHFAnz", 268, 255, egIntern, true, etAuswahl},
    {wLog, "eLogMitMax", 264, 255, egIntern, true, etAuswahl},
    {wLadezustand, "eLaden", 269, 255, egIntern, true, etAuswahl},
    {wWertauswahl, "eXYZsbew", 270, 255, egIntern, true, etAuswahl},
    {wextEingang, "eMKdat", 271, 255, egIntern, true, etAuswahl},
    {wWertauswahl, "eMKsBew", 272, 255, egIntern, true, etAuswahl},
    {wbelpowerschalter, "ebelPowerlog", 273, 255, egIntern, true, etAuswahl},
    {wExtras, "eTestModi259", 259, 255, egIntern, true, etAuswahl},
    {wdatei, "etemp275", 275, 65535, egIntern, true, etGanzzahl},
    {wlautsprecher, "eLautls276", 276, 15, egIntern, true, etGanzzahl},
    {wkopfhoerer, "eLautkh277", 277, 15, egIntern, true, etGanzzahl},
    {wLog, "elog278", 278, 65535, egIntern, true, etGanzzahl},
    {wdatei, "eBatKap279", 279, 65535, egIntern, true, etGanzzahl},
    {w9punktmessungverzoegerung, "eGefMesgAulz281", 281, 3, egFreihand, true, etAuswahl},
    {wdatei, "eRadio282", 282, 65535, egIntern, true, etGanzzahl},
    {wdatei, "eSelbsttest283", 283, 65535, egIntern, true, etGanzzahl},
}};

// Each row is one choice of setting Einst: the id kept in presets, the value written for it and
// its caption. A setting's rows keep table order, and this order is the position numbering of
// SubEinstAn and SubEinstPosition; eLogIntervall's rows carry 0, 5, 10 and 100 for 100 ms to 10 s.
const std::array<TSubEinst, 60> SUBEINST = {{
    {eLogMitMax, "mittelwert", 0, wDerMittelwertdesIntervalls, ""},
    {eLogMitMax, "maximum", 1, wDerMaximalwertdesIntervalls, ""},
    {eLog3D, "mag", 0, wmagnetischeFlussdichte, ""},
    {eLog3D, "elf", 1, welektrischeFeldstaerke, ""},
    {eLogIso, "niw", 0, wnurisotropklbda, ""},
    {eLogIso, "asa", 1, wachsenspezifischeaufzmesswfrq, ""},
    {eMesMagFlussd, "nT", 0, wdatei, "nT"},
    {eMesMagFlussd, "mG", 1, wdatei, "mG"},
    {eMesExtIn, "mv", 0, wdatei, "mV"},
    {eMesExtIn, "vm", 1, wElektrostatiksensor, ""},
    {eMesExtIn, "uT", 2, wmagnetostatiksensor, ""},
    {eMesExtIn, "2u", 3, whf2u, ""},
    {eMesExtIn, "20u", 4, whf20u, ""},
    {eMesExtIn, "200u", 5, whf200u, ""},
    {eMesExtIn, "2000u", 6, whf2m, ""},
    {eMesExtIn, "20m", 7, whf20m, ""},
    {eMesHFanz, "wm", 0, wdatei, "W/m\xC2\xB2"},
    {eMesHFanz, "vm", 1, wdatei, "V/m"},
    {eErgLEDModus, "aktive", 0, wAktiveAnzeigen, ""},
    {eErgLEDModus, "prozent", 1, wProzentual, ""},
    {eErgTausend, "aus", 0, wdurchroteled, ""},
    {eErgTausend, "-", 64, wMinus, ""},
    {eErgTausend, "t", 120, wt, ""},
    {eErgTausend, "H", 118, whusw, ""},
    {eErgTausend, "komma", 82, wkomma, ""},
    {eErgLogwann, "ohne", 0, wohneaufzeichnung, ""},
    {eErgLogwann, "mit", 1, wmitaufzeichnung, ""},
    {eErgHolster, "ohne", 0, wohneholster, ""},
    {eErgHolster, "mit", 1, wmitholster, ""},
    {eHochpass, "5", 0, whp5, ""},
    {eHochpass, "16", 1, whp16, ""},
    {eHochpass, "50", 2, whp50, ""},
    {eHochpass, "mix", 3, whpm16e50, ""},
    {eAPO, "off", 0, wkeineautomatischeabschaltung, ""},
    {eAPO, "6060", 1, wabschaltungnach60minuteninaktivitaet, ""},
    {eAPO, "6015", 2, wabschaltungnach15minuteninaktivitaet, ""},
    {eAPO, "3005", 3, wabschaltungnach5minuteninaktivitaet, ""},
    {eLogIntervall, "100 ms", 0, wdatei, "100 ms"},
    {eLogIntervall, "500 ms", 5, wdatei, "500 ms"},
    {eLogIntervall, "1 s", 10, wdatei, "1 s"},
    {eLogIntervall, "10 s", 100, wdatei, "10 s"},
    {eLaden, "80", 205, wLaden80, ""},
    {eLaden, "100", 255, wladen100, ""},
    {eXYZsbew, "trms", 0, wtrmsmittelwert, ""},
    {eXYZsbew, "peak", 1, wpeakspitzenwert, ""},
    {eMKDat, "eyoas", 0, wmkelektrischefeldsty, ""},
    {eMKDat, "zmag", 1, wmkmagnflussdichtez, ""},
    {eMKDat, "hfsel", 0, hfselection, ""},
    {eMKDat, "hfamb", 2, wmkhfanalysermessbereich, ""},
    {eMKDat, "esond", 3, wmkelektrostatiksonde, ""},
    {eMKDat, "msond", 4, wmkmagnetostatiksonde, ""},
    {eMKsBew, "trms", 0, wtrmsmittelwert, ""},
    {eMKsBew, "peak", 1, wpeakspitzenwert, ""},
    {ebelpowerlog, "schalter", 0, wjeweilsaktuelleschalterstellungen, ""},
    {ebelpowerlog, "oben", 1, wobengewaehltevoreinstellung, ""},
    {eTestmodi259, "keiner", 0, wdatei, "Keiner"},
    {eTestmodi259, "kaldaten", 1, wdatei, "KalDaten"},
    {egefmesgauslz281, "kuerzer", 0, wKuerzer, ""},
    {egefmesgauslz281, "mittel", 2, wMittel, ""},
    {egefmesgauslz281, "laenger", 3, wLaenger, ""},
}};

// Indexed by TEinstGruppe: egAnzeige, egFreihand and egSonstiges lead to the device-settings page,
// egIntern to the internal page and egNix to esNix.
const std::array<TEinstGrEig, GruppeCount> EINSTGREIG = {{
    {wdatei, esNix},
    {wAnzeige, esGereinstellungen},
    {wFreihandmessungvereinfachen, esGereinstellungen},
    {wsonstiges, esGereinstellungen},
    {wBis, esIntern},
}};

const std::array<TWord, SeiteCount> EINSTSBEZ = {wdatei, wdatei, wGeraeteeinstellungen, wBis};
// Ids in SeiteIdx order: "ALL" is esAll, "NIX" esNix, "gereinst" esGereinstellungen and "intern"
// esIntern.
const std::array<std::string_view, SeiteCount> EINSTSID = {"ALL", "NIX", "gereinst", "intern"};
const std::array<TEinstHints, 1> EINSTHINTS = {{{eNix, wdatei}}};

std::int32_t StrToInt32(std::string_view s)
{
    std::string_view digits = s;
    // One leading '+' is dropped before parsing, because from_chars itself accepts only a '-'
    // sign.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    std::int32_t v = 0;
    const char *end = digits.data() + digits.size();
    // An out-of-range number sets ec, and trailing text leaves p short of end; the check below
    // raises on both, so "12a" and "2147483648" fail just as "+" alone does.
    const auto [p, ec] = std::from_chars(digits.data(), end, v);
    // from_chars accepts "-" followed by digits only; "+-1" and "" are refused.
    if (digits.empty() || (s.size() > digits.size() && digits.front() == '-') || ec != std::errc() ||
        p != end)
        throw rtl::EConvertError("\"" + std::string(s) + "\" is an invalid integer");
    return v;
}

std::string GetSubEinstID(TEinstellung s, std::int32_t v)
{
    std::string_view found;
    bool any = false;
    for (const TSubEinst &r : SUBEINST)
        if (r.Einst == s && static_cast<std::int32_t>(r.Wert) == v) {
            found = r.ID;
            any = true;
        }
    if (any)
        return std::string(found);
    // A number whose text is the id of another choice of s (eAPO 6015 against
    // the choice "6015") gets leading zeros, so that it reads back as itself.
    std::string zahl = std::to_string(v);
    // Zeros go after a '-' sign, otherwise in front. The loop repeats while the padded text still
    // names a choice, and "06015" reads back through GetSubEinstFromID's number branch as 6015.
    const std::size_t ziffern = v < 0 ? 1 : 0;
    auto istId = [&](std::string_view t) {
        return std::any_of(SUBEINST.begin(), SUBEINST.end(), [&](const TSubEinst &r) { return r.Einst == s && r.ID == t; });
    };
    while (istId(zahl))
        zahl.insert(ziffern, 1, '0');
    return zahl;
}

std::int32_t GetSubEinstFromID(TEinstellung s, std::string_view id)
{
    bool any = false;
    std::int32_t v = 0;
    for (const TSubEinst &r : SUBEINST)
        if (r.Einst == s && r.ID == id) {
            v = r.Wert;
            any = true;
        }
    if (any)
        return v;
    // An id that names no choice but starts with '-' or a digit must be a whole number, so "-" or
    // "5x" raise; any other id, the empty one included, gives 0.
    if (!id.empty() && (id.front() == '-' || (id.front() >= '0' && id.front() <= '9')))
        return StrToInt32(id);
    return 0;
}

TEinstellung GetEinstFromID(std::string_view id)
{
    TEinstellung found = eNix;
    for (std::size_t s = 0; s < EinstCount; ++s)
        if (EINSTEIG[s].ID == id)
            found = static_cast<TEinstellung>(s);
    return found;
}

TEinstSeite GetSeiteFromID(std::string_view id)
{
    TEinstSeite found = esNix;
    for (std::size_t i = 0; i < SeiteCount; ++i)
        if (EINSTSID[i] == id)
            found = static_cast<TEinstSeite>(static_cast<int>(i) - 1);
    return found;
}

std::string SubEinstText(const TSubEinst &r)
{
    // The fixed text wins, so unit captions such as "mV" are never translated.
    if (!r.Text.empty())
        return std::string(r.Text);
    return TR(r.Wort);
}

int SubEinstAnzahl(TEinstellung s)
{
    return static_cast<int>(std::count_if(SUBEINST.begin(), SUBEINST.end(),
                                          [s](const TSubEinst &r) { return r.Einst == s; }));
}

const TSubEinst *SubEinstAn(TEinstellung s, int pos)
{
    int n = 0;
    for (const TSubEinst &r : SUBEINST)
        if (r.Einst == s && n++ == pos)
            return &r;
    return nullptr;
}

int SubEinstPosition(TEinstellung s, std::int32_t v)
{
    int n = 0, found = -1;
    // Counts positions in the same way as SubEinstAn, so SubEinstAn(s, SubEinstPosition(s, v)) is
    // a row with value v whenever one exists.
    for (const TSubEinst &r : SUBEINST)
        if (r.Einst == s) {
            if (static_cast<std::int32_t>(r.Wert) == v)
                found = n;
            ++n;
        }
    return found;
}
