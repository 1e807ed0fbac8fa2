// Where dozevuz-tool's commands print: standard output and standard error,
// written on as the command goes (a campaign of hundreds of logs shows each
// log's figures when they are ready), or kept in memory for tests and
// benchmarks. Also the target of a command that writes a document: a file,
// replaced as a whole, or standard output for "-".
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

class TAtomicFile;

namespace dztool {

class TAusgabe {
public:
    // Keeps everything in memory (Text).
    TAusgabe() = default;
    // Writes to Ziel (stdout, stderr).
    explicit TAusgabe(std::FILE *Ziel) : FZiel(Ziel) {}

    // Appends s. With a target, what has gathered is written on once it is
    // large (a table of a long log is not held whole).
    TAusgabe &operator+=(std::string_view s);
    // Writes on what has gathered and flushes the target. A failed write
    // ends the command through TAbbruch (exit 1, "cannot write the output").
    void Weiter();
    // Drops what has gathered and was not written on yet.
    void Verwerfen() { FPuffer.clear(); }
    // Whether the target is a terminal (never without a target).
    bool Terminal() const;

    // Everything written on so far (only without a target).
    const std::string &Text() const { return FText; }

private:
    std::FILE *FZiel = nullptr;
    std::string FPuffer;
    std::string FText;
    bool FFehler = false; // a write has failed: nothing more is tried
};

// "-" as OUT: standard output.
bool IstStandardausgabe(std::string_view Ziel);

// A refusal, before anything is read, to put a binary document (a PNG
// picture, a PDF) on a terminal: with Ziel "-" and a terminal as standard
// output, ends the command with a file error that says so. Into a pipe or a
// file it goes.
void KeinBinaerZumTerminal(std::string_view Ziel, std::string_view Was, const TAusgabe &Aus);

// The target of a document a command writes: the file Name through an
// atomic replacement (nothing changes unless Commit is reached), or, for
// "-", standard output. Both get the same bytes.
class TZiel {
public:
    TZiel(const std::string &Name, TAusgabe &Aus);
    ~TZiel();
    TZiel(const TZiel &) = delete;
    TZiel &operator=(const TZiel &) = delete;

    void Write(std::string_view s);
    void Commit();

private:
    std::unique_ptr<TAtomicFile> FDatei; // none for standard output
    TAusgabe &FAus;
};

} // namespace dztool
