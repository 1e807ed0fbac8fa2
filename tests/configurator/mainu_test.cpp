/*
 * Drives the configurator window TVUVIreF through Google Test, using a real QApplication, a
 * temporary settings folder and a scripted TFakeFragen in place of the dialogs. Each test builds a
 * window over the fixture's preset store through Make. It then changes controls or calls the click
 * and timer handlers directly. Finally it checks control counts, the preset combo's state, the
 * store file and the bytes written to CONFIG.VOK. Expected files are built from 16-byte records
 * made by Record, followed by the fixed Clock2024 record. ManualClock makes that clock record
 * reproducible. SetUp loads the store before any window is made, so every window starts with the
 * two factory presets.
 */
#include "configurator/mainu.h"

#include "configurator/configvok.h"
#include "configurator/voreinstu.h"
#include "common/qttestapp.h"
#include "common/testfiles.h"
#include "rtl/errors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Turns each int into one char, so a value from 0 to 255 becomes exactly that byte; Record depends
// on this for the low and high halves it splits off.
std::string Bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int x : b)
        s += static_cast<char>(x);
    return s;
}

// Builds one 16-byte record: nummer, wert and grenze each as a little-endian 16-bit pair, grenze
// twice, then a fixed tail of eight bytes. For example, Record(257, 1, 1) begins 0x01 0x01 0x01
// 0x00 0x01 0x00 0x01 0x00.
std::string Record(int nummer, int wert, int grenze)
{
    return Bytes({nummer & 0xFF, nummer >> 8, wert & 0xFF, wert >> 8, grenze & 0xFF, grenze >> 8, grenze & 0xFF,
                  grenze >> 8, 0, 0, 0, 0x40, 0xFF, 0xFF, 0xFF, 0xFF});
}

// The clock record of 2024-01-01 00:00:00.
const std::string Clock2024 = Bytes({0x80, 0x5A, 0xC3, 0x52, 0, 0, 0, 0, 0, 0, 0, 0x90, 0xFE, 0xFF, 0xFF, 0xFF});

// Stands in for the window's dialogs. It answers from the queued Names and SaveAs, and records
// what the window asked, proposed and reported, so tests can inspect these after the call.
class TFakeFragen : public TConfiguratorFragen {
public:
    // Each call logs "Caption|Prompt" first and then answers with the next queued name. An empty
    // queue acts as a cancelled dialog: the call returns false and leaves Value untouched.
    bool Eingabe(const std::string &Caption, const std::string &Prompt, std::string &Value) override
    {
        Asked.push_back(Caption + "|" + Prompt);
        if (Names.empty())
            return false;
        Value = Names.front();
        Names.pop_front();
        return true;
    }
    // Records the proposed name before answering; an empty SaveAs acts as a cancelled save dialog
    // and leaves FileName as proposed.
    bool SpeicherDatei(std::string &FileName) override
    {
        Proposed = FileName;
        if (SaveAs.empty())
            return false;
        FileName = SaveAs;
        return true;
    }
    void Fehler(const std::string &Text) override { Errors.push_back(Text); }

    std::deque<std::string> Names;
    std::vector<std::string> Asked;
    std::string SaveAs, Proposed;
    std::vector<std::string> Errors;
};

class Configurator : public ::testing::Test {
protected:
    // Sets up the Qt application through dztest::QtTestApp once for the suite, before any test
    // builds a widget.
    static void SetUpTestSuite()
    {
        dztest::QtTestApp<QApplication>();
    }
    // Points the settings folder into the temporary folder so no test reads or writes a real
    // store, and switches to English texts for the label checks. An empty answer from
    // VoreinstStart means the load reported no problem.
    void SetUp() override
    {
        ::setenv("DOZEVUZ_CONFIG_DIR", (Dir / "config").c_str(), 1);
        Language = l_en;
        ASSERT_EQ(Speicher.VoreinstStart(), "");
    }

