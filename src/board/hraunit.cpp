/*
 * Runs a memory-card board of four rows: it deals or restores the cards, paints them, applies the
 * turn rules and picks the computer's cards. Pictures are read into a BoardSetup first, and build
 * then turns that setup into cards and pixels without opening a file. Methods taking a position
 * expect column before row, while Karty is indexed row first. A turn is two OtocKartu calls, then
 * RovnajuSa, then OtocSpat when the cards differ. shown_ remembers what each cell was last painted
 * with, so whatever paints a cell must also update it.
 */
#include "board/hraunit.h"

#include "platform/core/errors.h"
#include "platform/core/random.h"

#include <array>
#include <utility>

using platform::TBitmap;

namespace {
const QString BackFileName = QStringLiteral("pozadie.bmp");

TKarty emptyCards(int32_t sirka) {
    return TKarty(TPlocha::Vyska, std::vector<TZaznam>(static_cast<size_t>(sirka)));
}

// A board of S columns from a sheet already read; reads the back.
BoardSetup withBack(int32_t S, int32_t T, int32_t Lvl, TBitmap sheet) {
    BoardSetup setup;
    setup.sirka = S;
    setup.cas = T;
    setup.uroven = Lvl;
    setup.sheet = std::move(sheet);
    // The sheet was read before this call, so when both pictures are unreadable the error names
    // the sheet.
    setup.back = TBitmap::LoadFromFile(BackFileName);
    return setup;
}
} // namespace

BoardSetup TPlocha::setupNewGame(int32_t S, int32_t T, int32_t Lvl, const QString &P) {
    return withBack(S, T, Lvl, TBitmap::LoadFromFile(P));
}

BoardSetup TPlocha::setupSavedGame(const SavedGame &game) {
    BoardSetup setup = withBack(game.sirka, game.cas, game.uroven, readCardSheet(game));
    // A filled card list is what makes build lay out these cards instead of shuffling.
    setup.cards = game.cards;
    return setup;
}

TPlocha::TPlocha(platform::TCanvas *C) : Canvas(C) {}

TPlocha::TPlocha(platform::TCanvas *C, BoardSetup setup) : Canvas(C) {
    build(std::move(setup));
}

// The setup is evaluated before the delegated constructor starts, so a picture that cannot be read
// throws before the canvas is touched.
TPlocha::TPlocha(int32_t S, platform::TCanvas *C, int32_t T, int32_t Lvl, const QString &P)
    : TPlocha(C, setupNewGame(S, T, Lvl, P)) {}

void TPlocha::build(BoardSetup setup) {
    // Found cards are drawn as blank cells with these two colours.
    Canvas->SetBrushColor(Qt::white);
    Canvas->SetPenColor(Qt::white);
    // Sirka has to be set first: the card grid, shown_ and deal all take their size from it.
    Sirka = setup.sirka;
    Cas = setup.cas;
    Uroven = setup.uroven;
    Karty = emptyCards(Sirka);
    // Unknown equals no state drawAll can want, so every cell gets painted even if the back is
    // unchanged.
    shown_.assign(static_cast<size_t>(Sirka) * Vyska, Shown::Unknown);
    // The faces are cut with whatever the canvas will draw them from.
    Canvas->Prepare(setup.sheet);
    // A saved game needs this deal too, because its faces are taken from the fresh deck.
    deal(setup.sheet);
    if (setup.cards.empty()) {
        Zamiesaj();
    } else {
        // Both cards of a pair take the face of the fresh deck's card in the
        // later row holding the id (row 2 below Sirka, else row 3), so they
        // share it.
        TKarty laid = emptyCards(Sirka);
        const auto width = static_cast<size_t>(Sirka);
        for (size_t k = 0; k < setup.cards.size(); ++k) {
            const SavedCard &saved = setup.cards[k];
            // Saved cards run row by row: with 5 columns, k = 7 goes to row 1, column 2.
            TZaznam &card = laid[k / width][k % width];
            card.Oznacenie = saved.id;
            card.Najdene = saved.found;
            // With 5 columns the fresh deck holds ids 0 to 9 in rows 0 and 1 and again in rows 2
            // and 3, so id 7 is found at row 3, column 2.
            card.BMP = Karty[saved.id < Sirka ? 2 : 3][saved.id % Sirka].BMP;
        }
        // Replaced only after the loop, which still reads faces from the fresh deck.
        Karty = std::move(laid);
    }
    drawAll(std::move(setup.back));
}

// Puts the deck back in unshuffled order with all cards face down and unfound, but paints nothing.
void TPlocha::NacitanieBMP(const QString &P) {
    // The sheet is read before any card is touched.
    deal(TBitmap::LoadFromFile(P));
}

