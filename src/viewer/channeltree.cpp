/*
 * Shows the log's channels as a tree whose rows a delegate paints itself. Each row is drawn
 * offscreen with the viewer's painters and then copied into the view. Aufbauen creates one node
 * per viewer::KanalBaum entry with its statistics node as the first child, and Abgleichen reuses
 * the nodes when their shape still matches. Both then add or refresh the comparison group at the
 * end through vergleichAbgleichen. While aufbau_ is set, expansions and check changes are not
 * passed on. Otherwise the user's expansion, selection, clicks and ticks go to the window through
 * the On... callbacks, with each node's channel read from its data roles.
 */
#include "viewer/channeltree.h"

#include "app/translateu.h"
#include "gfx/tcanvas.h"
#include "viewer/histopaint.h"
#include "rtl/fileutils.h"
#include "viewer/viewerdoc.h"

#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

using viewer::TViewerDoc;

namespace {

// The item data roles are the only link from a node to its channel, so node texts can change
// freely.
constexpr int RolleKanal = Qt::UserRole + 1; // channel index of the node
constexpr int RolleStat = Qt::UserRole + 2;  // true on a statistics node
// On the "Comparison" node (-1) and its children: the compared log's
// channel. Such nodes carry RolleKanal -1.
constexpr int RolleVergleich = Qt::UserRole + 3;

bool IstVergleichsKnoten(const QTreeWidgetItem *it) { return it && it->data(0, RolleVergleich).isValid(); }

// A statistics node by its role, so that a channel named "STATUS" stays a channel.
bool IstStat(const QModelIndex &i) { return i.data(RolleStat).toBool(); }

// The font of the rows' painters: the tree's size (9 points when it has
// none in points).
void SchriftDesBaums(gfx::TCanvas &c, const QWidget *tree)
{
    c.Font.SetSize(tree->font().pointSize() > 0 ? tree->font().pointSize() : 9);
}

// Draws the rows: a channel row in the channel's colour with its expand
// marker and name, a statistics node as the channel's panel.
class TKanalDelegate : public QStyledItemDelegate {
public:
    TKanalDelegate(TChannelTree *t, TViewerDoc &d) : QStyledItemDelegate(t), tree(t), doc(d) {}

    QSize sizeHint(const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        const int h = TChannelTree::KanalZeilenHoehe;
        // A statistics panel is ten channel rows high, so with KanalZeilenHoehe 28 that is 280 px.
        return QSize(o.rect.width(), IstStat(i) ? 10 * h : h);
    }

    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        const QRect qr = o.rect;
        if (qr.width() <= 0 || qr.height() <= 0)
            return;
        const int k = i.data(RolleKanal).toInt();
        const bool stat = IstStat(i);
        // Comparison nodes carry channel -1 and fall through to the standard painting, which draws
        // their check boxes. So does any node whose index is no longer a channel.
        if (!stat && (k < 0 || k >= doc.KanalZahl())) {
            QStyledItemDelegate::paint(p, o, i);
            return;
        }
        // The row is painted into a white image at the screen's pixel ratio. The canvas is closed
        // at the inner block's end, before the image is copied to the row's top left.
        QImage img = gfx::NewBitmap(qr.width(), qr.height(), tree->devicePixelRatioF(), gfx::clWhite);
        {
            gfx::TCanvas c(img);
            SchriftDesBaums(c, tree);
            const rtl::TRect r{0, 0, qr.width(), qr.height()};
            if (stat)
                paintPanel(c, r, k);
            else
                paintKanal(c, r, o, i, k);
        }
        p->drawImage(qr.topLeft(), img);
    }

private:
    void paintPanel(gfx::TCanvas &c, const rtl::TRect &r, int k) const
    {
        // SichereStatistik is called for k only when the panel shows statistics for it.
        if (viewer::PanelMitStatistik(doc.Log(), k))
            doc.SichereStatistik(k);
        // The panel of the current channel is drawn in bold; the compared log's paired channel, if
        // there is one, is handed to PaintHisto.
        c.Font.Bold = k == doc.Log().AktKanal;
        const TVergleich *v = doc.Vergleich();
        const int p = v ? v->PartnerVon(k) : -1;
        viewer::PaintHisto(doc.Log(), k, c, r, p >= 0 ? &v->Kanal(p) : nullptr);
        c.Font.Bold = false;
    }