    // The window takes ownership of the fake through SetFragen, and Fragen is only a raw view of
    // it that is valid while that window lives. Each call overwrites Fragen, so in a test with two
    // windows it refers to the second one's fake.
    std::unique_ptr<TVUVIreF> Make(bool intern)
    {
        auto w = std::make_unique<TVUVIreF>(Speicher, intern);
        auto f = std::make_unique<TFakeFragen>();
        Fragen = f.get();
        w->SetFragen(std::move(f));
        return w;
    }
    // Manual clock at 2024-01-01 00:00:00, so the written file is known.
    static void ManualClock(TVUVIreF &w)
    {
        // Manual mode must be on before the fields are set, or the clock tick would replace them
        // with the computer's time, as ClockFieldsAndTabs shows.
        w.manuellbutton->setChecked(true);
        TVUVIreF::SetZeit(DatumZeitWert(2024, 1, 1, 0, 0, 0), w.Zeit_Datum, w.Zeit_Std, w.Zeit_Min, w.Zeit_Sek);
    }
    // Answers the i-th radio button inside the group box of setting s, in findChildren order; i
    // must be below that box's number of buttons.
    static QRadioButton *Item(TVUVIreF &w, TEinstellung s, int i)
    {
        return w.Control(s)->findChildren<QRadioButton *>().at(i);
    }
    // Runs a local event loop for ms milliseconds so the window's timers, such as the settime
    // timer, can fire inside the test.
    static void Wait(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Tmp is declared before Dir, and members are built in declaration order, so Dir is taken from
    // an already created temporary folder.
    dztest::TTempOrdner Tmp;
    const fs::path Dir = Tmp.Path();
    // One store shared by every window a test makes; later checks read it directly to see what the
    // window inserted or deleted.
    TVoreinstSpeicher Speicher;
    TFakeFragen *Fragen = nullptr;
};

// Both modes show Timer and Device settings with Device settings current, and internal mode adds a
// third page. Over all settings, normal mode counts 7 radio groups and 21 settings without a
// control, and internal mode counts 20 radio groups, 7 spin boxes and 1 without a control. Both
// sums give 28, and a control on the esIntern page may appear only in internal mode.
TEST_F(Configurator, PagesAndControlsFollowTheCatalogue)
{
    for (bool intern : {false, true}) {
        auto w = Make(intern);
        ASSERT_EQ(w->PageControl->count(), intern ? 3 : 2);
        EXPECT_EQ(w->PageControl->tabText(0).toStdString(), "Timer");
        EXPECT_EQ(w->PageControl->tabText(1).toStdString(), "Device settings");
        EXPECT_EQ(w->PageControl->currentIndex(), 1);
        int radio = 0, spin = 0, none = 0;
        for (std::size_t i = 0; i < EinstCount; ++i) {
            const auto s = static_cast<TEinstellung>(i);
            QWidget *c = w->Control(s);
            if (!c)
                ++none;
            else if (qobject_cast<QSpinBox *>(c))
                ++spin;
            else if (qobject_cast<QGroupBox *>(c))
                ++radio;
            if (c && EinstSeite(s) == esIntern) {
                EXPECT_TRUE(intern);
            }
        }
        EXPECT_EQ(radio, intern ? 7 + 13 : 7);
        EXPECT_EQ(spin, intern ? 7 : 0);
        EXPECT_EQ(none, intern ? 1 : 21);
        EXPECT_EQ(w->PresetCombo(esIntern) != nullptr, intern);
    }
    // The label and range checks use the internal window, where eLaustls276 has a spin box whose
    // label shares its parent widget.
    auto w = Make(true);
    EXPECT_EQ(w->Control(eLaustls276)->parentWidget()->findChild<QLabel *>()->text().toStdString(),
              "Loudspeaker 276");
    EXPECT_EQ(qobject_cast<QGroupBox *>(w->Control(eLogIntervall))->title().toStdString(), "Log (264)");
    EXPECT_EQ(qobject_cast<QGroupBox *>(w->Control(eAPO))->title().toStdString(), "Auto Power Off");
    EXPECT_EQ(Item(*w, eMesMagFlussd, 1)->text().toStdString(), "mG");
    auto *temp = qobject_cast<QSpinBox *>(w->Control(eLaustls276));
    EXPECT_EQ(temp->minimum(), -1);
    EXPECT_EQ(temp->maximum(), 15);
    EXPECT_EQ(w->windowTitle().toStdString(), "VUVire");
    // The switch-on and switch-off boxes exist but are hidden; HiddenSwitchingBoxesKeepTheirLogic
    // checks that they still work.
    EXPECT_TRUE(w->EinschaltBox->isHidden());
    EXPECT_TRUE(w->AusschaltBox->isHidden());
    EXPECT_FALSE(w->ZeitBox->isHidden());
}

// The window opens showing the first factory preset's values, yet its preset list of two entries
// has no current item (index -1).
TEST_F(Configurator, StartsWithTheFirstFactoryPresetAndNoSelection)
{
    auto w = Make(false);
    const std::pair<TEinstellung, int> expected[] = {
        {eMesMagFlussd, 0}, {eErgLEDModus, 0}, {eHochpass, 3}, {eAPO, 2},
        {eErgHolster, 1},   {eErgLogwann, 1},  {egefmesgauslz281, 2},
    };
    for (const auto &[s, v] : expected)
        EXPECT_EQ(w->HoleEinstellung(s), v) << int(s);
    EXPECT_EQ(w->PresetCombo(esGereinstellungen)->currentIndex(), -1);
    EXPECT_EQ(w->PresetCombo(esGereinstellungen)->count(), 2);
    EXPECT_EQ(w->HoleEinstellung(eTemperatur275), -1); // no control outside internal mode
}

// Follows one preset through the window: applying it, losing the selection on a change, saving a
// new one under a name from the fake dialog, then writing CONFIG.VOK and the store on close.
TEST_F(Configurator, PresetApplyChangeSaveAndWriteTheFile)
{
    auto w = Make(false);
    QComboBox *combo = w->PresetCombo(esGereinstellungen);

    // Choosing mG changes the unit: the list loses its selection.
    combo->setCurrentIndex(1);
    // setCurrentIndex alone applies nothing here, so the handler is called directly to copy the
    // preset into the controls.
    w->PresetComboChange(esGereinstellungen);
    EXPECT_EQ(w->HoleEinstellung(eMesMagFlussd), 1);
    EXPECT_EQ(combo->currentIndex(), -1);
    // Choosing it again changes nothing: it stays selected.
    combo->setCurrentIndex(1);
    // This time the activated signal is emitted, so the window's connected handler runs as it
    // would on a user's pick.
    emit combo->activated(1);
    EXPECT_EQ(combo->currentIndex(), 1);

    // A click on another power-off choice drops the selection.
    Item(*w, eAPO, 3)->click();
    EXPECT_EQ(w->HoleEinstellung(eAPO), 3);
    EXPECT_EQ(combo->currentIndex(), -1);

    // Save the shown values as a preset.
    Fragen->Names.push_back("Tripod, 5 min");
    // Asks exactly one name, appends the preset to Speicher, and selects it as the third item
    // after the two factory presets.
    w->BitBtn3Click();
    ASSERT_EQ(Fragen->Asked.size(), 1u);
    EXPECT_EQ(Fragen->Asked[0], "Name|Enter Name of new default setting");
    EXPECT_TRUE(w->VoreinstGeaendert());
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(2).toStdString(), "Tripod, 5 min");
    EXPECT_EQ(combo->currentIndex(), 2);
    // back() is the new entry because insertion appends; an ID1 of at least 1 sets it apart from
    // the factory presets, whose ID1 is 0.
    const TVoreinst &mine = Speicher.Voreinst().back();
    EXPECT_EQ(mine.Seite, esGereinstellungen);
    EXPECT_EQ(mine.Werte[eAPO], 3);
    EXPECT_EQ(mine.Werte[eMesMagFlussd], 1);
    EXPECT_GE(mine.ID1, 1);
    EXPECT_GE(mine.ID2, 0);

