#include "app/tastaturu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QWidget>

namespace {

// Properties kept on an entry: its own text and the text it was given.
constexpr const char *EigenerText = "dzMnemonikEigenerText";
constexpr const char *GegebenerText = "dzMnemonikGegebenerText";
// Set on a menu whose showing gives mnemonics.
constexpr const char *Eingehakt = "dzMnemonikEingehakt";

struct TZeichen {
    int Pos; // in the text
    QChar C;
};

// The characters a menu shows before the shortcut's column, and the position
// of the character that already is a mnemonic (-1: none), as the toolkit
// reads them: the first "&" before a printable character other than "&".
struct TMenueText {
    QList<TZeichen> Zeichen;
    int Mnemonik = -1;
};

TMenueText Zerlege(const QString &t)
{
    TMenueText r;
    const qsizetype tab = t.indexOf(QLatin1Char('\t'));
    const qsizetype ende = tab < 0 ? t.size() : tab;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == QLatin1Char('&') && i + 1 < t.size()) {
            if (t[i + 1] == QLatin1Char('&')) {
                if (i < ende)
                    r.Zeichen.push_back({int(i), t[i]});
                ++i;
                continue;
            }
            if (r.Mnemonik < 0 && t[i + 1].isPrint())
                r.Mnemonik = int(i + 1);
            continue;
        }
        if (i < ende)
            r.Zeichen.push_back({int(i), t[i]});
    }
    return r;
}

bool Ascii(QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); }

// The position in the text of the character the rule chooses, or -1. Frei
// tells whether an (upper case) letter may still be taken.
template <class TFrei>
int Waehle(const TMenueText &z, QChar EigeneTaste, TFrei frei)
{
    const auto wortanfang = [&](qsizetype k) { return k == 0 || !z.Zeichen[k - 1].C.isLetterOrNumber(); };
    const auto gross = [](QChar c) { return c.toUpper(); };
    const qsizetype n = z.Zeichen.size();
    // the entry's own letter key: at a word start if it can be
    if (!EigeneTaste.isNull() && frei(EigeneTaste)) {
        int gefunden = -1;
        for (qsizetype k = 0; k < n; ++k) {
            if (gross(z.Zeichen[k].C) != EigeneTaste)
                continue;
            if (wortanfang(k)) {
                gefunden = z.Zeichen[k].Pos;
                break;
            }
            if (gefunden < 0)
                gefunden = z.Zeichen[k].Pos;
        }
        if (gefunden >= 0)
            return gefunden;
    }
    // the first letter of the text
    for (qsizetype k = 0; k < n; ++k)
        if (z.Zeichen[k].C.isLetterOrNumber()) {
            if (Ascii(z.Zeichen[k].C) && frei(gross(z.Zeichen[k].C)))
                return z.Zeichen[k].Pos;
            break;
        }
    // the first letter of another word
    for (qsizetype k = 0; k < n; ++k)
        if (wortanfang(k) && Ascii(z.Zeichen[k].C) && frei(gross(z.Zeichen[k].C)))
            return z.Zeichen[k].Pos;
    // any letter or digit
    for (qsizetype k = 0; k < n; ++k)
        if (Ascii(z.Zeichen[k].C) && frei(gross(z.Zeichen[k].C)))
            return z.Zeichen[k].Pos;
    // a letter with an accent
    for (qsizetype k = 0; k < n; ++k)
        if (z.Zeichen[k].C.isLetter() && frei(gross(z.Zeichen[k].C)))
            return z.Zeichen[k].Pos;
    return -1;
}

// The letter of a shortcut that is one letter or digit key without a
// modifier, else a null QChar.
QChar EinzelTaste(const QAction *a)
{
    const QKeySequence s = a->shortcut();
    if (s.count() != 1)
        return {};
    const QKeyCombination k = s[0];
    if (k.keyboardModifiers() != Qt::NoModifier)
        return {};
    const int key = k.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return QChar(key);
    return {};
}

// The entry's own text: what the program set last (not what the rule made of it).
QString EigenerTextVon(QAction *a)
{
    const QString t = a->text();
    const QVariant gegeben = a->property(GegebenerText);
    if (gegeben.isValid() && gegeben.toString() == t)
        return a->property(EigenerText).toString();
    a->setProperty(EigenerText, t);
    return t;
}

