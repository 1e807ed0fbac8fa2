/*
 * Implements the undo steps of the channel and comment lists. Each Ausfuehren changes the
 * TLogDocument and keeps what its Zuruecknehmen needs to put the log back. Undo expects the
 * document as that step left it, since several steps work on the last element of a vector. Groesse
 * estimates the memory a step holds, and Anschliessen lets consecutive threshold steps of one
 * channel merge.
 */
#include "viewer/logschritte.h"

#include "rtl/errors.h"

#include <algorithm>

namespace viewer {

namespace {

// A byte estimate: the object, plus the capacities (not the sizes) of its buffers and strings,
// plus each comment with its text.
std::size_t KanalGroesse(const TKanal &k)
{
    std::size_t n = sizeof(TKanal) + UndoGroesse(k.Messwerte) + UndoGroesse(k.GueltigFlags) +
                    k.Unterkanaele.capacity() * sizeof(TKanal *) + k.Stats.Histogramm.capacity() * sizeof(std::int32_t) +
                    k.Stats.Flanken.capacity() + k.RawName().capacity() + k.EinheitName().capacity();
    for (const TWertKommentar &w : k.Kommentare)
        n += sizeof(w) + w.Text.capacity();
    return n;
}

// Valid only when the index lies both inside the channel vector and below MaxKanaele.
bool IstKanal(const TLogDocument &d, std::int32_t k)
{
    return k >= 0 && std::size_t(k) < d.Kanaele.size() && std::size_t(k) < MaxKanaele;
}

} // namespace

// ---- a channel appended ---------------------------------------------------------

TKanalAnhaengen::TKanalAnhaengen(std::unique_ptr<TKanal> Kanal, bool Zeigen)
    : FKanal(std::move(Kanal)), FZeigen(Zeigen)
{
    // The constructor rejects a null channel, so the first Ausfuehren always has one to append.
    if (!FKanal)
        throw rtl::EAssertionFailed("TKanalAnhaengen: no channel");
}

void TKanalAnhaengen::Ausfuehren(TLogDocument &d)
{
    const std::size_t n = d.Kanaele.size();
    // A full log throws before anything is changed.
    if (n >= MaxKanaele)
        throw rtl::ERangeError();
    // Reserving first means that an allocation failure throws while FKanal is still held; the
    // push_back below then cannot reallocate.
    d.Kanaele.reserve(n + 1);
    // The old flag of slot n is kept so that undo restores it even after Zeigen has overwritten
    // it.
    FSichtbarVorher = d.Sichtbar[n];
    d.Kanaele.push_back(std::move(FKanal));
    if (FZeigen)
        d.Sichtbar[n] = true;
}

void TKanalAnhaengen::Zuruecknehmen(TLogDocument &d)
{
    // Assumes that the appended channel is still the last one.
    FKanal = std::move(d.Kanaele.back());
    d.Kanaele.pop_back();
    const std::size_t n = d.Kanaele.size();
    d.Sichtbar[n] = FSichtbarVorher;
    if (d.AktKanal >= std::int32_t(n))
        d.AktKanal = -1;
}

std::size_t TKanalAnhaengen::Groesse() const { return sizeof(*this) + (FKanal ? KanalGroesse(*FKanal) : 0); }

// ---- a channel deleted ------------------------------------------------------------

TKanalLoeschen::TKanalLoeschen(std::int32_t i) : FIndex(i) {}

// Checking and collecting the sums happen before any change, and into a local vector, so a throw
// leaves the log untouched.
void TKanalLoeschen::Ausfuehren(TLogDocument &d)
{
    if (!IstKanal(d, FIndex))
        throw rtl::ERangeError();
    const std::size_t i = std::size_t(FIndex);
    TKanal *weg = d.Kanaele[i].get();
    std::vector<TTeil> teile;
    for (const auto &k : d.Kanaele) {
        auto &u = k->Unterkanaele;
        // Walks each sum from the back, so that its positions are recorded in descending order.
        // Erasing in that order keeps the positions still to be erased valid, and every occurrence
        // is removed.
        for (std::size_t s = u.size(); s-- > 0;)
            if (u[s] == weg)
                teile.push_back({k.get(), s});
    }
    // from here on nothing can fail
    FTeile = std::move(teile);
    for (const TTeil &t : FTeile)
        t.Summe->Unterkanaele.erase(t.Summe->Unterkanaele.begin() + std::ptrdiff_t(t.Stelle));
    // the channel that moves into slot i takes its shown flag and its
    // selection along; the deleted channel's selection ends
    const std::size_t letzter = d.Kanaele.size() - 1;
    FSichtbarVorher = d.Sichtbar[i];
    FAktVorher = d.AktKanal;
    // Swap-remove bookkeeping. With 5 channels, deleting 1 gives Sichtbar[1] = old Sichtbar[4] and
    // Sichtbar[4] = false, and a selection of 4 becomes 1. Deleting the last channel leaves its
    // slot unshown.
    d.Sichtbar[i] = d.Sichtbar[letzter] && letzter != i;
    d.Sichtbar[letzter] = false;
    if (d.AktKanal == FIndex)
        d.AktKanal = -1;
    else if (d.AktKanal == std::int32_t(letzter))
        d.AktKanal = FIndex;
    FKanal = std::move(d.Kanaele[i]);
    if (i != letzter)
        d.Kanaele[i] = std::move(d.Kanaele.back());
    d.Kanaele.pop_back();
    if (d.AktKanal >= std::int32_t(d.Kanaele.size()))
        d.AktKanal = -1;
}

void TKanalLoeschen::Zuruecknehmen(TLogDocument &d)
{
    const std::size_t i = std::size_t(FIndex);
    // When i is still inside the vector, a channel was moved into slot i, so it goes back to the
    // end first. Otherwise i was the last slot.
    if (i < d.Kanaele.size()) {
        // the moved channel goes back to the end with its shown flag
        d.Sichtbar[d.Kanaele.size()] = d.Sichtbar[i];
        d.Kanaele.push_back(std::move(d.Kanaele[i]));
        d.Kanaele[i] = std::move(FKanal);
    } else {
        d.Kanaele.push_back(std::move(FKanal));
    }
    TKanal *zurueck = d.Kanaele[i].get();
    // Reinserting in reverse removal order rebuilds each sum. For parts [X, A, X], positions 2 and
    // 0 were removed in that order; inserting at 0 and then at 2 gives [X, A, X] again.
    for (auto t = FTeile.rbegin(); t != FTeile.rend(); ++t)
        t->Summe->Unterkanaele.insert(t->Summe->Unterkanaele.begin() + std::ptrdiff_t(t->Stelle), zurueck);
    FTeile.clear();
    d.Sichtbar[i] = FSichtbarVorher;
    d.AktKanal = FAktVorher;
}

std::size_t TKanalLoeschen::Groesse() const
{
    return sizeof(*this) + FTeile.capacity() * sizeof(TTeil) + (FKanal ? KanalGroesse(*FKanal) : 0);
}

// ---- comments -------------------------------------------------------------------

void TKommentarAnhaengen::Ausfuehren(TLogDocument &d) { d.Kommentare.push_back(std::move(FKommentar)); }

// Assumes that the appended comment is still the last one.
void TKommentarAnhaengen::Zuruecknehmen(TLogDocument &d)
{
    FKommentar = std::move(d.Kommentare.back());
    d.Kommentare.pop_back();
}

void TKommentareTauschen::Ausfuehren(TLogDocument &d)
{
    // Every index is checked before the first swap, so a bad index changes nothing.
    for (const auto &t : FTausch)
        if (t.first >= d.Kommentare.size())
            throw rtl::ERangeError();
    // After the swap FTausch holds the old records, which is why undo simply runs this again.
    for (auto &t : FTausch)
        std::swap(d.Kommentare[t.first], t.second);
}

std::size_t TKommentareTauschen::Groesse() const
{
    // Unused capacity counts as whole elements; each used element adds its index and the
    // UndoGroesse of its record.
    std::size_t n = sizeof(*this) + (FTausch.capacity() - FTausch.size()) * sizeof(FTausch[0]);
    for (const auto &t : FTausch)
        n += sizeof(t.first) + UndoGroesse(t.second);
    return n;
}

// ---- the threshold ------------------------------------------------------------------

TSchwelleSetzen::TSchwelleSetzen(std::int32_t k, double Schwelle) : FKanal(k), FSchwelle(Schwelle) {}

void TSchwelleSetzen::Ausfuehren(TLogDocument &d)
{
    if (FKanal < 0 || std::size_t(FKanal) >= d.Kanaele.size())
        throw rtl::ERangeError();
    TKanalStatParams &p = d.Kanaele[std::size_t(FKanal)]->Params;
    // The previous kind and threshold are kept for undo before being overwritten.
    FArtVorher = p.SchwellenArt;
    FSchwelleVorher = p.Schwelle;
    p.SchwellenArt = fs_schwelle;
    p.Schwelle = FSchwelle;
}

void TSchwelleSetzen::Zuruecknehmen(TLogDocument &d)
{
    TKanalStatParams &p = d.Kanaele[std::size_t(FKanal)]->Params;
    p.SchwellenArt = FArtVorher;
    p.Schwelle = FSchwelleVorher;
}

// A following step on the same channel only hands over its newer threshold. This step keeps its
// own earlier values, so undo returns to the state from before the whole drag. Any other step type
// or channel is refused.
bool TSchwelleSetzen::Anschliessen(TUndoSchritt &Folge)
{
    auto *f = dynamic_cast<TSchwelleSetzen *>(&Folge);
    if (!f || f->FKanal != FKanal)
        return false;
    FSchwelle = f->FSchwelle;
    return true;
}

} // namespace viewer