    // Write CONFIG.VOK through the save dialog.
    ManualClock(*w);
    const fs::path target = Dir / "card" / "CONFIG.VOK";
    fs::create_directories(target.parent_path());
    Fragen->SaveAs = target.string();
    w->show();
    // Proposes CONFIG.VOK to the save dialog, writes to the path the fake answers, and hides the
    // window.
    w->BitBtn2Click();
    EXPECT_EQ(Fragen->Proposed, "CONFIG.VOK");
    EXPECT_FALSE(w->isVisible());
    // Outside internal mode, seven setting records follow in a fixed order, then the clock record.
    // For example, the power-off choice 3 clicked above appears as Record(280, 3, 3).
    EXPECT_EQ(dztest::ReadFile(target), Record(257, 1, 1) + Record(262, 0, 1) + Record(256, 3, 255) + Record(280, 3, 3) +
                                   Record(258, 1, 1) + Record(260, 1, 255) + Record(281, 2, 3) + Clock2024);

    // Closing after a preset was saved wrote the store.
    const std::string store = dztest::ReadFile(Dir / "config" / "DOZevuz.ini");
    EXPECT_NE(store.find("\"NAME=Tripod, 5 min\",PAGE=gereinst,ID1="), std::string::npos) << store;
    EXPECT_NE(store.find(",eMesMagFlussd=mG,eErgLEDModus=aktive,eHochpass=mix,eAPO=3005,"), std::string::npos);
    EXPECT_TRUE(Fragen->Errors.empty());
}

