// The configurator window: the meter's clock, the settings pages built from
// the catalogue, presets per page, and writing CONFIG.VOK. It shows and edits
// one TKonfiguration: every input goes to the configuration, and the
// controls show what it holds.
#pragma once

#include "configurator/einstellungenu.h"
#include "configurator/konfiguration.h"
#include "configurator/quarodateu.h"
#include "configurator/voreinstu.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTimer;
class QWidget;

// The questions the window asks; the window owns one. Tests answer them
// without dialogs.
class TConfiguratorFragen {
public:
    virtual ~TConfiguratorFragen() = default;
    // One-line input; false when cancelled.
    virtual bool Eingabe(const std::string &Caption, const std::string &Prompt, std::string &Value) = 0;
    // File-save dialog for CONFIG.VOK; FileName holds the proposed name and
    // takes the chosen one. False when cancelled.
    virtual bool SpeicherDatei(std::string &FileName) = 0;
    // An error the window cannot hand on (writing the presets while closing).
    virtual void Fehler(const std::string &Text) = 0;
};

// The Qt dialogs.
std::unique_ptr<TConfiguratorFragen> QtConfiguratorFragen(QWidget *Owner);

// A group of radio buttons with one selected item or none.
class TRadioGroup;

class TVUVIreF : public QDialog {
public:
    // Intern: the internal page is built and the internal settings are
    // written. The presets come from Speicher, which outlives the window.
    TVUVIreF(TVoreinstSpeicher &Speicher, bool Intern, QWidget *Parent = nullptr);
    ~TVUVIreF() override;

    void SetFragen(std::unique_ptr<TConfiguratorFragen> f);
    // The path of the option s/"settime": BitBtn2 then writes there without a
    // dialog, and about a second after the window is shown Timer1 presses
    // BitBtn2 once. When the window is already shown, Timer1 starts at once.
    void SetSettimePfad(const std::string &Pfad);
    const std::string &SettimePfad() const { return FSettimePfad; }
    bool Intern() const { return FKonfiguration.Intern(); }

    // What the window shows and edits.
    const TKonfiguration &Konfiguration() const { return FKonfiguration; }

    // The value of s's control; -1 when s has no control or nothing is selected.
    std::int32_t HoleEinstellung(TEinstellung s) const { return FKonfiguration.Wert(s); }
    // Puts v into s's control (no item when v is none of its choices).
    void SetzeEinstellung(TEinstellung s, std::int32_t v);
    QWidget *Control(TEinstellung s) const { return Controls[s]; }
    QComboBox *PresetCombo(TEinstSeite p) const { return PresetCombos[SeiteIdx(p)]; }
    QScrollArea *ScrollBox(TEinstSeite p) const { return ScrollBoxes[SeiteIdx(p)]; }
    bool VoreinstGeaendert() const { return FKonfiguration.VoreinstGeaendert(); }

    // Handlers, public so that the launcher's tests and ours can press them.
    void BitBtn2Click();
    void BitBtn3Click();
    void PresetLoeschenClick(TEinstSeite p);
    void PresetComboChange(TEinstSeite p);
    // Presses BitBtn2 (once: the timer is a single shot).
    void Timer1Timer();
    void Timer2Timer();

    // Components.
    QWidget *TastenPanel;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QPushButton *BitBtn3;
    QTabWidget *PageControl;
    QWidget *TimerSheet;
    QGroupBox *ZeitBox;
    QRadioButton *vomPCButton;
    QRadioButton *manuellbutton;
    QDateEdit *Zeit_Datum;
    QSpinBox *Zeit_Std, *Zeit_Min, *Zeit_Sek;
    QCheckBox *tSyncSDC;
    QGroupBox *EinschaltBox;
    QRadioButton *Einschalt_Schalter, *Einschalt_Zeit;
    QDateEdit *Einschalt_Datum;
    QSpinBox *Einschalt_Std, *Einschalt_Min, *Einschalt_Sek;
    QGroupBox *AusschaltBox;
    QRadioButton *Ausschalt_Normal, *Ausschalt_24h, *Ausschalt_36h, *Ausschalt_nh, *Ausschalt_nd, *Ausschalt_zeit;
    QSpinBox *Ausschalt_nh_edit, *Ausschalt_nd_edit;
    QLabel *Ausschalt_nh_lb, *Ausschalt_nd_lb;
    QDateEdit *Ausschalt_Datum;
    QSpinBox *Ausschalt_Std, *Ausschalt_Min, *Ausschalt_Sek;
    QTimer *Timer1;
    QTimer *Timer2;

    static TDateTimeValue GetZeit(QDateEdit *Datum, QSpinBox *Std, QSpinBox *Min, QSpinBox *Sek);
    static void SetZeit(TDateTimeValue t, QDateEdit *Datum, QSpinBox *Std, QSpinBox *Min, QSpinBox *Sek);

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void FormCreate();
    void BaueTimerSheet();
    void BaueSeite(TEinstSeite p);
    void MachControls(QWidget *Parent, TEinstellung s);
    void FuelleControl(QWidget *Control, QLabel *Label, TEinstellung s);
    void EinstSeiteComboAktualisieren(QComboBox *Combo, TEinstSeite p);
    // A control of s changed its value: the configuration takes it.
    void EinstellungGeaendert(TEinstellung s);
    // A field of the timer tab changed: Eingabe hands it to the configuration.
    void UhrEingabe(const std::function<void()> &Eingabe);

    // The controls show the configuration.
    void ZeigeEinstellung(TEinstellung s);
    void ZeigeEinstellungen();
    void ZeigeVoreinstAuswahl(TEinstSeite p);
    void ZeigeUhr();

    TKonfiguration FKonfiguration;
    // Set while the controls are filled from the configuration: their change
    // signals are then no input.
    bool FZeigt = false;
    std::string FSettimePfad;
    std::unique_ptr<TConfiguratorFragen> FFragen;
    std::array<QWidget *, EinstCount> Controls {};
    std::array<QComboBox *, SeiteCount> PresetCombos {};
    std::array<QScrollArea *, SeiteCount> ScrollBoxes {};
};

// The clock's next tick: 1000 ms minus the current millisecond, held within
// 900..1100 ms, so that ticks follow the turn of the second.
int UhrIntervall(int Millisekunde);

// The one configurator window of the program: created at the first call with
// the given presets and internal mode, then shown and raised.
void ShowConfigurator(TVoreinstSpeicher &Speicher, bool intern);
// Option s/"settime": the configurator, whenever it is shown (now or once it
// is created), writes CONFIG.VOK to path without a dialog about a second
// later. Neither creates nor shows the window.
void SetConfiguratorSettime(const std::string &path);
// Shows and raises the configurator when it exists; nothing otherwise.
void FocusConfigurator();
// The window, when it has been created (else nullptr).
TVUVIreF *ConfiguratorWindow();
