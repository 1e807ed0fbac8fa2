// The undoable steps of the viewer's channel and comment commands that need
// more than a swap of one value (see undohistory.h): a channel added or
// taken out of the log, a comment appended, the threshold of a drag.
#pragma once

#include "viewer/undohistory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace viewer {

// Appends a channel (built and summed before) to the log; undo takes it out
// again and keeps it for redo. With Zeigen the channel is shown whenever it
// is added (also on redo). The shown flag of its index is restored, and a
// selection of it is dropped.
class TKanalAnhaengen final : public TUndoSchritt {
public:
    explicit TKanalAnhaengen(std::unique_ptr<TKanal> Kanal, bool Zeigen = false);
    void Ausfuehren(TLogDocument &d) override;
    void Zuruecknehmen(TLogDocument &d) override;
    std::size_t Groesse() const override;

private:
    std::unique_ptr<TKanal> FKanal; // while undone
    bool FZeigen;
    bool FSichtbarVorher = false;
};

// Removes channel i as TLogDocument::Kanal_loeschen does (the last channel
// moves into slot i) and keeps it for undo. The moved channel keeps what the
// view showed of it: its shown flag and, when it was selected, the selection
// move along with it; a selection of the deleted channel ends. Summed
// channels of the log that had it as a part lose it (so no sum refers to a
// channel outside the log); undo gives it back to them at the same place and
// puts the flags and the selection back. An index outside the channels
// raises rtl::ERangeError and changes nothing.
class TKanalLoeschen final : public TUndoSchritt {
public:
    explicit TKanalLoeschen(std::int32_t i);
    void Ausfuehren(TLogDocument &d) override;
    void Zuruecknehmen(TLogDocument &d) override;
    std::size_t Groesse() const override;

private:
    struct TTeil {
        TKanal *Summe;
        std::size_t Stelle;
    };
    std::int32_t FIndex;
    std::unique_ptr<TKanal> FKanal; // while done
    std::vector<TTeil> FTeile;      // where it was a part, in removal order
    bool FSichtbarVorher = false;
    std::int32_t FAktVorher = -1;
};

// Appends a comment record; undo removes it again.
class TKommentarAnhaengen final : public TUndoSchritt {
public:
    explicit TKommentarAnhaengen(TDispKommentar k) : FKommentar(std::move(k)) {}
    void Ausfuehren(TLogDocument &d) override;
    void Zuruecknehmen(TLogDocument &d) override;
    std::size_t Groesse() const override { return sizeof(*this) - sizeof(FKommentar) + UndoGroesse(FKommentar); }

private:
    TDispKommentar FKommentar;
};

// Gives records of the comment list other contents (index, new record);
// doing and undoing swap them with the list.
class TKommentareTauschen final : public TUndoSchritt {
public:
    explicit TKommentareTauschen(std::vector<std::pair<std::size_t, TDispKommentar>> Neu) : FTausch(std::move(Neu)) {}
    void Ausfuehren(TLogDocument &d) override;
    void Zuruecknehmen(TLogDocument &d) override { Ausfuehren(d); }
    std::size_t Groesse() const override;

private:
    std::vector<std::pair<std::size_t, TDispKommentar>> FTausch;
};

// The edge criterion of channel k becomes the threshold Schwelle
// (fs_schwelle). The next threshold step of the same channel joins this one,
// so that a whole drag is one step.
class TSchwelleSetzen final : public TUndoSchritt {
public:
    TSchwelleSetzen(std::int32_t k, double Schwelle);
    void Ausfuehren(TLogDocument &d) override;
    void Zuruecknehmen(TLogDocument &d) override;
    std::size_t Groesse() const override { return sizeof(*this); }
    bool Anschliessen(TUndoSchritt &Folge) override;

private:
    std::int32_t FKanal;
    double FSchwelle;
    TFlankenSchwellenArt FArtVorher = fs_absAnst;
    double FSchwelleVorher = 0;
};

} // namespace viewer