// A cancelled dialog and an empty name both leave only the two factory presets, yet the store is
// marked changed, so closing the shown window writes DOZevuz.ini.
TEST_F(Configurator, CancelledNameSavesNothingButMarksTheStore)
{
    auto w = Make(false);
    w->BitBtn3Click(); // cancelled
    Fragen->Names.push_back("");
    w->BitBtn3Click(); // empty name
    EXPECT_EQ(Speicher.Voreinst().size(), 2u);
    EXPECT_TRUE(w->VoreinstGeaendert());
    w->show();
    w->close();
    EXPECT_TRUE(fs::exists(Dir / "config" / "DOZevuz.ini"));
}

// A preset inserted before the window is made appears as the third combo item. Deleting it removes
// it from the list but leaves the entry at index 2 of the store, with its Seite set to esNix.
TEST_F(Configurator, DeletedPresetLeavesTheListAndIsNotStored)
{
    TVoreinst v;
    v.Seite = esGereinstellungen;
    v.Name = "old";
    v.ID1 = 5;
    Speicher.VoreinstEinfuegen(v);
    auto w = Make(false);
    QComboBox *combo = w->PresetCombo(esGereinstellungen);
    combo->setCurrentIndex(2);
    w->PresetLoeschenClick(esGereinstellungen);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(Speicher.Voreinst()[2].Seite, esNix);
    // Nothing selected: delete does nothing.
    w->PresetLoeschenClick(esGereinstellungen);
    EXPECT_EQ(combo->count(), 2);
    // Deleting alone does not write the store.
    w->show();
    w->close();
    // Unlike saving, deleting does not mark the store as changed, so close writes no store file.
    EXPECT_FALSE(fs::exists(Dir / "config" / "DOZevuz.ini"));
}