void Einhaken(QMenu *m)
{
    if (m->property(Eingehakt).toBool())
        return;
    m->setProperty(Eingehakt, true);
    // connected after the window's own handlers, which may rebuild the entries first
    QObject::connect(m, &QMenu::aboutToShow, m, [m] {
        MnemonikenSetzen(m);
        for (QAction *a : m->actions())
            if (QMenu *u = a->menu())
                Einhaken(u);
    });
}

} // namespace

QString MenueWoertlich(const QString &Text)
{
    QString t = Text;
    t.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return t;
}

QString MenueWoertlich(const std::string &Text) { return MenueWoertlich(QString::fromStdString(Text)); }

QChar Mnemonik(const QString &Text)
{
    const TMenueText z = Zerlege(Text);
    return z.Mnemonik < 0 ? QChar() : Text[z.Mnemonik].toUpper();
}

QString OhneMnemonik(const QString &Text)
{
    const TMenueText z = Zerlege(Text);
    if (z.Mnemonik < 0)
        return Text;
    QString t = Text;
    t.remove(z.Mnemonik - 1, 1);
    return t;
}

QStringList MnemonikenVergeben(const QStringList &Texte, const QList<QChar> &Tasten)
{
    QStringList r = Texte;
    QList<TMenueText> teile;
    QSet<QChar> vergeben, vorbehalten;
    const auto taste = [&](qsizetype i) { return i < Tasten.size() ? Tasten[i].toUpper() : QChar(); };
    for (qsizetype i = 0; i < Texte.size(); ++i) {
        teile.push_back(Zerlege(Texte[i]));
        if (teile.back().Mnemonik >= 0)
            vergeben.insert(Texte[i][teile.back().Mnemonik].toUpper());
        if (!taste(i).isNull())
            vorbehalten.insert(taste(i));
    }
    const auto geben = [&](qsizetype i) {
        const QChar eigene = taste(i);
        const auto frei = [&](QChar c) { return !vergeben.contains(c) && (!vorbehalten.contains(c) || c == eigene); };
        const int pos = Waehle(teile[i], eigene, frei);
        if (pos < 0)
            return;
        vergeben.insert(Texte[i][pos].toUpper());
        r[i].insert(pos, QLatin1Char('&'));
    };
    // first the entries with a letter key of their own, then the others in order
    for (qsizetype i = 0; i < Texte.size(); ++i)
        if (teile[i].Mnemonik < 0 && !taste(i).isNull())
            geben(i);
    for (qsizetype i = 0; i < Texte.size(); ++i)
        if (teile[i].Mnemonik < 0 && taste(i).isNull())
            geben(i);
    return r;
}

void MnemonikenSetzen(QWidget *Menue)
{
    QList<QAction *> eintraege;
    QStringList texte;
    QList<QChar> tasten;
    for (QAction *a : Menue->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        eintraege.push_back(a);
        texte.push_back(EigenerTextVon(a));
        tasten.push_back(EinzelTaste(a));
    }
    const QStringList neu = MnemonikenVergeben(texte, tasten);
    for (qsizetype i = 0; i < eintraege.size(); ++i) {
        QAction *a = eintraege[i];
        a->setProperty(GegebenerText, neu[i]);
        if (a->text() != neu[i])
            a->setText(neu[i]);
    }
}

void MenueTastenEinrichten(QWidget *Fenster)
{
    const QList<QMenuBar *> leisten = Fenster->findChildren<QMenuBar *>();
    for (QMenuBar *leiste : leisten) {
        MnemonikenSetzen(leiste);
        for (QAction *a : leiste->actions())
            if (QMenu *m = a->menu())
                Einhaken(m);
    }
    for (QMenu *m : Fenster->findChildren<QMenu *>())
        Einhaken(m);
#ifndef Q_OS_MACOS
    // The macOS menu bar is the system's; elsewhere F10 opens the first menu.
    if (!leisten.isEmpty()) {
        QMenuBar *leiste = leisten.first();
        auto *f10 = new QAction(Fenster);
        f10->setShortcut(QKeySequence(Qt::Key_F10));
        f10->setShortcutContext(Qt::WindowShortcut);
        Fenster->addAction(f10);
        QObject::connect(f10, &QAction::triggered, leiste, [leiste] {
            for (QAction *a : leiste->actions())
                if (!a->isSeparator() && a->isVisible() && a->isEnabled()) {
                    leiste->setActiveAction(a);
                    return;
                }
        });
    }
#endif
}
