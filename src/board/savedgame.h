#pragma once

#include "platform/core/errors.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace platform {
class TBitmap;
class TextReader;
} // namespace platform

// The eight header lines of a saved game, as read.
using TLoad = std::array<QString, 8>;

// A saved game is inconsistent or unsafe; the message names the line.
class SavedGameError : public platform::Error {
public:
    using Error::Error;
};

// One card of a saved game.
struct SavedCard {
    int32_t id = 0;
    bool found = false;
};

// A saved game read and checked whole, before any board is built from it:
// lines 1 to 8 as read and the values they convert to, then the cards.
struct SavedGame {
    TLoad header;
    bool ktoHra = false;          // line 1
    int32_t skore1 = 0;           // line 2
    int32_t skore2 = 0;           // line 3
    int32_t hraci = 0;            // line 4
    QString kartix;               // line 5
    int32_t sirka = 0;            // line 6
    int32_t uroven = 0;           // line 7
    int32_t cas = 0;              // line 8
    std::vector<SavedCard> cards; // row-major
};

// Lowest and highest column count a saved game may give: with one column the
// hardest level finds no second card, and the board picture holds nine.
inline constexpr int32_t MinSavedColumns = 2;
inline constexpr int32_t MaxSavedColumns = 9;

// A real saved game is under 1 KiB; a file above this size is refused before
// any line is read.
inline constexpr qint64 MaxSavedGameBytes = 64 * 1024;

// Reads the lines of a saved game and checks everything a board needs: every
// number and flag converts, the column count is 2..9, each id of 0..2*Sirka-1
// lies on exactly two cards that are both found or both not, and line 5 is a
// plain file name with no folder. Bytes count as they stand: a byte-order mark
// or bytes that are no UTF-8 make their line invalid. Throws ConvertError or
// SavedGameError whose message names the line.
SavedGame readSavedGame(platform::TextReader &reader);
// Opens the file first; file-level failures (missing, no regular file, no
// permission, larger than MaxSavedGameBytes) throw InOutError.
SavedGame readSavedGame(const QString &fileName);

// Writes a game whose header values and cards are given; every line ends in
// CR LF. The file replaces an earlier one only when all of it is written.
void writeSavedGame(const QString &fileName, const SavedGame &game);

// Reads the card sheet named on line 5; a picture that cannot be read is
// reported as that line's fault (PictureError).
platform::TBitmap readCardSheet(const SavedGame &game);
