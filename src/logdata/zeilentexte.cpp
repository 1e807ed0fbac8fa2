/*
 * Implements a sparse store of per-row texts: a row count (FAnzahl) plus a map from row index to
 * text. Only rows that were given a text take a map entry. Construction and assign skip empty
 * texts, and reading a row without an entry returns a shared empty string.
 */
#include "logdata/zeilentexte.h"

#include <stdexcept>

TZeilenTexte::TZeilenTexte(std::initializer_list<std::string> Texte) : TZeilenTexte(std::vector<std::string>(Texte)) {}

TZeilenTexte::TZeilenTexte(const std::vector<std::string> &Texte) : FAnzahl(Texte.size())
{
    // Indices rise, so each emplace_hint at end() appends in constant time.
    for (std::size_t i = 0; i < Texte.size(); ++i)
        if (!Texte[i].empty())
            FTexte.emplace_hint(FTexte.end(), i, Texte[i]);
}

void TZeilenTexte::resize(std::size_t n)
{
    // lower_bound(n) finds the first row at or beyond n: with texts at rows 0, 2 and 5, resize(3)
    // keeps 0 and 2 and drops 5.
    FTexte.erase(FTexte.lower_bound(n), FTexte.end());
    FAnzahl = n;
}

void TZeilenTexte::assign(std::size_t n, const std::string &Text)
{
    FTexte.clear();
    FAnzahl = n;
    if (!Text.empty())
        for (std::size_t i = 0; i < n; ++i)
            FTexte.emplace_hint(FTexte.end(), i, Text);
}

void TZeilenTexte::clear()
{
    FTexte.clear();
    FAnzahl = 0;
}

const std::string &TZeilenTexte::operator[](std::size_t i) const
{
    // The static empty string lets a row without an entry still return a reference.
    static const std::string leer;
    const auto it = FTexte.find(i);
    return it == FTexte.end() ? leer : it->second;
}

// The map's operator[] creates an empty entry for a row without one, so the map may hold empty
// texts.
std::string &TZeilenTexte::operator[](std::size_t i) { return FTexte[i]; }

const std::string &TZeilenTexte::at(std::size_t i) const
{
    if (i >= FAnzahl)
        throw std::out_of_range("TZeilenTexte::at");
    return (*this)[i];
}

std::size_t TZeilenTexte::MitText() const
{
    std::size_t n = 0;
    // Empty entries are skipped here, since the writing operator[] can leave them.
    for (const auto &[i, t] : FTexte)
        n += !t.empty();
    return n;
}

TZeilenTexte::operator std::vector<std::string>() const
{
    std::vector<std::string> v(FAnzahl);
    for (const auto &[i, t] : FTexte)
        v[i] = t;
    return v;
}

bool operator==(const TZeilenTexte &a, const TZeilenTexte &b)
{
    if (a.FAnzahl != b.FAnzahl)
        return false;
    // Rows written with an empty text equal rows without one.
    for (const auto &[i, t] : a.FTexte)
        if (t != b[i])
            return false;
    // Checks the other direction, because an entry in b may be missing from a's map.
    for (const auto &[i, t] : b.FTexte)
        if (t != a[i])
            return false;
    return true;
}
