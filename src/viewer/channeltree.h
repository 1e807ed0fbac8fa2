// TChannelTree: the viewer's channel tree. One node per channel, summed
// channels above their parts, and under each channel its statistics panel.
// Rows are drawn by the viewer's painters in the channel's colour; the tree
// takes no keys. Every node carries the index of its channel, so the
// channel behind a node never depends on the node's text. What the user does
// with it is handed on to the window through the On... callbacks.
#pragma once

#include <QTreeWidget>

#include <functional>

namespace viewer {
class TViewerDoc;
}

class TChannelTree : public QTreeWidget {
public:
    // The nodes' height: a channel row; its statistics panel is ten of them.
    static constexpr int KanalZeilenHoehe = 28;

    TChannelTree(viewer::TViewerDoc &Doc, QWidget *Parent);

    // ToChannelTree: builds the nodes anew from the document (expanded as
    // viewer::KanalBaum says) and scrolls to the top. No callback fires.
    void Aufbauen();
    // Brings the tree in step with the document: built anew when its nodes
    // (channels and where they hang) differ from viewer::KanalBaum, else
    // kept (with its scroll position and selection); every node then gets
    // its channel's name and expanded state, and the rows are repainted. No
    // callback fires. A selected node whose tree is built anew is selected
    // again at the document's selected channel.
    void Abgleichen();

    // The channel of a channel node or of a statistics node; -1 for none and
    // for an index that is no longer a channel of the log.
    int Kanal(const QTreeWidgetItem *it) const;
    static bool IstStatistik(const QTreeWidgetItem *it);

    // The user expanded (true) or collapsed (false) the node of channel k.
    std::function<void(int k, bool offen)> OnKanalOffen;
    // The selection moved to the node of channel k (-1: not a channel).
    std::function<void(int k)> OnKanalGewaehlt;
    // The user ticked (true) or cleared the node of the compared log's
    // unpaired channel k under the "Comparison" node.
    std::function<void(int k, bool zeigen)> OnVerglichenerKanal;
    // With the edge display on, the statistics panel of channel k was clicked
    // (the tree has already selected the channel's own node).
    std::function<void(int k)> OnStatistikKlick;

    // The tooltip at point p of the viewport over node it: a statistics
    // panel's shortened label there in whole, with its figure; empty for
    // anything else.
    QString PanelTip(const QTreeWidgetItem *it, QPoint p) const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void expandiert(QTreeWidgetItem *it, bool offen);
    void auswahlGeaendert();
    void geklickt();
    // The "Comparison" node at the end, with the compared log's unpaired
    // channels, in step with the document (none without a comparison).
    void vergleichAbgleichen();

    viewer::TViewerDoc &Doc;
    bool aufbau_ = false; // building: expansions are not the user's
};