// Covers values that match no choice, two choices that share a value, and spin-box limits, all in
// internal mode.
TEST_F(Configurator, ValuesOutsideTheChoicesAndSharedValues)
{
    auto w = Make(true);
    // 16 matches no eHochpass choice, so no button is checked and HoleEinstellung reports -1.
    w->SetzeEinstellung(eHochpass, 16);
    EXPECT_EQ(w->HoleEinstellung(eHochpass), -1);
    w->SetzeEinstellung(eMKDat, 0);
    EXPECT_TRUE(Item(*w, eMKDat, 2)->isChecked()); // "hfsel", the later row with 0
    // Clicking the first of the rows that share value 0 still reads back 0, so those rows differ
    // only in which one is checked.
    Item(*w, eMKDat, 0)->click();
    EXPECT_EQ(w->HoleEinstellung(eMKDat), 0);
    w->SetzeEinstellung(eErgTausend, 82);
    EXPECT_EQ(w->HoleEinstellung(eErgTausend), 82);
    w->SetzeEinstellung(eLaustls276, 99); // held within the field's range
    EXPECT_EQ(w->HoleEinstellung(eLaustls276), 15);
    // 65535 fits eBatKap279's spin box and reads back unchanged.
    w->SetzeEinstellung(eBatKap279, 65535);
    EXPECT_EQ(w->HoleEinstellung(eBatKap279), 65535);

    // In internal mode all 27 settings are written; the one without a
    // selection is written as 0.
    ManualClock(*w);
    const fs::path target = Dir / "CONFIG.VOK";
    // With a settime path given, BitBtn2Click writes to it without asking the save dialog.
    w->SetSettimePfad(target.string());
    w->BitBtn2Click();
    const std::string b = dztest::ReadFile(target);
    // 27 settings plus the clock make 28 records of 16 bytes. eHochpass, left without a selection
    // above, is written at index 3 with value 0. Record 261 at index 2 carries the 82 set for
    // eErgTausend.
    ASSERT_EQ(b.size(), 28u * 16);
    EXPECT_EQ(b.substr(3 * 16, 16), Record(256, 0, 255));
    EXPECT_EQ(b.substr(2 * 16, 16), Record(261, 82, 127));
    EXPECT_EQ(b.substr(27 * 16), Clock2024);
}

// With SaveAs empty, the fake cancels the dialog. The window still hides, and nothing is written:
// the temporary folder stays empty, without even the config folder.
TEST_F(Configurator, CancelledFileDialogWritesNothingAndCloses)
{
    auto w = Make(false);
    w->show();
    w->BitBtn2Click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 0);
}

// A missing target folder makes the write throw rtl::Exception out of the handler; the window
// stays shown and the folder is not created.
TEST_F(Configurator, FailedWriteRaisesAndTheWindowStaysOpen)
{
    auto w = Make(false);
    w->show();
    Fragen->SaveAs = (Dir / "missing" / "CONFIG.VOK").string();
    EXPECT_THROW(w->BitBtn2Click(), rtl::Exception);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(fs::exists(Dir / "missing"));

    // With settime the error is handed on once and the timer stops, so the
    // error report is not repeated every second.
    w->SetSettimePfad((Dir / "missing" / "CONFIG.VOK").string());
    // Giving the path to an already shown window starts Timer1 at once.
    ASSERT_TRUE(w->Timer1->isActive());
    EXPECT_THROW(w->Timer1Timer(), rtl::Exception);
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_TRUE(w->isVisible());
}

// With a settime path, Timer1 writes the file about a second after show, without a dialog, and
// hides the window. The 8 records are the seven settings plus the clock.
TEST_F(Configurator, SettimeWritesWithoutDialogAboutASecondAfterShowing)
{
    auto w = Make(false);
    const fs::path target = Dir / "CONFIG.VOK";
    w->SetSettimePfad(target.string());
    w->show();
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_FALSE(fs::exists(target));
    Wait(1500);
    ASSERT_TRUE(fs::exists(target));
    EXPECT_EQ(dztest::ReadFile(target).size(), 8u * 16);
    EXPECT_EQ(Fragen->Proposed, ""); // no dialog
    EXPECT_FALSE(w->isVisible());
    // Once per showing: the hidden window writes nothing more.
    EXPECT_FALSE(w->Timer1->isActive());
    fs::remove(target);
    Wait(1500);
    EXPECT_FALSE(fs::exists(target));
    // Shown again, it writes again.
    w->show();
    Wait(1500);
    EXPECT_TRUE(fs::exists(target));

    // The path given while the window is already shown starts the timer too.
    auto v = Make(false);
    v->show();
    EXPECT_FALSE(v->Timer1->isActive());
    v->SetSettimePfad((Dir / "second.VOK").string());
    EXPECT_TRUE(v->Timer1->isActive());
}