void TPlocha::deal(const TBitmap &sheet) {
    // The highest id: 5 columns give 20 cards, 10 pairs and so 9.
    const int32_t last = (Sirka * Vyska) / 2 - 1;
    // One face per id, cut once: both cards of a pair hold the same pixels.
    std::vector<TBitmap> faces(static_cast<size_t>(last) + 1);
    int32_t a = 0;
    for (auto &row : Karty) {
        for (auto &card : row) {
            TBitmap &face = faces[static_cast<size_t>(a)];
            if (face.Empty())
                face = sheet.Tile(Bunka * a, 0, Bunka, Bunka);
            card.BMP = face;
            card.Otocene = false;
            card.Najdene = false;
            card.Oznacenie = a;
            // Ids count up to last and start again, so each one is dealt exactly twice.
            a = (a == last) ? 0 : a + 1;
        }
    }
}

// Swaps every cell with a random one, possibly itself. Only face and id move; the turned and found
// flags stay with the cell, so this belongs right after a deal, when all are false.
void TPlocha::Zamiesaj() {
    platform::Randomize();
    for (int32_t i = 0; i < Vyska; ++i) {
        for (int32_t j = 0; j < Sirka; ++j) {
            const int32_t nahodneA = platform::Random(Vyska);
            const int32_t nahodneB = platform::Random(Sirka);
            TZaznam &first = Karty[i][j];
            TZaznam &second = Karty[nahodneA][nahodneB];
            std::swap(first.BMP, second.BMP);
            std::swap(first.Oznacenie, second.Oznacenie);
        }
    }
}

// Reads the back from disk on each call, and a failed read throws before anything is painted.
// Unfound cards are painted as backs even when turned, without clearing Otocene.
void TPlocha::Kresli() {
    TBitmap back = TBitmap::LoadFromFile(BackFileName);
    // The same picture as before keeps the double it may have read.
    if (back.Image() == Pozadie.Image())
        back = Pozadie;
    drawAll(std::move(back));
}

void TPlocha::redrawAtScale() {
    if (Karty.empty())
        return;
    // Without this reset drawAll would find the same back and skip cells the new canvas picture
    // has not received.
    shown_.assign(shown_.size(), Shown::Unknown);
    drawAll(Pozadie);
    for (int32_t i = 0; i < Vyska; ++i) {
        for (int32_t j = 0; j < Sirka; ++j) {
            const TZaznam &card = Karty[i][j];
            // drawAll paints only backs and blanks, so cards turned in this turn get their faces
            // again here.
            if (card.Otocene && !card.Najdene) {
                Canvas->Draw(Bunka * j, Bunka * i, card.BMP);
                shownAt(j, i) = Shown::Face;
            }
        }
    }
}

void TPlocha::drawAll(TBitmap back) {
    // A larger back spills into the next cells, which then must be drawn again.
    const bool fits = back.Width() <= Bunka && back.Height() <= Bunka;
    // Must be compared before Pozadie is replaced on the next line.
    const bool sameBack = fits && back.Image() == Pozadie.Image();
    Pozadie = std::move(back);
    for (int32_t i = 0; i < Vyska; ++i) {
        for (int32_t j = 0; j < Sirka; ++j) {
            const Shown wanted = Karty[i][j].Najdene ? Shown::Blank : Shown::Back;
            Shown &shown = shownAt(j, i);
            if (sameBack && shown == wanted)
                continue;
            if (wanted == Shown::Back)
                Canvas->Draw(Bunka * j, Bunka * i, Pozadie);
            else
                Canvas->Rectangle(Bunka * j, Bunka * i, Bunka * j + Bunka, Bunka * i + Bunka);
            shown = wanted;
        }
    }
}

// Ignores cells off the board and cards already turned or found. It does not stop at two cards;
// callers check Otocene() for that.
void TPlocha::OtocKartu(int32_t X, int32_t Y) {
    if (X < 0 || Y < 0 || X >= Sirka || Y >= Vyska)
        return;
    TZaznam &card = Karty[Y][X];
    if (card.Otocene || card.Najdene)
        return;
    Canvas->Draw(Bunka * X, Bunka * Y, card.BMP);
    shownAt(X, Y) = Shown::Face;
    card.Otocene = true;
}

void TPlocha::OtocSpat() {
    for (int32_t i = 0; i < Vyska; ++i) {
        for (int32_t j = 0; j < Sirka; ++j) {
            TZaznam &card = Karty[i][j];
            if (card.Otocene && !card.Najdene) {
                card.Otocene = false;
                Canvas->Draw(Bunka * j, Bunka * i, Pozadie);
                shownAt(j, i) = Shown::Back;
            }
        }
    }
}

bool TPlocha::Otocene() const {
    int count = 0;
    for (const auto &row : Karty)
        for (const auto &card : row)
            count += card.Otocene ? 1 : 0;
    // Found cards do not count, since RovnajuSa clears their turned flag.
    return count == 2;
}

bool TPlocha::RovnajuSa() {
    std::array<std::pair<int32_t, int32_t>, 2> faceUp{};
    int count = 0;
    for (int32_t i = 0; i < Vyska && count < 2; ++i)
        for (int32_t j = 0; j < Sirka && count < 2; ++j)
            if (Karty[i][j].Otocene)
                faceUp[count++] = {i, j};
    if (count < 2)
        return false;
    TZaznam &first = Karty[faceUp[0].first][faceUp[0].second];
    TZaznam &second = Karty[faceUp[1].first][faceUp[1].second];
    if (first.Oznacenie != second.Oznacenie)
        return false;
    // Flags change before Kresli, which chooses blank cells by Najdene. Cards that differ stay
    // face up until OtocSpat.
    first.Najdene = second.Najdene = true;
    first.Otocene = second.Otocene = false;
    Kresli();
    return true;
}

