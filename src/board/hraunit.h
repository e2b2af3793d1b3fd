#pragma once

#include "board/savedgame.h"
#include "platform/core/canvas.h"
#include "platform/core/picture.h"

#include <QString>
#include <cstdint>
#include <vector>

// One card.
struct TZaznam {
    int32_t Oznacenie = 0; // id; the two cards of a pair share it
    platform::TBitmap BMP; // face, 100 x 100
    bool Otocene = false;  // face up in the current turn
    bool Najdene = false;  // pair found, out of play
};

// What a cell shows: the back, a face (with its card's id) or, once the pair
// is found, a blank cell.
struct CellState {
    enum class Shows : uint8_t { FaceDown, FaceUp, Found };
    Shows shows = Shows::Found;
    int32_t id = -1; // the card's id, face down or up

    bool operator==(const CellState &) const = default;
};

// Who moves, or whose point a pair is.
enum class Side : uint8_t { Player1, Player2, Computer };
// The side as the window names it.
QString SideName(Side side);

// Cards addressed as Karty[row][column]; always 4 rows.
using TKarty = std::vector<std::vector<TZaznam>>;

// Everything a board is built from, read and checked before anything changes:
// a new game deals and shuffles, a saved game lays out its cards.
struct BoardSetup {
    int32_t sirka = 0;
    int32_t cas = 0;
    int32_t uroven = 0;
    platform::TBitmap sheet;      // the card sheet
    platform::TBitmap back;       // "pozadie.bmp"
    std::vector<SavedCard> cards; // a saved layout, row-major; empty for a new deal
};

// The board of one game: deals, shuffles, draws, applies the rules of a turn
// and plays for the computer. Knows nothing of players, scores or turns.
class TPlocha {
public:
    static constexpr int32_t Vyska = 4;   // rows
    static constexpr int32_t Bunka = 100; // cell size in pixels

    // Reads both pictures of a new game of S columns from the card sheet P.
    // Throws PictureError naming the file; nothing else is touched.
    static BoardSetup setupNewGame(int32_t S, int32_t T, int32_t Lvl, const QString &P);

    // A board without cards on C, drawing nothing until a Load gives it a game.
    explicit TPlocha(platform::TCanvas *C);
    // Builds the board of a setup on C and draws it. Cannot fail.
    TPlocha(platform::TCanvas *C, BoardSetup setup);
    // Deals a deck of S columns from the card sheet P, shuffles it and draws it
    // face down on C. Throws when a picture cannot be read; no board results.
    TPlocha(int32_t S, platform::TCanvas *C, int32_t T, int32_t Lvl, const QString &P);
    ~TPlocha() = default;

    TPlocha(const TPlocha &) = delete;
    TPlocha &operator=(const TPlocha &) = delete;

    void NacitanieBMP(const QString &P);
    void Zamiesaj();
    void Kresli();
    // Draws every cell again as it shows now, on a canvas whose picture was
    // made anew at another scale; the canvas draws the pictures for its scale.
    // Nothing can fail.
    void redrawAtScale();

    void OtocKartu(int32_t X, int32_t Y);
    void OtocSpat();
    bool Otocene() const;
    bool RovnajuSa();
    bool KoniecHry() const;
    // True while some card is neither face up nor found.
    bool hasFreeCard() const;
    // What the cell in the row and column shows; a cell off the board shows
    // nothing, as a found one.
    CellState cellState(int32_t row, int32_t column) const;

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
    // Reads both pictures of a saved game already checked. Throws PictureError;
    // nothing else is touched.
    static BoardSetup setupSavedGame(const SavedGame &game);
    void build(BoardSetup setup);
    bool isFree(int32_t x, int32_t y) const;
    // Deals an unshuffled deck of Sirka columns from a sheet already read.
    void deal(const platform::TBitmap &sheet);
    // Takes a back picture already read and redraws every cell.
    void drawAll(platform::TBitmap back);
    // What the board last drew in each cell, row by row. A redraw with the
    // same back as before, when the back stays inside its cell, leaves cells
    // that already show what they should as they are.
    enum class Shown : uint8_t { Unknown, Back, Face, Blank };
    std::vector<Shown> shown_;
    Shown &shownAt(int32_t x, int32_t y) {
        return shown_[static_cast<size_t>(y) * static_cast<size_t>(Sirka) + static_cast<size_t>(x)];
    }
};
