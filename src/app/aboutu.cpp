/*
 * Builds the About dialog: a title panel, a version line, a change list and an Ok button stacked
 * vertically. The version and the list are filled on every show, not at construction. The title
 * panel accepts drags and drops without acting on them and turns a release inside its bounds into
 * OnClick, which the form binds to Panel3Click. Panel3Click finds the bundle's contents folder and
 * writes the language file through the replaceable ExePath and Meldung functions. ShowAbout runs
 * the form modally on the stack.
 */
#include "app/aboutu.h"

#include "app/atomicfileu.h"
#include "app/bildschirmu.h"
#include "app/meldungu.h"
#include "appcore/launchercore.h"
#include "appcore/versionu.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Fixed when this file is compiled, which happens on every build of the
// program from a clean tree and whenever the change list changes.
const std::string GBuildStamp = BuildStamp(__DATE__, __TIME__);
} // namespace

TTitelPanel::TTitelPanel(QWidget *Parent) : QLabel(Parent) { setAcceptDrops(true); }

void TTitelPanel::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    // Only a release inside the panel counts as a click, so pressing and then moving off the panel
    // cancels it.
    if (OnClick && rect().contains(e->position().toPoint()))
        OnClick();
}

// Accepting every drag and drop here means that a drop on the title ends at the panel and does
// nothing.
void TTitelPanel::dragEnterEvent(QDragEnterEvent *e) { e->acceptProposedAction(); }
void TTitelPanel::dragMoveEvent(QDragMoveEvent *e) { e->acceptProposedAction(); }
void TTitelPanel::dropEvent(QDropEvent *e) { e->acceptProposedAction(); }

TAboutForm::TAboutForm(QWidget *Owner)
    : QDialog(Owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowMinimizeButtonHint)
{
    setWindowTitle(QStringLiteral("VOK Soft"));
    Panel3 = new TTitelPanel(this);
    Panel3->setText(QStringLiteral("DOZevuz"));
    Panel3->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Sans"));
    f.setPixelSize(50); // a 59 pixel line with its leading
    f.setBold(true);
    Panel3->setFont(f);
    Panel3->setFixedHeight(86);
    Panel3->setFrameShape(QFrame::Panel);
    Panel3->setFrameShadow(QFrame::Raised);
    Panel3->OnClick = [this] { Panel3Click(); };

    L_Version = new QLabel(this);
    L_Version->setAlignment(Qt::AlignCenter);
    L_Version->setFixedHeight(40);
    ListBox1 = new QListWidget(this);
    OkButton = new QPushButton(QStringLiteral("&Ok"), this);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *unten = new QHBoxLayout;
    unten->addStretch(1);
    unten->addWidget(OkButton);
    unten->addStretch(1);
    auto *l = new QVBoxLayout(this);
    l->addWidget(Panel3);
    l->addWidget(L_Version);
    l->addWidget(ListBox1, 1);
    l->addLayout(unten);
    PasseInBildschirm(this, 680, 420);

    // These defaults are what Panel3Click uses unless they are replaced before a click.
    ExePath = [] { return QCoreApplication::applicationFilePath().toStdString(); };
    Meldung = [this](const std::string &Text) {
        ZeigeMeldung(this, QMessageBox::Information, QStringLiteral("DOZevuz"), QString::fromStdString(Text));
    };
}

void TAboutForm::showEvent(QShowEvent *e)
{
    L_Version->setText(QString::fromStdString(VersionsText(GBuildStamp)));
    // The list is cleared first, so showing the dialog again does not repeat the entries.
    ListBox1->clear();
    // LAEND is walked from its end, so its last element becomes the first row. The explicit size
    // means an entry needs no terminating zero.
    for (auto it = LAEND.rbegin(); it != LAEND.rend(); ++it)
        ListBox1->addItem(QString::fromUtf8(it->data(), static_cast<int>(it->size())));
    // Centred on the screen's available area before the base class shows the dialog; with no
    // screen the position is left as it is.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(e);
}

void TAboutForm::Panel3Click()
{
    const std::string exe = ExePath();
    const auto contents = BundleContentsFolder(exe);
    // An empty result from BundleContentsFolder means the executable is not inside a bundle.
    if (!contents) {
        // Outside an application bundle there is no Resources folder to write
        // into; writing relative to the current folder would put the file
        // anywhere.
        Meldung("No application bundle found: " + exe);
        return;
    }
    // The folder is shown before the write, so the message appears even if writing then fails.
    Meldung(*contents);
    TAtomicFile f(*contents + "Resources/sprache.txt");
    f.Write("de\n");
    f.Commit();
}

void ShowAbout(QWidget *Owner)
{
    // The form lives on the stack, so it is freed as soon as exec returns.
    TAboutForm f(Owner);
    f.exec();
}
