// The per-row texts of a log (the error text of an error row, "" for every
// other row). Few rows have one, so only those take memory: a log of
// millions of rows costs nothing per row here.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class TZeilenTexte {
public:
    TZeilenTexte() = default;
    TZeilenTexte(std::initializer_list<std::string> Texte);
    TZeilenTexte(const std::vector<std::string> &Texte);

    std::size_t size() const { return FAnzahl; }
    bool empty() const { return FAnzahl == 0; }
    // Rows at n and beyond lose their texts; new rows have none.
    void resize(std::size_t n);
    // n rows, each with the given text.
    void assign(std::size_t n, const std::string &Text);
    void clear();

    // The text of row i ("" for a row without one); i must be below size().
    const std::string &operator[](std::size_t i) const;
    // The text of row i for writing; i must be below size().
    std::string &operator[](std::size_t i);
    // Like operator[], but a row at or beyond size() raises std::out_of_range.
    const std::string &at(std::size_t i) const;

    // The number of rows whose text is not empty.
    std::size_t MitText() const;

    operator std::vector<std::string>() const;

    friend bool operator==(const TZeilenTexte &a, const TZeilenTexte &b);

private:
    std::size_t FAnzahl = 0;
    std::map<std::size_t, std::string> FTexte; // rows that were given a text
};
