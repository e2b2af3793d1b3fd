#pragma once

#include "platform/graphics.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// One card.
struct TZaznam {
    int32_t Oznacenie = 0; // id; the two cards of a pair share it
    platform::TBitmap BMP; // face, 100 x 100
    bool Otocene = false;  // face up in the current turn
    bool Najdene = false;  // pair found, out of play
};

// Cards addressed as Karty[row][column]; always 4 rows.
using TKarty = std::vector<std::vector<TZaznam>>;

// The eight header lines of a saved game, as read.
using TLoad = std::array<QString, 8>;

namespace platform {
class TextReader;
}

// One card of a saved game.
struct SavedCard {
    int32_t id = 0;
    bool found = false;
};

// A saved game read and checked whole, before any board is built from it.
struct SavedGame {
    TLoad header;                 // lines 1 to 8 as read
    int32_t sirka = 0;            // line 6
    int32_t uroven = 0;           // line 7
    int32_t cas = 0;              // line 8
    std::vector<SavedCard> cards; // row-major
};

// Reads the lines of a saved game and checks everything a board needs: every
// number and flag converts (also lines 1 to 4, which only the window uses), the
// column count is 2..9, each id of 0..2*Sirka-1 lies on exactly two cards that
// are both found or both not, and line 5 is a plain file name with no folder.
// Throws ConvertError or SavedGameError whose message names the line.
SavedGame ReadSavedGame(platform::TextReader &reader);

// The board of one game: deals, shuffles, draws, applies the rules of a turn
// and plays for the computer. Knows nothing of players, scores or turns.
class TPlocha {
public:
    static constexpr int32_t Vyska = 4;   // rows
    static constexpr int32_t Bunka = 100; // cell size in pixels

    // Deals a deck of S columns from the card sheet P, shuffles it and draws it
    // face down on C. Throws when a picture cannot be read; no board results.
    TPlocha(int32_t S, platform::TCanvas *C, int32_t T, int32_t Lvl, const QString &P);
    // A board without cards on canvas C, for a saved game to be loaded into.
    explicit TPlocha(platform::TCanvas *C);
    virtual ~TPlocha() = default;

    TPlocha(const TPlocha &) = delete;
    TPlocha &operator=(const TPlocha &) = delete;

    void NacitanieBMP(const QString &P);
    void Zamiesaj();
    void Kresli();

    void OtocKartu(int32_t X, int32_t Y);
    void OtocSpat();
    bool Otocene() const;
    bool RovnajuSa();
    bool KoniecHry() const;
    // True while some card is neither face up nor found.
    bool MaVolnuKartu() const;

    void Pocitac();

    // Writes the game to Subor + ".txt". A failure leaves an earlier file of
    // that name as it was.
    void Save(const QString &Subor, bool KtoHra, int32_t Skore1, int32_t Skore2, int32_t Hraci,
              const QString &Kartix);
    // Rebuilds the board from a saved game and redraws it; returns lines 1 to 8.
    // The file and both pictures are checked first: when anything is wrong the
    // board, its pictures and the canvas stay exactly as they were.
    TLoad Load(const QString &Subor);

    platform::TBitmap Pozadie;
    int32_t Sirka = 0;
    int32_t Cas = 0;
    int32_t Uroven = 0;
    platform::TCanvas *Canvas = nullptr;
    TKarty Karty;

private:
    bool volna(int32_t x, int32_t y) const;
    // Deals an unshuffled deck from a sheet already read.
    static void rozdaj(const platform::TBitmap &harok, TKarty &karty);
    // Takes a back picture already read and redraws every cell.
    void kresli(platform::TBitmap pozadie);
};