    void paintKanal(gfx::TCanvas &c, const rtl::TRect &r, const QStyleOptionViewItem &o, const QModelIndex &i,
                    int k) const
    {
        const QString text = i.data(Qt::DisplayRole).toString();
        int level = 0;
        // The depth is counted by walking up the parents: a top-level channel has level 0.
        for (QModelIndex e = i.parent(); e.isValid(); e = e.parent())
            ++level;
        const bool offen = o.state & QStyle::State_Open;
        const QModelIndex erstes = tree->model()->index(0, 0, i);
        // The name is bold when the row is selected or when its first child, the statistics node
        // inserted at index 0, is.
        const bool fett =
            (o.state & QStyle::State_Selected) || (erstes.isValid() && tree->selectionModel()->isSelected(erstes));
        const int h = r.Bottom - r.Top;
        // The expand marker's centre sits at (level + 1) * h/2, and the text starts 8 px past it.
        // For h 28 and level 1: 2 * 14 + 8 = 36. eventFilter uses the same centre for its hit
        // test.
        const int tx = (level + 1) * (h / 2) + 8;
        c.Font.Bold = fett;
        // The text is measured in the font it is drawn in, so that (h - th) / 2 centres it
        // vertically.
        const int th = c.TextHeight(text.toStdString());
        c.Font.Bold = false;
        viewer::PaintKanalZeile(c, r, doc.Kanal(k).Farbe, level, offen, text.toStdString(), {tx, (h - th) / 2},
                                fett);
    }

    TChannelTree *tree;
    TViewerDoc &doc;
};

} // namespace

// The tree is single-column and without a header. Indentation and root decoration are off because
// the delegate draws the indentation and the expand marker itself.
TChannelTree::TChannelTree(TViewerDoc &D, QWidget *Parent) : QTreeWidget(Parent), Doc(D)
{
    setHeaderHidden(true);
    // the one column is as wide as the tree's view, however narrow (see the
    // view's resize in eventFilter): a panel wider than the view would have
    // its figures cut at the right edge
    header()->setMinimumSectionSize(1);
    header()->setStretchLastSection(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIndentation(0);
    setRootIsDecorated(false);
    setUniformRowHeights(false);
    setItemDelegate(new TKanalDelegate(this, Doc));
    setContextMenuPolicy(Qt::CustomContextMenu);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The filter sits on both the tree and its viewport: keys reach either one, while mouse,
    // tooltip and resize events arrive at the viewport.
    installEventFilter(this);
    viewport()->installEventFilter(this);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *it) { expandiert(it, true); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *it) { expandiert(it, false); });
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { auswahlGeaendert(); });
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *, int) { geklickt(); });
    // Only children of the comparison group carry a channel of 0 or more under RolleVergleich; the
    // group itself carries -1, so it never fires OnVerglichenerKanal.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *it, int) {
        const int j = it->data(0, RolleVergleich).isValid() ? it->data(0, RolleVergleich).toInt() : -1;
        if (!aufbau_ && j >= 0 && OnVerglichenerKanal)
            OnVerglichenerKanal(j, it->checkState(0) == Qt::Checked);
    });
}

