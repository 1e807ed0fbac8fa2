// Keyboard access to the menus of every window: each menu title and each
// entry gets a mnemonic (the underlined letter, "&" before it in the text),
// no two alike in one menu, and F10 opens the menu bar.
//
// The letters are given by one deterministic rule when a menu is about to
// show, so entries whose texts change at run time (Undo "<command>", the
// recent files, a comment's text) get theirs from the text of the moment:
// an entry that already carries a mnemonic keeps it; an entry whose
// shortcut is a single letter key (the graph menu's K and L) takes that
// letter where its text has it, and no other entry takes it; the others take
// the first letter of their text, else the first letter of another word,
// else any letter or digit, in the order of the menu; letters with accents
// come last, as many keyboards type them only through dead keys.
#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <string>

class QWidget;

// Text shown in a menu exactly as it is: every "&" doubled (a file name or
// a comment in a menu entry).
QString MenueWoertlich(const QString &Text);
QString MenueWoertlich(const std::string &Text);

// The mnemonic of a menu text, upper case, or a null QChar when it has none
// ("&&" is a literal "&"; the part after a tab is the shortcut's column).
QChar Mnemonik(const QString &Text);

// The menu text without its mnemonic marker ("&&" stays as it is).
QString OhneMnemonik(const QString &Text);

// The rule: Texte are the entries of one menu in their order, Tasten the
// single letter key of each entry's shortcut (null when it has none; may be
// shorter than Texte). Answers the texts with their mnemonics.
QStringList MnemonikenVergeben(const QStringList &Texte, const QList<QChar> &Tasten = {});

// Gives the visible entries of the menu or menu bar Menue their mnemonics
// now. An entry's own text is kept aside, so that a later call gives letters
// from it again, unless the program has set a new text in between.
void MnemonikenSetzen(QWidget *Menue);

// Sets up the keyboard for the menus of Fenster: the menu bar's titles get
// their mnemonics now, every menu (menu bar, sub-menus, context menus owned
// by the window) whenever it is about to show, and F10 opens the first menu
// of the menu bar where the platform does not do so itself. Call it once
// the window has built its menus.
void MenueTastenEinrichten(QWidget *Fenster);
