/*
 * Keeps the history as a deque of owned steps with a cursor FPos. Steps before FPos are done, and
 * those from FPos on can be redone. FGespeichert holds the cursor position whose log state was
 * saved. It shifts down as old steps leave the front and becomes -1 once that state cannot be
 * reached again.
 */
#include "viewer/undohistory.h"

namespace viewer {

TUndoHistory::TUndoHistory(std::size_t Budget, std::size_t MaxSchritte)
    : FBudget(Budget), FMaxSchritte(MaxSchritte < 1 ? 1 : MaxSchritte)
{
}

void TUndoHistory::Neu(std::unique_ptr<TUndoSchritt> Schritt, TLogDocument &d, bool Anschliessen)
{
    // The step runs before any bookkeeping, so an exception leaves the list and cursor untouched.
    Schritt->Ausfuehren(d); // raises: nothing recorded, the redo steps stay
    const bool hatteRedo = KannRedo();
    // A saved position above FPos lies among the redo steps that resize is about to cut off.
    if (FGespeichert > static_cast<std::ptrdiff_t>(FPos))
        FGespeichert = -1; // the saved state lay on the branch that is dropped now
    FSchritte.resize(FPos);
    // Merging is refused when the last step ends at the saved state. The saved state must stay a
    // step boundary, or undo could never land on it.
    if (Anschliessen && !hatteRedo && FPos > 0 && FGespeichert != static_cast<std::ptrdiff_t>(FPos) &&
        FSchritte.back()->Anschliessen(*Schritt))
        return;
    FSchritte.push_back(std::move(Schritt));
    ++FPos;
    kuerzen();
}

void TUndoHistory::kuerzen()
{
    std::size_t groesse = Groesse();
    // The size above one keeps the newest step. For example, with a budget of 100 and steps of 60
    // and 50, only the 60-byte step is dropped.
    while (FSchritte.size() > 1 && (FSchritte.size() > FMaxSchritte || groesse > FBudget)) {
        groesse -= FSchritte.front()->Groesse();
        FSchritte.pop_front();
        --FPos;
        // the saved state was before the dropped step: it cannot come back
        FGespeichert = FGespeichert <= 0 ? -1 : FGespeichert - 1;
    }
}

bool TUndoHistory::Undo(TLogDocument &d)
{
    if (!KannUndo())
        return false;
    FSchritte[FPos - 1]->Zuruecknehmen(d);
    --FPos;
    return true;
}

bool TUndoHistory::Redo(TLogDocument &d)
{
    if (!KannRedo())
        return false;
    FSchritte[FPos]->Ausfuehren(d);
    ++FPos;
    return true;
}

void TUndoHistory::Gespeichert() { FGespeichert = static_cast<std::ptrdiff_t>(FPos); }

void TUndoHistory::Leeren(bool Gespeichert)
{
    FSchritte.clear();
    FPos = 0;
    FGespeichert = Gespeichert ? 0 : -1;
}

std::size_t TUndoHistory::Groesse() const
{
    std::size_t n = 0;
    for (const auto &s : FSchritte)
        n += s->Groesse();
    return n;
}

} // namespace viewer