void TChannelTree::vergleichAbgleichen()
{
    QTreeWidgetItem *gruppe = nullptr;
    // The comparison group is found by its role, not its position. If several top-level nodes had
    // it, the last one would be taken.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (IstVergleichsKnoten(topLevelItem(i)))
            gruppe = topLevelItem(i);
    const TVergleich *v = Doc.Vergleich();
    const std::vector<std::int32_t> ohne = v ? v->Zuordnung().OhnePartner : std::vector<std::int32_t>{};
    // The group is kept only when its children list exactly the unpaired channels, in the same
    // order.
    bool gleich = gruppe && gruppe->childCount() == int(ohne.size());
    for (std::size_t i = 0; gleich && i < ohne.size(); ++i)
        gleich = gruppe->child(int(i))->data(0, RolleVergleich).toInt() == ohne[i];
    // aufbau_ stays set through every change below, so setExpanded and setCheckState do not reach
    // OnKanalOffen or OnVerglichenerKanal.
    aufbau_ = true;
    if (!gleich) {
        // Deleting the group also deletes its children; without a comparison, or with no unpaired
        // channel, no new group is made.
        delete gruppe;
        gruppe = nullptr;
        if (!ohne.empty()) {
            // The new group is appended as the last top-level node. It is enabled but not
            // selectable, and its children can only be ticked.
            gruppe = new QTreeWidgetItem(this);
            gruppe->setData(0, RolleKanal, -1);
            gruppe->setData(0, RolleVergleich, -1);
            gruppe->setFlags(Qt::ItemIsEnabled);
            for (const std::int32_t j : ohne) {
                auto *it = new QTreeWidgetItem(gruppe);
                it->setData(0, RolleKanal, -1);
                it->setData(0, RolleVergleich, j);
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            }
            gruppe->setExpanded(true);
        }
    }
    // A group exists here only when a comparison was found, so v is usable.
    if (gruppe) {
        const QString titel = QString::fromStdString(TR(wVergleich) + ": " +
                                                     rtl::ExtractFileName(v->Log().DateiName));
        // Texts and check states are set only where they differ, which avoids needless itemChanged
        // signals and repaints.
        if (gruppe->text(0) != titel)
            gruppe->setText(0, titel);
        for (int i = 0; i < gruppe->childCount(); ++i) {
            QTreeWidgetItem *it = gruppe->child(i);
            const int j = it->data(0, RolleVergleich).toInt();
            const TKanal &k = v->Kanal(j);
            const QString text = QString::fromStdString(k.Name() + " [" + k.EinheitName() + "]");
            if (it->text(0) != text)
                it->setText(0, text);
            const Qt::CheckState c = v->ZeigtEinzeln(j) ? Qt::Checked : Qt::Unchecked;
            if (it->checkState(0) != c)
                it->setCheckState(0, c);
        }
    }
    aufbau_ = false;
}

bool TChannelTree::IstStatistik(const QTreeWidgetItem *it) { return it && it->data(0, RolleStat).toBool(); }

int TChannelTree::Kanal(const QTreeWidgetItem *it) const
{
    if (!it)
        return -1;
    const int k = it->data(0, RolleKanal).toInt();
    return k >= 0 && k < Doc.KanalZahl() ? k : -1;
}

void TChannelTree::Aufbauen()
{
    aufbau_ = true;
    // clear() deletes every node, including the comparison group, which vergleichAbgleichen then
    // builds anew.
    clear();
    const std::vector<viewer::TBaumKnoten> baum = viewer::KanalBaum(Doc.Log());
    std::vector<QTreeWidgetItem *> items;
    for (const viewer::TBaumKnoten &n : baum) {
        const TKanal &k = Doc.Kanal(n.Kanal);
        QTreeWidgetItem *it =
            n.Eltern < 0 ? new QTreeWidgetItem(this) : new QTreeWidgetItem(items[std::size_t(n.Eltern)]);
        it->setText(0, QString::fromStdString(k.Name()));
        it->setData(0, RolleKanal, n.Kanal);
        it->setToolTip(0, QString::fromStdString(k.Name() + " [" + k.EinheitName() + "]"));
        auto *stat = new QTreeWidgetItem();
        stat->setText(0, "STAT" + QString::number(n.Kanal));
        stat->setData(0, RolleKanal, n.Kanal);
        stat->setData(0, RolleStat, true);
        // The statistics node goes to index 0 so that paintKanal can find it as the first child.
        it->insertChild(0, stat);
        items.push_back(it);
    }
    // Expansion is set only once all nodes exist, so expanding a parent never meets a child that
    // is still missing.
    for (std::size_t i = 0; i < baum.size(); ++i)
        items[i]->setExpanded(baum[i].Offen);
    aufbau_ = false;
    vergleichAbgleichen();
    scrollToTop();
}