// ConfiguratorWindow and SetConfiguratorSettime act on one program-wide window. Setting only the
// path creates no window and writes nothing. ShowConfigurator later builds the window, which picks
// up the path and writes within the wait.
TEST_F(Configurator, SettimeAloneNeitherOpensTheWindowNorWrites)
{
    // The program's one window lives on after this test: it gets a store
    // that does too.
    static TVoreinstSpeicher speicher;
    speicher.VoreinstStart();
    const fs::path target = Dir / "CONFIG.VOK";
    ASSERT_EQ(ConfiguratorWindow(), nullptr);
    SetConfiguratorSettime(target.string());
    Wait(1500);
    EXPECT_EQ(ConfiguratorWindow(), nullptr);
    EXPECT_FALSE(fs::exists(target));

    // Opened later (the option t, or the user), it writes there.
    ShowConfigurator(speicher, false);
    ASSERT_NE(ConfiguratorWindow(), nullptr);
    EXPECT_EQ(ConfiguratorWindow()->SettimePfad(), target.string());
    Wait(1500);
    EXPECT_EQ(dztest::ReadFile(target).size(), 8u * 16);
    EXPECT_FALSE(ConfiguratorWindow()->isVisible());
    // Clears the program-wide path so the window that stays alive does not carry it into later
    // tests.
    SetConfiguratorSettime("");
}

// The switch-on and switch-off fields are hidden, but they still enable each other and compute the
// stop time from the start time and the chosen span.
TEST_F(Configurator, HiddenSwitchingBoxesKeepTheirLogic)
{
    auto w = Make(false);
    // Until switch-on by time is chosen, the switch-off box and the switch-on fields stay
    // disabled.
    EXPECT_FALSE(w->AusschaltBox->isEnabled());
    EXPECT_FALSE(w->Einschalt_Datum->isEnabled());
    w->Einschalt_Zeit->setChecked(true);
    EXPECT_TRUE(w->AusschaltBox->isEnabled());
    EXPECT_TRUE(w->Einschalt_Std->isEnabled());
    const double start = DatumZeitWert(2030, 5, 6, 22, 30, 15);
    TVUVIreF::SetZeit(start, w->Einschalt_Datum, w->Einschalt_Std, w->Einschalt_Min, w->Einschalt_Sek);

    // With the fields' starting values, 24h and nd each add one day to the start, 36h adds 1.5
    // days and nh one hour. Times are compared after DateTimeToQuaro, not as raw doubles.
    struct Case {
        QRadioButton *choice;
        double expected;
    } const cases[] = {
        {w->Ausschalt_24h, start + 1},
        {w->Ausschalt_36h, start + 1.5},
        {w->Ausschalt_nh, start + 1 / 24.0},
        {w->Ausschalt_nd, start + 1},
    };
    for (const auto &c : cases) {
        c.choice->setChecked(true);
        EXPECT_EQ(DateTimeToQuaro(TVUVIreF::GetZeit(w->Ausschalt_Datum, w->Ausschalt_Std, w->Ausschalt_Min,
                                                    w->Ausschalt_Sek)),
                  DateTimeToQuaro(c.expected))
            << c.choice->text().toStdString();
    }
    // A click on the hours label chooses hours; the field's value counts.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A mouse press on the label checks its radio button; setting the hours field to 30 then moves
    // the stop time to start + 30/24 days.
    QApplication::sendEvent(w->Ausschalt_nh_lb, &press);
    EXPECT_TRUE(w->Ausschalt_nh->isChecked());
    w->Ausschalt_nh_edit->setValue(30);
    const double stop = start + 30 / 24.0;
    EXPECT_EQ(DateTimeToQuaro(TVUVIreF::GetZeit(w->Ausschalt_Datum, w->Ausschalt_Std, w->Ausschalt_Min,
                                                w->Ausschalt_Sek)),
              DateTimeToQuaro(stop));
    QApplication::sendEvent(w->Ausschalt_nd_lb, &press);
    EXPECT_TRUE(w->Ausschalt_nd->isChecked());
    // Hours are chosen again so the stop time saved below is start plus 30 hours.
    w->Ausschalt_nh->setChecked(true);

    // Choosing a fixed switch-off time enables the explicit date fields.
    w->Ausschalt_zeit->setChecked(true);
    EXPECT_TRUE(w->Ausschalt_Datum->isEnabled());

    // Saving writes the switch-on and switch-off records before the clock.
    ManualClock(*w);
    w->tSyncSDC->setChecked(true);
    const fs::path target = Dir / "CONFIG.VOK";
    w->SetSettimePfad(target.string());
    w->BitBtn2Click();
    const std::string b = dztest::ReadFile(target);
    // With both boxes in use, the file grows from 8 to 12 records: switch-on at 7, switch-off at
    // 8, a record at 9 ending in the stop time, and the clock last at 11 with its byte at offset
    // 11 changed.
    ASSERT_EQ(b.size(), 12u * 16);
    const std::uint32_t on = DateTimeToQuaro(start), off = DateTimeToQuaro(stop);
    // Writes a 32-bit value as four little-endian bytes, the byte order used inside these records.
    auto le = [](std::uint32_t v) { return Bytes({int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24)}); };
    EXPECT_EQ(b.substr(7 * 16, 16), std::string(11, '\0') + "\x10" + le(on));
    EXPECT_EQ(b.substr(8 * 16, 16), std::string(11, '\0') + "\x20" + le(off));
    EXPECT_EQ(b.substr(9 * 16, 12), Bytes({0x13, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0x40}));
    EXPECT_EQ(b.substr(9 * 16 + 12, 4), le(off));
    EXPECT_EQ(b.substr(11 * 16, 12), Clock2024.substr(0, 11) + "\x91");
}

