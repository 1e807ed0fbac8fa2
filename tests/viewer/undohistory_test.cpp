#include "viewer/undohistory.h"

#include "rtl/errors.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace viewer;

namespace {

// Sets the title; takes over a following title step when it may join.
class TTitel final : public TUndoSchritt {
public:
    explicit TTitel(std::string t) : neu(std::move(t)) {}
    void Ausfuehren(TLogDocument &d) override
    {
        if (neu == "!")
            throw rtl::EConvertError("refused");
        alt = d.Ueberschrift;
        d.Ueberschrift = neu;
    }
    void Zuruecknehmen(TLogDocument &d) override { d.Ueberschrift = alt; }
    std::size_t Groesse() const override { return 1000; }
    bool Anschliessen(TUndoSchritt &f) override
    {
        neu = static_cast<TTitel &>(f).neu;
        return true;
    }
    std::string neu, alt;
};

// Runs a script on a fresh log with the title "0": "n<x>" a new step that
// sets the title to x, "j<x>" the same offered to join the last step, "u"
// undo, "r" redo, "s" the log is saved, "l" a new log (the history emptied).
// Answers the title, the position, the number of steps and Geaendert after
// each command, one line each.
std::string Ablauf(const std::string &script, std::size_t maxSchritte = 1000)
{
    TLogDocument d;
    d.Ueberschrift = "0";
    TUndoHistory h(std::size_t(1) << 30, maxSchritte);
    std::istringstream in(script);
    std::string cmd, out;
    while (in >> cmd) {
        switch (cmd[0]) {
        case 'n':
        case 'j':
            try {
                h.Neu(std::make_unique<TTitel>(cmd.substr(1)), d, cmd[0] == 'j');
            } catch (const rtl::EConvertError &) {
                out += "raised ";
            }
            break;
        case 'u': out += h.Undo(d) ? "" : "no undo "; break;
        case 'r': out += h.Redo(d) ? "" : "no redo "; break;
        case 's': h.Gespeichert(); break;
        case 'l': h.Leeren(); break;
        }
        out += d.Ueberschrift + " " + std::to_string(h.Position()) + "/" + std::to_string(h.Schritte()) +
               (h.Geaendert() ? " changed" : "") + (h.KannUndo() ? " U" : "") + (h.KannRedo() ? " R" : "") + "\n";
    }
    return out;
}

TEST(TUndoHistory, Scripts)
{
    const struct {
        const char *name;
        const char *script;
        std::size_t maxSchritte;
        const char *erwartet;
    } faelle[] = {
        {"do, undo, redo", "na nb u u r r", 1000,
         "a 1/1 changed U\n"
         "b 2/2 changed U\n"
         "a 1/2 changed U R\n"
         "0 0/2 R\n"
         "a 1/2 changed U R\n"
         "b 2/2 changed U\n"},
        {"nothing to undo or redo", "u r na r", 1000,
         "no undo 0 0/0\n"
         "no redo 0 0/0\n"
         "a 1/1 changed U\n"
         "no redo a 1/1 changed U\n"},
        {"a new step after an undo drops the redo branch", "na nb nc u u nd r u u", 1000,
         "a 1/1 changed U\n"
         "b 2/2 changed U\n"
         "c 3/3 changed U\n"
         "b 2/3 changed U R\n"
         "a 1/3 changed U R\n"
         "d 2/2 changed U\n"
         "no redo d 2/2 changed U\n"
         "a 1/2 changed U R\n"
         "0 0/2 R\n"},
        {"undo back to the saved state clears the change, any step away sets it", "na s nb u u r r", 1000,
         "a 1/1 changed U\n"
         "a 1/1 U\n"
         "b 2/2 changed U\n"
         "a 1/2 U R\n"
         "0 0/2 changed R\n"
         "a 1/2 U R\n"
         "b 2/2 changed U\n"},
        {"a saved state on a dropped branch can never come back", "na nb s u nc u u", 1000,
         "a 1/1 changed U\n"
         "b 2/2 changed U\n"
         "b 2/2 U\n"
         "a 1/2 changed U R\n"
         "c 2/2 changed U\n"
         "a 1/2 changed U R\n"
         "0 0/2 changed R\n"},
        {"a step that raises records nothing and keeps the redo branch", "na nb u n! r", 1000,
         "a 1/1 changed U\n"
         "b 2/2 changed U\n"
         "a 1/2 changed U R\n"
         "raised a 1/2 changed U R\n"
         "b 2/2 changed U\n"},
        {"joined steps are undone and redone together", "na jb jc u r", 1000,
         "a 1/1 changed U\n"
         "b 1/1 changed U\n"
         "c 1/1 changed U\n"
         "0 0/1 R\n"
         "c 1/1 changed U\n"},
        {"the oldest steps go beyond the limit, with the saved state", "na nb nc u u u", 2,
         "a 1/1 changed U\n"
         "b 2/2 changed U\n"
         "c 2/2 changed U\n"
         "b 1/2 changed U R\n"
         "a 0/2 changed R\n"
         "no undo a 0/2 changed R\n"},
        {"a new log starts unchanged with no steps", "na nb u l", 1000,
         "a 1/1 changed U\n"
         "b 2/2 changed U\n"
         "a 1/2 changed U R\n"
         "a 0/0\n"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(Ablauf(f.script, f.maxSchritte), f.erwartet) << f.name;
}

TEST(TUndoHistory, JoinsOnlyBehindTheSavedStateAndWithoutARedoBranch)
{
    // "jb" joins "a" only while "a" is not the saved state; once saved, the
    // next step must stay separate so that undo can return to the save
    EXPECT_EQ(Ablauf("na s jb u"), "a 1/1 changed U\na 1/1 U\nb 2/2 changed U\na 1/2 U R\n");
    EXPECT_EQ(Ablauf("na nb u jc u"), "a 1/1 changed U\nb 2/2 changed U\na 1/2 changed U R\nc 2/2 changed U\n"
                                      "a 1/2 changed U R\n");
}

// A step holding a large block: the history drops the oldest such steps to
// stay within its budget but always keeps the newest.
class TBlock final : public TUndoSchritt {
public:
    explicit TBlock(std::size_t n) : block(n, 1.0f) {}
    void Ausfuehren(TLogDocument &) override {}
    void Zuruecknehmen(TLogDocument &) override {}
    std::size_t Groesse() const override { return sizeof(*this) + UndoGroesse(block); }
    std::vector<float> block;
};

TEST(TUndoHistory, StaysWithinItsBudget)
{
    TLogDocument d;
    const std::size_t budget = 10u << 20; // 10 MB; each block is 4 MB
    TUndoHistory h(budget);
    for (int i = 0; i < 20; ++i) {
        h.Neu(std::make_unique<TBlock>(1u << 20), d);
        EXPECT_LE(h.Groesse(), budget);
        EXPECT_GE(h.Schritte(), 1u);
    }
    EXPECT_EQ(h.Schritte(), 2u);
    // a single step beyond the budget is kept: the last change can always be undone
    h.Neu(std::make_unique<TBlock>(3u << 20), d);
    EXPECT_EQ(h.Schritte(), 1u);
    EXPECT_TRUE(h.KannUndo());
}

} // namespace