void TChannelTree::Abgleichen()
{
    const std::vector<viewer::TBaumKnoten> baum = viewer::KanalBaum(Doc.Log());
    // the nodes in the order Aufbauen makes them: channel nodes depth first
    std::vector<QTreeWidgetItem *> items;
    // QTreeWidgetItemIterator walks depth first, in the same order in which Aufbauen creates the
    // channel nodes, so items[i] can be compared with baum[i].
    for (QTreeWidgetItemIterator i(this); *i; ++i)
        if (!IstStatistik(*i) && !IstVergleichsKnoten(*i))
            items.push_back(*i);
    bool gleich = items.size() == baum.size();
    for (std::size_t i = 0; gleich && i < baum.size(); ++i) {
        QTreeWidgetItem *eltern = items[i]->parent();
        const QTreeWidgetItem *soll = baum[i].Eltern < 0 ? nullptr : items[std::size_t(baum[i].Eltern)];
        // A node matches when it has the same channel and hangs under the node made for the same
        // parent entry; a top-level node's parent() is null.
        gleich = items[i]->data(0, RolleKanal).toInt() == baum[i].Kanal && eltern == soll;
    }
    if (!gleich) {
        // Whether anything was selected is read before Aufbauen clears the tree.
        const bool gewaehlt = !selectedItems().isEmpty();
        Aufbauen();
        items.clear();
        for (QTreeWidgetItemIterator i(this); *i; ++i)
            if (!IstStatistik(*i) && !IstVergleichsKnoten(*i))
                items.push_back(*i);
        if (gewaehlt) {
            aufbau_ = true;
            for (QTreeWidgetItem *it : items)
                if (it->data(0, RolleKanal).toInt() == Doc.Log().AktKanal) {
                    // The signal blocker keeps the new current item from reaching
                    // auswahlGeaendert, so no callback fires.
                    const QSignalBlocker still(this);
                    setCurrentItem(it);
                }
            aufbau_ = false;
        }
    }
    aufbau_ = true;
    // Both bounds are checked because items and baum could still differ in size had the rebuild
    // not matched.
    for (std::size_t i = 0; i < baum.size() && i < items.size(); ++i) {
        QTreeWidgetItem *it = items[i];
        const TKanal &k = Doc.Kanal(baum[i].Kanal);
        const QString name = QString::fromStdString(k.Name());
        if (it->text(0) != name)
            it->setText(0, name);
        const QString tip = QString::fromStdString(k.Name() + " [" + k.EinheitName() + "]");
        if (it->toolTip(0) != tip)
            it->setToolTip(0, tip);
        if (it->isExpanded() != baum[i].Offen)
            it->setExpanded(baum[i].Offen);
    }
    aufbau_ = false;
    vergleichAbgleichen();
    viewport()->update();
}

void TChannelTree::expandiert(QTreeWidgetItem *it, bool offen)
{
    // Expansions made while building come from the document and are not reported back to it.
    if (aufbau_)
        return;
    const int k = Kanal(it);
    // the document first: the selection that follows shows the tree anew
    // from the document, which then has the node expanded as the user left it
    if (k >= 0 && OnKanalOffen)
        OnKanalOffen(k, offen);
    // Opening a node also makes it current, which then reports the channel through
    // auswahlGeaendert.
    if (offen)
        setCurrentItem(it);
}

void TChannelTree::auswahlGeaendert()
{
    const auto sel = selectedItems();
    if (sel.isEmpty())
        return;
    QTreeWidgetItem *it = sel.first();
    // A selected statistics node stands for its channel. A selected comparison node yields -1
    // through Kanal.
    if (IstStatistik(it) && it->parent())
        it = it->parent();
    if (OnKanalGewaehlt)
        OnKanalGewaehlt(Kanal(it));
}