bool TPlocha::KoniecHry() const {
    int32_t count = 0;
    for (const auto &row : Karty)
        for (const auto &card : row)
            count += card.Najdene ? 1 : 0;
    // A board without cards has Sirka 0 and so counts as finished.
    return count == Sirka * Vyska;
}

// Does no range check; x and y must lie on the board.
bool TPlocha::isFree(int32_t x, int32_t y) const {
    const TZaznam &card = Karty[y][x];
    return !card.Otocene && !card.Najdene;
}

bool TPlocha::hasFreeCard() const {
    for (int32_t i = 0; i < Vyska; ++i)
        for (int32_t j = 0; j < Sirka; ++j)
            if (isFree(j, i))
                return true;
    return false;
}

QString SideName(Side side) {
    switch (side) {
    case Side::Player1:
        return QStringLiteral("Hráč 1");
    case Side::Player2:
        return QStringLiteral("Hráč 2");
    case Side::Computer:
        break;
    }
    return QStringLiteral("Počítač");
}

CellState TPlocha::cellState(int32_t row, int32_t column) const {
    // The row is tested first, since Karty[row] is read for the column limit.
    if (row < 0 || row >= static_cast<int32_t>(Karty.size()) || column < 0 ||
        column >= static_cast<int32_t>(Karty[row].size()))
        return {};
    const TZaznam &karta = Karty[row][column];
    if (karta.Najdene)
        return {CellState::Shows::Found, karta.Oznacenie};
    return {karta.Otocene ? CellState::Shows::FaceUp : CellState::Shows::FaceDown, karta.Oznacenie};
}

void TPlocha::Pocitac() {
    // Without a free card no search below could end.
    if (!hasFreeCard())
        return;

    platform::Randomize();
    int32_t x = platform::Random(Sirka);
    int32_t y = platform::Random(Vyska);
    // The second search starts at a cell fits rejects, either the first card or one that was not
    // free, so it always draws anew.
    int32_t xx = x;
    int32_t yy = y;
    while (!isFree(x, y)) {
        x = platform::Random(Sirka);
        y = platform::Random(Vyska);
    }
    OtocKartu(x, y);
    const int32_t a = Karty[y][x].Oznacenie;

    // Half-width of the id band for the second card. With 8 columns and a first id of 5, level 2
    // accepts ids 1 to 9 and level 3 ids 2 to 8; the narrower band makes the partner likelier.
    // Level 1 takes any free card, and other levels turn only one.
    int32_t polomer = 0;
    switch (Uroven) {
    case 1:
        break;
    case 2:
        polomer = Sirka / 2;
        break;
    case 3:
        polomer = Sirka / 2 - 1;
        break;
    default:
        return;
    }

    // The partner of the first card is free and inside every band; if the board
    // was loaded inconsistently and no candidate exists, turn nothing more.
    auto fits = [&](int32_t cx, int32_t cy) {
        if ((cx == x && cy == y) || !isFree(cx, cy))
            return false;
        if (Uroven == 1)
            return true;
        const int32_t id = Karty[cy][cx].Oznacenie;
        return !(a - polomer > id) && !(a + polomer < id);
    };
    // The random search has no exit of its own, so a full scan first proves that some cell fits.
    bool candidate = false;
    for (int32_t i = 0; i < Vyska && !candidate; ++i)
        for (int32_t j = 0; j < Sirka && !candidate; ++j)
            candidate = fits(j, i);
    if (!candidate)
        return;

    while (!fits(xx, yy)) {
        xx = platform::Random(Sirka);
        yy = platform::Random(Vyska);
    }
    OtocKartu(xx, yy);
}

// Cards are stored row by row, the order build expects. The turned flag is not stored, so a card
// face up now is face down after loading.
void TPlocha::Save(const QString &Subor, bool KtoHra, int32_t Skore1, int32_t Skore2, int32_t Hraci,
                   const QString &Kartix) {
    SavedGame game;
    game.ktoHra = KtoHra;
    game.skore1 = Skore1;
    game.skore2 = Skore2;
    game.hraci = Hraci;
    game.kartix = Kartix;
    game.sirka = Sirka;
    game.uroven = Uroven;
    game.cas = Cas;
    for (const auto &row : Karty)
        for (const auto &card : row)
            game.cards.push_back({card.Oznacenie, card.Najdene});
    // The name is used whole: a shortened one could name another file.
    writeSavedGame(Subor + QStringLiteral(".txt"), game);
}

TLoad TPlocha::Load(const QString &Subor) {
    const SavedGame game = readSavedGame(Subor);
    // The setup is complete before build starts, so every read that can throw comes before the
    // first change.
    build(setupSavedGame(game));
    return game.header;
}
