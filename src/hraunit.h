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

// The board of one game: deals, shuffles, draws, applies the rules of a turn
// and plays for the computer. Knows nothing of players, scores or turns.
class TPlocha {
public:
    static constexpr int32_t Vyska = 4;   // rows
    static constexpr int32_t Bunka = 100; // cell size in pixels

    // Deals a deck of S columns from the card sheet P, shuffles it and draws it
    // face down on C. Throws when a picture cannot be read; no board results.
    TPlocha(int32_t S, platform::TCanvas *C, int32_t T, int32_t Lvl, const QString &P);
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

    void Pocitac();

    platform::TBitmap Pozadie;
    int32_t Sirka = 0;
    int32_t Cas = 0;
    int32_t Uroven = 0;
    platform::TCanvas *Canvas = nullptr;
    TKarty Karty;

private:
    bool volna(int32_t x, int32_t y) const;
};
