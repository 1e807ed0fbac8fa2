// The undo history of the viewer's document. Every command that changes the
// log is a step that can make its change and take it back; the history keeps
// the steps in order and knows which state of the log was saved last.
//
// How a command becomes undoable (there is one way):
//
//   1. Write a step: derive from TUndoSchritt. It keeps only what it needs
//      to go both ways: the value it puts in and, once done, the value it
//      took out; an object it takes out of the log (a channel) is moved into
//      the step, never copied.
//      - Ausfuehren(d) makes the change (the first time and on redo);
//      - Zuruecknehmen(d) takes it back (undo);
//      - Groesse() answers the bytes the step holds, for the history's budget.
//      The history runs the steps strictly in order, so each step finds the
//      log exactly as its last run left it: indices it recorded stay valid.
//      Ausfuehren must leave the log unchanged when it raises (do everything
//      that can fail before the first change).
//   2. For the common case "put a new value into one part of the log" there
//      is no class to write: Tausch(Wert, Tauschen) makes the step, where
//      Tauschen(d, Wert) swaps Wert with the log's part (doing and undoing
//      are the same swap):
//
//        Aendern(Tausch(std::move(neueWerte),
//            [k](TLogDocument &d, std::vector<float> &w) {
//                std::swap(d.Kanaele[k]->Messwerte, w);
//                d.Kanaele[k]->SetStatsOK(false);
//            }));
//
//   3. The document's operation (a member of TViewerDoc) hands the step to
//      TViewerDoc::Aendern with the name of its command (a TWord: the Undo
//      and Redo entries read "Undo <name>"), which runs it, records it and
//      marks the log changed. Undo and redo in the Edit menu then work for
//      it; nothing else is to be registered. The window follows the
//      document after every change, undo and redo alike.
//
// The view (visible range, shown channels, pointer) is not part of any step:
// changing what is shown is not undone.
#pragma once

#include "app/translateu.h"
#include "logdata/logdocument.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace viewer {

class TUndoSchritt {
public:
    virtual ~TUndoSchritt() = default;
    // The command this step belongs to (set by TViewerDoc::Aendern).
    TWord Befehl = wRueckgaengig;
    virtual void Ausfuehren(TLogDocument &d) = 0;
    virtual void Zuruecknehmen(TLogDocument &d) = 0;
    // The bytes this step holds (itself and what it owns).
    virtual std::size_t Groesse() const = 0;
    // Offered the step that follows at once (a drag that moves the threshold
    // again): true when this step has taken over its effect, so that one
    // undo takes back both. Folge has already been carried out.
    virtual bool Anschliessen(TUndoSchritt &Folge)
    {
        (void)Folge;
        return false;
    }
};

// The bytes a value holds, for Groesse().
template <class T> std::size_t UndoGroesse(const T &) { return sizeof(T); }
inline std::size_t UndoGroesse(const std::string &s) { return sizeof(s) + s.capacity(); }
inline std::size_t UndoGroesse(const TDispKommentar &k)
{
    std::size_t n = sizeof(k) + k.Zeilen.capacity() * sizeof(std::string);
    for (const std::string &z : k.Zeilen)
        n += z.capacity();
    return n;
}
template <class T> std::size_t UndoGroesse(const std::vector<T> &v)
{
    std::size_t n = sizeof(v) + (v.capacity() - v.size()) * sizeof(T);
    for (const T &x : v)
        n += UndoGroesse(x);
    return n;
}
template <class T> std::size_t UndoGroesse(const rtl::TGrossVektor<T> &v)
{
    return sizeof(v) + v.capacity() * sizeof(T);
}

// The step of Tausch (see above).
template <class T, class F> class TTauschSchritt final : public TUndoSchritt {
public:
    TTauschSchritt(T Wert, F Tauschen) : FWert(std::move(Wert)), FTauschen(std::move(Tauschen)) {}
    void Ausfuehren(TLogDocument &d) override { FTauschen(d, FWert); }
    void Zuruecknehmen(TLogDocument &d) override { FTauschen(d, FWert); }
    std::size_t Groesse() const override { return sizeof(*this) - sizeof(T) + UndoGroesse(FWert); }

private:
    T FWert;
    F FTauschen;
};

template <class T, class F> std::unique_ptr<TUndoSchritt> Tausch(T Wert, F Tauschen)
{
    return std::make_unique<TTauschSchritt<T, F>>(std::move(Wert), std::move(Tauschen));
}

class TUndoHistory {
public:
    // Budget: the bytes the steps may hold together; MaxSchritte: how many
    // steps are kept. Beyond either the oldest steps are dropped (the newest
    // step is always kept, however large).
    explicit TUndoHistory(std::size_t Budget = std::size_t(512) << 20, std::size_t MaxSchritte = 1000);

    // Carries out the step on d and records it. Every step that could have
    // been redone is dropped. With Anschliessen the step is first offered to
    // the last step (TUndoSchritt::Anschliessen), unless that one is the
    // saved state or could be redone. When the step raises, nothing is
    // recorded and the exception goes on.
    void Neu(std::unique_ptr<TUndoSchritt> Schritt, TLogDocument &d, bool Anschliessen = false);

    bool KannUndo() const { return FPos > 0; }
    bool KannRedo() const { return FPos < FSchritte.size(); }
    // Take back the last done step / do again the first undone one; false
    // when there is none.
    bool Undo(TLogDocument &d);
    bool Redo(TLogDocument &d);

    // The log as it is now was saved (or read).
    void Gespeichert();
    // Whether the log differs from its saved state.
    bool Geaendert() const { return FGespeichert != static_cast<std::ptrdiff_t>(FPos); }
    // A new log: no steps; its state counts as saved, or, without
    // Gespeichert (a log that came in changed), the saved state is not
    // reachable.
    void Leeren(bool Gespeichert = true);
    // The step that Undo / Redo would run next; null when there is none.
    const TUndoSchritt *UndoSchritt() const { return KannUndo() ? FSchritte[FPos - 1].get() : nullptr; }
    const TUndoSchritt *RedoSchritt() const { return KannRedo() ? FSchritte[FPos].get() : nullptr; }

    std::size_t Schritte() const { return FSchritte.size(); }
    std::size_t Position() const { return FPos; } // the steps done
    std::size_t Groesse() const;                  // the bytes all steps hold

private:
    void kuerzen();

    std::deque<std::unique_ptr<TUndoSchritt>> FSchritte;
    std::size_t FPos = 0;
    std::ptrdiff_t FGespeichert = 0; // position of the saved state; -1 = no longer reachable
    std::size_t FBudget;
    std::size_t FMaxSchritte;
};

} // namespace viewer