void TChannelTree::geklickt()
{
    // Without the edge display, a click on a panel only selects it.
    if (!Doc.FlankenAnzeige())
        return;
    for (QTreeWidgetItemIterator i(this); *i; ++i) {
        QTreeWidgetItem *it = *i;
        // The first selected statistics node is deselected and its channel node made current.
        // OnStatistikKlick then gets the panel's channel.
        if (it->isSelected() && IstStatistik(it)) {
            it->setSelected(false);
            if (it->parent())
                setCurrentItem(it->parent());
            if (OnStatistikKlick)
                OnStatistikKlick(it->data(0, RolleKanal).toInt());
            break;
        }
    }
}

QString TChannelTree::PanelTip(const QTreeWidgetItem *it, QPoint p) const
{
    const int k = Kanal(it);
    // A tooltip comes only from a panel that shows statistics for a current channel and has at
    // least one sample.
    if (!IstStatistik(it) || k < 0 || !viewer::PanelMitStatistik(Doc.Log(), k))
        return {};
    const TKanal &kanal = Doc.Kanal(k);
    if (kanal.Stats.Anzahl == 0)
        return {};
    const QRect qr = visualItemRect(it);
    // The 1 x 1 image serves only to measure text: the panel's layout is worked out again in the
    // font and weight it is painted with.
    QImage img = gfx::NewBitmap(1, 1, devicePixelRatioF(), gfx::clWhite);
    gfx::TCanvas c(img);
    SchriftDesBaums(c, this);
    c.Font.Bold = k == Doc.Log().AktKanal; // as the panel is painted
    // The point is turned into panel coordinates, relative to the row's top left.
    const int x = p.x() - qr.left(), y = p.y() - qr.top();
    const TVergleich *v = Doc.Vergleich();
    const int partner = v ? v->PartnerVon(k) : -1;
    // A tip is given only for a shortened label whose row holds the pointer, with the pointer left
    // of the figure's box.
    for (const viewer::TPanelZeile &z : viewer::PanelLage(c, kanal, rtl::TRect{0, 0, qr.width(), qr.height()},
                                                          partner >= 0 ? &v->Kanal(partner) : nullptr))
        if (z.Gekuerzt() && y >= z.LabelBox.Top && y < z.LabelBox.Bottom && x < z.WertBox.Left)
            return QString::fromStdString(z.Voll + " " + z.Wert);
    return {};
}

bool TChannelTree::eventFilter(QObject *o, QEvent *e)
{
    // The single column follows the viewport's width, even down to 1 px, so a panel is laid out to
    // the visible width.
    if (o == viewport() && e->type() == QEvent::Resize && columnWidth(0) != viewport()->width())
        setColumnWidth(0, viewport()->width());
    // a shortened label of a statistics panel shows its whole text
    if (o == viewport() && e->type() == QEvent::ToolTip) {
        auto *he = static_cast<QHelpEvent *>(e);
        const QString tip = PanelTip(itemAt(he->pos()), he->pos());
        if (!tip.isEmpty()) {
            QToolTip::showText(he->globalPos(), tip, viewport());
            return true;
        }
    }
    // the tree takes no keys at all (the window's key preview has seen them)
    const bool taste = e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease ||
                       e->type() == QEvent::ShortcutOverride;
    // Returning true ends a key event here, before the tree's own handling.
    if (taste && (o == this || o == viewport()))
        return true;
    // a click on the expand marker of a channel row opens or closes it
    if (o == viewport() && e->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(e);
        QTreeWidgetItem *it = itemAt(me->position().toPoint());
        if (it && !IstStatistik(it)) {
            int level = 0;
            for (QTreeWidgetItem *p = it->parent(); p; p = p->parent())
                ++level;
            const QRect r = visualItemRect(it);
            // For a row 28 px high at level 0, the marker's centre is 14 px from the left, so a
            // press between 6 and 22 px toggles the node without selecting it.
            const int mx = r.left() + (level + 1) * (r.height() / 2);
            if (me->position().x() >= mx - 8 && me->position().x() <= mx + 8) {
                it->setExpanded(!it->isExpanded());
                return true;
            }
        }
    }
    return QTreeWidget::eventFilter(o, e);
}
