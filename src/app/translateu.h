// The translation table and the choice of the user-interface language.
//
// Every text the program shows at run time is TR(key): one row of WORDS per
// key, one column per language. A cell holding exactly "it", "fr" or "es"
// has no translation of its own and falls back to the English cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum TLanguage : std::uint8_t { l_de, l_en, l_fr, l_es, l_anderes };

enum TWord : std::uint16_t {
    wdatei, wbearbeiten, woeffnen, wminimum, wmaximum, wmittelwert, // 0
    wsabweichung, w95perzentil, wflankenrate, wanstieg, wrelanstieg, wsteigung, // 6
    wschwelle, wskalierung, wwertoben, wbittekommentar, wbittekanal, wfrage, // 12
    wfrkanalloeschen, wkanalname, wlade, wungueltigedatei, wloeschen, wschwellenwerthint, // 18
    wspeichere, wAnsicht, wKanal, wExtras, wHilfe, wZoom, // 24
    wBeenden, wKommentar, wSpeichern, wSpeichernUnter, wGraphKopieren, wBesonderheitenMarkieren, // 30
    wUeber, wAlles, wHistogrammeKopieren, wskAuto, wAllesKopieren, wSkManu, // 36
    wFlankenAnzeige, wBesonderheitenloeschen, wKanalLoeschen, wKanalUmbenennen, wEinheitenUmrechnen, wFlankenkriteriensetzen, // 42
    wKanaele, wYSkalierung, wschon, wnoch, wgesamt, wfertigum, // 48
    wAbsoluterAnstieg, wRelativerAnstieg, wFlankensteigung, wabsoluterSchwellenwert, wflankenkriterium, wEingang, // 54
    wAusgang, wEinheit, wBeispielwerte, wFormel, wAnzeige, wSekunden, // 60
    wMinuten, wStunden, wTage, wSekunde, wMinute, wStunde, // 66
    wTag, wRechtsklickKommentar, wSichtbareKommentareLoeschen, wExistierendeDateiOeffnen, wfuerAlleKanaeleUebernehmen, wVorgabewert, // 72
    wSumme, wdoSpeichern, wdontSpeichern, wdontClose, wspeichernfrage, wOK, // 78
    wAbbrechen, wJa, wNein, wGrundeinstellungen, wSensoren, wHardware, // 84
    wtimerloeschen, wtimerneu, wGrundzustand, wZurueck, wWeiter, wAnfang, // 90
    wEinschalten, wAusschalten, wModus, wZeitstellen, wFertig, wEin, // 96
    wAus, wEineEinstellung, wEinstellungen, wDatum, wUhrzeit, wOrtszeit, // 102
    wZeitsetzen, wEreignisneu, wEreignisAendern, wEreignisLoeschen, wVerrigeln, wNochBearbeiten, // 108
    wEndeBestimmen, wAktion, wLangzeitaufzeichnung, wPersoenlicheEinstellungen, wMagnetfeld, wEFeld, // 114
    wAnfangSeitenText, wEinschaltenSeitenText, wAusschaltenSeitenText, wModusSeitenText, wZeitStellenSeitenText, wFertigSeitenText, // 120
    wCh4Mod, wMZ, wEY, wEErde, wEKoerper, wTonsignal, // 126
    wTonsignalSeitenText, wLangzeitaufzeichnungsassistent, wZeitpunkte, wSignalbewertung, w3d, wTon, // 132
    wLog, wnichtLoeschen, wzeitpunktloeschenfrage, wHinzufuegen, wGesperrt, wAuto, // 138
    wBand, wFreq, wBody, wHochpass, wmagnEinheit, wHolster, // 144
    wVon, wBis, wZeit, wimmerLog, wnurbeiLog, wTausenderzeichen, // 150
    wUeberschriftsetzen, wCopyHistoDate, wBenutzerergonomie, wLogmodus, wLEDBlinkModus, wMessung, // 156
    wWerte, wZeitsteuerung, wkeine, wwirdvomeinschaltereingeschaltet, wMinus, wt, // 162
    whusw, wkomma, wschraegstrich, wbeibatterieleer, waus24Stunden, waus36Stunden, // 168
    wausinnstunden, wzuvorgegebenerzeit, wnach, wnachstd, wnachtag, wlogeinstellungen, // 174
    wintervall, wmaxmin, w3dkanalbew, wch4bew, wisotrop, wachsenspezifisch, // 180
    wrmswert, wspitzenwert, wMesswert, wEinheiten, wextEingang, wanzeinhHF, // 186
    wLEDs, wAnzeigeeinstellungen, wrotblinkeinheit, wsonstiges, wlogwann, wAPO, // 192
    wmit, wohne, wElektrostatiksensor, wmagnetostatiksensor, torvin, torvinmaxel, // 198
    whf2u, whf20u, whf200u, whf2m, whf20m, wAktiveAnzeigen, // 204
    wProzentual, wLadezustand, wWertauswahl, wMinimalerZeitschritt, wAusgabedatei, wZeitverschiebung, // 210
    wAlle, wAusgewaehlte, wDurchschnitt, wDerMittelwertdesIntervalls, wDerMaximalwertdesIntervalls, wXYZEinstellung, // 216
    wDatenaufzeichnung, wnurisotropklbda, wachsenspezifischeaufzmesswfrq, wmagnetischeFlussdichte, welektrischeFeldstaerke, wlogSignalbewertung, // 222
    wtrmsmittelwert, wpeakspitzenwert, wMesskanaleinstellung, wmkdatenaufzeichnung, wmkelektrischefeldsty, wmkmagnflussdichtez, // 228
    hfselection, wmkhfanalysermessbereich, wmkelektrostatiksonde, wmkmagnetostatiksonde, wAnzeigeeinheiten, wACDCEingang, // 234
    wHochfrequenz, wbelpowerschalter, wqon, wqlog, wmitaufzeichnung, wohneaufzeichnung, // 240
    wjeweilsaktuelleschalterstellungen, wobengewaehltevoreinstellung, wLogIsotropie, weinfachdvgijmwd, wprofidpadjfagswd, wmitholster, // 246
    wohneholster, wKompensationHolster, wHochpassFreihandmessung, wLaden80, wladen100, wFreihandmessungvereinfachen, // 252
    wGeraeteeinstellungen, whp50, whp16, whpm16e50, whp5, wvomPCuebernehmen, // 258
    wmanuelleingeben, wakustischessignal, wlautsprecher, wkopfhoerer, wkeineautomatischeabschaltung, wabschaltungnach60minuteninaktivitaet, // 264
    wabschaltungnach15minuteninaktivitaet, wabschaltungnach5minuteninaktivitaet, wVoreinstellungen, wHintergrundweiss, wAusgangsspannungHF, wHFUmrechnen, // 270
    wdurchroteled, wnurgleicheEinheitenaddieren, whf200m, whf2000m, weinzelnenGraphenKopieren, wWertetabelleerstellen, // 276
    waudiokommentaranfang, waudiokommentarmitte, waudiokomentarende, wspaltentrenner, wverzoegerung, wkomma_echt, // 282
    wstrichpunkt, wtab, wVoreinstellung_auswaehlen, wAuswahlloeschen, walsconfigvokspeichern, walsvoreinstellunginvoksoftinispeichern, // 288
    wWerkseinstellung, wKuerzer, wMittel, wLaenger, w9punktmessungverzoegerung, wleeren, // 294
    wKMLerzeugen, wmitdaten, wohnedaten, wNachLinks, wNachRechts, wZeitbereichSetzen, // 300
    wFarbeTemporaerAendern, wKanaeleSummieren, wSpitzenmittelwert, wMomentanwert, wDauer, wMehrpunktauswertung, // 306
    wDezimaltrennzeichen, wBezeichnung, wBezeichnungeingeben, wkeinlog, // 312
    wRueckgaengig, wWiederherstellen, wHoechstensKanaele, // 316
    wGraphExportieren, wDrucken, wBildgroesse, wBreite, wHoehe, wBildformate, // 319
    wAlleDateien, wZuletztGeoeffnet, wListeLeeren, wWerteAnpassen, // 325
    wlsLeerzeile, wlsEinZeichen, wlsRaute, wlsKeineZiffer, wlsKeinKomma, wlsZuWenigFelder, // 329
    wlsZeitfenster, wlsZuLang, wTeilweiseGelesenMeldung, wTeilweiseGelesen, wTeilgelesenUeberschreiben, // 335
    // the Undo/Redo entries ("%0": the command) and the names of the commands they take back
    wRueckgaengigBefehl, wWiederherstellenBefehl, wKommentarLoeschen, wSchwelleVerschieben, // 340
    wKanaeleSummierenBefehl, wTeslaGaussBefehl, wHFKanalBefehl, wMVmKanalBefehl, wUhrKorrigieren, // 344
    wExportieren, wTabelleExportieren, wTabelleUmfang, wSichtbarerBereich, wGanzesLog, // 349
    // why a file gave no log, a date or time that is none, audio comments without their file
    wLeereDatei, wUngueltigesDatum, wUngueltigeZeit, wAudioNichtGefunden, wAudioDateienFehlen,
    wGemischteEinheiten, // the value axis over channels of different units
    // the survey report
    wBerichtMenue, wBerichtDialog, wBerichtTitel, wBerichtOrt, wBerichtPapier,
    wBerichtHochformat, wBerichtQuerformat, wBerichtAbschnitte, wBerichtAlsPdf, wBerichtDeckblatt,
    wBerichtUebersicht, wBerichtStatistik, wBerichtBaender, wBerichtProfil, wBerichtKommentare,
    wBerichtRoute, wBerichtZeitraum, wBerichtDauer, wBerichtIntervall, wBerichtZeilen,
    wBerichtFehlerzeilen, wBerichtWertmodus, wBerichtProgramm, wBerichtErstellt, wBerichtSeite,
    wBerichtAnzahl, wBerichtGrenzwerte, wBerichtKeineGrenzwerte, wBerichtUnter, wBerichtBereichVonBis,
    wBerichtAb, wBerichtAnteil, wBerichtLaengste, wBerichtKeineStrecke, wBerichtProStunde,
    wBerichtProTag, wBerichtProfilZuKurz, wBerichtKeineKommentare, wBerichtNr, wBerichtAudio,
    wBerichtDateiname, wBerichtDetail, wBerichtDetailMinuten, wBerichtVerschiebung, wBerichtLeererBereich,
    wBerichtKeineWerte, wBerichtKeinKanal, wBerichtGpx, wBerichtGpxVerschiebung, wBerichtGpxVorschlag,
    // comparing with a second log
    wVergleichenMit, wVergleichsAusrichtungMenue, wVergleichEntfernen, wVergleich, wAusrichtung, wAusrichtungUhr,
    wAusrichtungStart, wAusrichtungTageszeit, wVergleichKeinKanal, wVergleichKeineUeberlappung, wVerhaeltnisMittel,
    // the survey report's before/after page
    wBerichtVorherNachher, wBerichtDiesesLog, wBerichtVerglichenesLog, wBerichtLogImVergleich, wBerichtVergleichUeber,
    wBerichtGestrichelt, wBerichtOhnePartner, wBerichtVerglichenOhnePartner, wBerichtVergleichKeinPartner,
    wBerichtVergleichKeineUeberlappung,
    // where in a log a reading error is, after the file's name
    wZeileNr,
    // the weekdays of the time axis, Sunday first
    wSonntag, wMontag, wDienstag, wMittwoch, wDonnerstag, wFreitag, wSamstag,
};

inline constexpr std::size_t WordCount = 439;
inline constexpr std::size_t LanguageCount = 5;

// The texts, row by row: the text of key w in language l is
// WORDS[w * LanguageCount + l]. UTF-8.
extern const std::string_view WORDS[WordCount * LanguageCount];

// The current language; read by TR on every call.
extern TLanguage Language;

// The text of w in the current language, or the English text when the
// current language's cell is a marker.
std::string TR(TWord w);

// Full path of the language file "sprache.txt" in the settings folder (the
// folder is not created).
std::string SprachDatei();

// The language for the given system language identifiers (full, such as
// "de_DE", and the short fallback, such as "de"), the first line of the
// language file (nullptr when there is no file) and the command-line
// arguments without the program name ("SL" and a code force the language).
TLanguage ChooseLanguage(const std::string &systemFull, const std::string &systemShort,
                         const std::string *fileFirstLine, const std::vector<std::string> &args);

// Sets Language at start: reads the first line of SprachDatei() when the file
// exists. A language file that exists but cannot be read is ignored (the
// system language decides), so a damaged file never stops the program.
void SetLanguage(const std::string &systemFull, const std::string &systemShort,
                 const std::vector<std::string> &args);