// Clock fields are editable only in manual mode. The tick copies the computer's date only under
// "Use PC time" and leaves manual values alone. BitBtn3 is enabled only away from the Timer page.
TEST_F(Configurator, ClockFieldsAndTabs)
{
    auto w = Make(false);
    EXPECT_FALSE(w->Zeit_Std->isEnabled());
    w->manuellbutton->setChecked(true);
    EXPECT_TRUE(w->Zeit_Datum->isEnabled() && w->Zeit_Sek->isEnabled());
    w->vomPCButton->setChecked(true);
    EXPECT_FALSE(w->Zeit_Min->isEnabled());

    // The clock tick shows the computer's time only with "Use PC time".
    TVUVIreF::SetZeit(DatumZeitWert(2001, 2, 3, 4, 5, 6), w->Zeit_Datum, w->Zeit_Std, w->Zeit_Min, w->Zeit_Sek);
    w->Timer2Timer();
    EXPECT_EQ(w->Zeit_Datum->date(), QDate::currentDate());
    // After a tick the timer is re-armed to about one second.
    EXPECT_GE(w->Timer2->interval(), 900);
    EXPECT_LE(w->Timer2->interval(), 1100);
    w->manuellbutton->setChecked(true);
    TVUVIreF::SetZeit(DatumZeitWert(2001, 2, 3, 4, 5, 6), w->Zeit_Datum, w->Zeit_Std, w->Zeit_Min, w->Zeit_Sek);
    w->Timer2Timer();
    EXPECT_EQ(w->Zeit_Datum->date(), QDate(2001, 2, 3));
    EXPECT_EQ(w->Zeit_Sek->value(), 6);

    EXPECT_TRUE(w->BitBtn3->isEnabled());
    w->PageControl->setCurrentIndex(0);
    EXPECT_FALSE(w->BitBtn3->isEnabled());
    w->PageControl->setCurrentIndex(1);
    EXPECT_TRUE(w->BitBtn3->isEnabled());

    // UhrIntervall answers 1000 - ms clamped to 900..1100. For example, 50 gives 950, 500 and 999
    // rise to 900, -80 gives 1080, and -300 is capped at 1100.
    const std::pair<int, int> ticks[] = {{50, 950}, {500, 900}, {0, 1000}, {999, 900}, {-80, 1080}, {-300, 1100}};
    for (const auto &[ms, next] : ticks)
        EXPECT_EQ(UhrIntervall(ms), next) << ms;
}

} // namespace
