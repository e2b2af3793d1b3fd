/*
 * Keeps the board of a pairs game: it deals and shuffles the cards, draws them straight onto the
 * canvas, turns them for a player or the computer, and saves and loads the game. Karty is indexed
 * by row, then column, while OtocKartu and volna take the column first. The flag Otocene links the
 * steps of a turn: OtocKartu sets it, the method Otocene counts it, RovnajuSa changes it to
 * Najdene on two equal cards, and OtocSpat clears it on the others. Loading checks the whole text
 * in ReadSavedGame and reads both pictures before Load replaces the board.
 */
#include "hraunit.h"

#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/random.h"
#include "platform/textfile.h"

#include <QPainter>
#include <utility>

using platform::TBitmap;

namespace {
const QString PozadieSubor = QStringLiteral("pozadie.bmp");

// The rows exist even at width 0, so front() can be called on the result.
TKarty prazdneKarty(int32_t sirka) {
    return TKarty(TPlocha::Vyska, std::vector<TZaznam>(static_cast<size_t>(sirka)));
}
} // namespace

// The order matters: the deal takes the width from Karty, the shuffle needs dealt cards, and
// drawing comes last. The canvas is used at once and its pointer kept, so it must not be null and
// must outlive its use here. White pen and brush make the rectangle of a found card a blank cell.
TPlocha::TPlocha(int32_t S, platform::TCanvas *C, int32_t T, int32_t Lvl, const QString &P)
    : Canvas(C) {
    Canvas->SetBrushColor(Qt::white);
    Canvas->SetPenColor(Qt::white);
    Sirka = S;
    Cas = T;
    Uroven = Lvl;
    Karty = prazdneKarty(Sirka);
    NacitanieBMP(P);
    Zamiesaj();
    Kresli();
}

// Makes a board without cards and draws nothing; Load can fill it later.
TPlocha::TPlocha(platform::TCanvas *C) : Canvas(C) {
    Canvas->SetBrushColor(Qt::white);
    Canvas->SetPenColor(Qt::white);
    Karty = prazdneKarty(0);
}

void TPlocha::NacitanieBMP(const QString &P) {
    // The sheet is read before any card is touched.
    rozdaj(TBitmap::LoadFromFile(P), Karty);
}

// Deals the ids in order, twice over. At width 6 there are 24 cards and posledne is 11, so rows 0
// and 1 get ids 0 to 11 and rows 2 and 3 get them again.
void TPlocha::rozdaj(const TBitmap &harok, TKarty &karty) {
    const int32_t sirka = static_cast<int32_t>(karty.front().size());
    const int32_t posledne = (sirka * Vyska) / 2 - 1;
    int32_t a = 0;
    for (auto &riadok : karty) {
        for (auto &karta : riadok) {
            TBitmap tvar(Bunka, Bunka);
            {
                // The inner block ends the painter before the bitmap is moved away; a painter must
                // not outlive the image it paints on.
                QPainter painter(&tvar.Image());
                // The faces lie side by side in the sheet. Shifting it left by `a` cells brings
                // face `a` to the tile's origin, and the tile's edges cut off the rest.
                painter.drawImage(-Bunka * a, 0, harok.Image());
            }
            karta.BMP = std::move(tvar);
            karta.Otocene = false;
            karta.Najdene = false;
            karta.Oznacenie = a;
            a = (a == posledne) ? 0 : a + 1;
        }
    }
}

// Swapping only moves cards about, so each id stays on two of them. Picture and id travel
// together, but the flags stay with the cell, so this belongs right after a deal, while the flags
// are all false.
void TPlocha::Zamiesaj() {
    platform::Randomize();
    for (int32_t i = 0; i < Vyska; ++i) {
        for (int32_t j = 0; j < Sirka; ++j) {
            const int32_t nahodneA = platform::Random(Vyska);
            const int32_t nahodneB = platform::Random(Sirka);
            TZaznam &prva = Karty[i][j];
            TZaznam &druha = Karty[nahodneA][nahodneB];
            std::swap(prva.BMP, druha.BMP);
            std::swap(prva.Oznacenie, druha.Oznacenie);
        }
    }
}

// Reads the background file again at each call, so a failure to load it can surface here, also
// from RovnajuSa.
void TPlocha::Kresli() {
    kresli(TBitmap::LoadFromFile(PozadieSubor));
}

void TPlocha::kresli(TBitmap pozadie) {
    // Kept because OtocSpat later draws single backs from it.
    Pozadie = std::move(pozadie);
    for (int32_t i = 0; i < Vyska; ++i) {
        for (int32_t j = 0; j < Sirka; ++j) {
            // Only Najdene decides what is drawn: a card with Otocene set gets its back too, and
            // the flag stays as it was.
            if (!Karty[i][j].Najdene)
                Canvas->Draw(Bunka * j, Bunka * i, Pozadie);
            else
                Canvas->Rectangle(Bunka * j, Bunka * i, Bunka * j + Bunka, Bunka * i + Bunka);
        }
    }
}

// X is the column and Y the row. A position off the board, or a card already up or found, is
// ignored without any sign to the caller.
void TPlocha::OtocKartu(int32_t X, int32_t Y) {
    if (X < 0 || Y < 0 || X >= Sirka || Y >= Vyska)
        return;
    TZaznam &karta = Karty[Y][X];
    if (karta.Otocene || karta.Najdene)
        return;
    Canvas->Draw(Bunka * X, Bunka * Y, karta.BMP);
    karta.Otocene = true;
}

// Covers the cards left up after a miss; found ones are not touched.
void TPlocha::OtocSpat() {
    for (int32_t i = 0; i < Vyska; ++i) {
        for (int32_t j = 0; j < Sirka; ++j) {
            TZaznam &karta = Karty[i][j];
            if (karta.Otocene && !karta.Najdene) {
                karta.Otocene = false;
                Canvas->Draw(Bunka * j, Bunka * i, Pozadie);
            }
        }
    }
}

// True for exactly two cards up, not for more. Found pairs do not count, as RovnajuSa clears their
// flag.
bool TPlocha::Otocene() const {
    int pocet = 0;
    for (const auto &riadok : Karty)
        for (const auto &karta : riadok)
            pocet += karta.Otocene ? 1 : 0;
    return pocet == 2;
}

// Judges the first two cards up in row order. On a miss it changes nothing, so the cards stay up
// until OtocSpat.
bool TPlocha::RovnajuSa() {
    std::array<std::pair<int32_t, int32_t>, 2> otocene{};
    int pocet = 0;
    // Stopping at two also keeps the index into `otocene` within its two places.
    for (int32_t i = 0; i < Vyska && pocet < 2; ++i)
        for (int32_t j = 0; j < Sirka && pocet < 2; ++j)
            if (Karty[i][j].Otocene)
                otocene[pocet++] = {i, j};
    if (pocet < 2)
        return false;
    TZaznam &prva = Karty[otocene[0].first][otocene[0].second];
    TZaznam &druha = Karty[otocene[1].first][otocene[1].second];
    if (prva.Oznacenie != druha.Oznacenie)
        return false;
    // The flags must be set before Kresli, which blanks the cells by Najdene.
    prva.Najdene = druha.Najdene = true;
    prva.Otocene = druha.Otocene = false;
    Kresli();
    return true;
}

bool TPlocha::KoniecHry() const {
    int32_t pocet = 0;
    for (const auto &riadok : Karty)
        for (const auto &karta : riadok)
            pocet += karta.Najdene ? 1 : 0;
    return pocet == Sirka * Vyska;
}

// Does not check the range: x must be below Sirka and y below Vyska.
bool TPlocha::volna(int32_t x, int32_t y) const {
    const TZaznam &karta = Karty[y][x];
    return !karta.Otocene && !karta.Najdene;
}

bool TPlocha::MaVolnuKartu() const {
    for (int32_t i = 0; i < Vyska; ++i)
        for (int32_t j = 0; j < Sirka; ++j)
            if (volna(j, i))
                return true;
    return false;
}

void TPlocha::Pocitac() {
    // Without a free card no search below could end.
    if (!MaVolnuKartu())
        return;

    platform::Randomize();
    int32_t x = platform::Random(Sirka);
    int32_t y = platform::Random(Vyska);
    // This first guess never passes the test below: it is either the first card itself or a cell
    // that was not free. So the second card is drawn anew.
    int32_t xx = x;
    int32_t yy = y;
    while (!volna(x, y)) {
        x = platform::Random(Sirka);
        y = platform::Random(Vyska);
    }
    OtocKartu(x, y);
    const int32_t a = Karty[y][x].Oznacenie;

    // How far the second card's id may lie from the first one's. At width 6 and first id 5, level
    // 2 has radius 3 and takes ids 2 to 8, level 3 has radius 2 and takes 3 to 7. Level 1 takes
    // any free card; another level stops after one card.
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
    auto vyhovuje = [&](int32_t cx, int32_t cy) {
        if ((cx == x && cy == y) || !volna(cx, cy))
            return false;
        if (Uroven == 1)
            return true;
        const int32_t id = Karty[cy][cx].Oznacenie;
        // Both ends of the band count, so at radius 0, as on level 3 with width 2, only the
        // partner fits.
        return !(a - polomer > id) && !(a + polomer < id);
    };
    bool kandidat = false;
    for (int32_t i = 0; i < Vyska && !kandidat; ++i)
        for (int32_t j = 0; j < Sirka && !kandidat; ++j)
            kandidat = vyhovuje(j, i);
    if (!kandidat)
        return;

    // Draws at random until a card fits; it can end only because the scan above found one.
    while (!vyhovuje(xx, yy)) {
        xx = platform::Random(Sirka);
        yy = platform::Random(Vyska);
    }
    OtocKartu(xx, yy);
}

namespace {

constexpr int32_t NajmenejStlpcov = 2; // with one column the hardest level finds no card
constexpr int32_t NajviacStlpcov = 9;  // the board picture holds nine

QString riadok(int line) {
    return QStringLiteral("Riadok %1: ").arg(line);
}

// Why a text is no plain name of a file in the working directory, or an empty
// text when it is one. A saved game must not lead the program to other paths.
QString preCoNieJeNazov(const QString &name) {
    if (name.isEmpty())
        return QStringLiteral("chýba názov súboru s obrázkami kariet.");
    // Control characters are refused anywhere in the name, below 0x20 as well as 0x7F.
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("názov súboru s obrázkami kariet obsahuje riadiace znaky.");
    // ":" also starts Qt's built-in resources and drive letters.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(u':') ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("\"%1\" nie je názov súboru v pracovnom priečinku: názov nesmie "
                              "obsahovať priečinok, \"/\", \"\\\", \":\" ani \"..\".")
            .arg(name);
    return {};
}

} // namespace

// Reads eight header lines, then an id and a found flag for each card, row by row; width 6 makes 8
// + 2 * 24 = 56 lines. The first fault throws with its line number, so a caller never gets a
// partly read game.
SavedGame ReadSavedGame(platform::TextReader &reader) {
    int line = 0;
    auto next = [&]() {
        // Counted before the test for the end, so the message names the line that is missing.
        ++line;
        if (reader.AtEnd())
            throw platform::SavedGameError(
                QStringLiteral("Riadok %1 chýba: súbor je kratší, ako má byť.").arg(line));
        return reader.ReadLine();
    };
    auto celeCislo = [&](const QString &text) {
        try {
            return platform::StrToInt(text);
        } catch (const platform::ConvertError &e) {
            throw platform::ConvertError(riadok(line) + e.message());
        }
    };
    auto logicka = [&](const QString &text) {
        try {
            return platform::StrToBool(text);
        } catch (const platform::ConvertError &e) {
            throw platform::ConvertError(riadok(line) + e.message());
        }
    };

    SavedGame hra;
    TLoad &h = hra.header;
    // Lines 1 to 4 belong to the window, which converts them after the load;
    // they are checked here so that it cannot fail half-way.
    logicka(h[0] = next());
    celeCislo(h[1] = next());
    celeCislo(h[2] = next());
    celeCislo(h[3] = next());
    if (const QString why = preCoNieJeNazov(h[4] = next()); !why.isEmpty())
        throw platform::SavedGameError(riadok(line) + why);
    hra.sirka = celeCislo(h[5] = next());
    // Tested before the width sets the size of the table and the number of cards to read.
    if (hra.sirka < NajmenejStlpcov || hra.sirka > NajviacStlpcov)
        throw platform::SavedGameError(
            riadok(line) + QStringLiteral("počet stĺpcov musí byť od %1 do %2, v súbore je %3.")
                               .arg(NajmenejStlpcov)
                               .arg(NajviacStlpcov)
                               .arg(hra.sirka));
    hra.uroven = celeCislo(h[6] = next());
    hra.cas = celeCislo(h[7] = next());

    // 4*Sirka cards over 2*Sirka ids with none more than twice: each id then
    // lies on exactly two cards, and every pair can be found.
    const int32_t idCount = 2 * hra.sirka;
    struct Videne {
        int count = 0;
        int foundLine = 0;
        bool found = false;
    };
    std::vector<Videne> videne(static_cast<size_t>(idCount));
    for (int32_t k = 0; k < TPlocha::Vyska * hra.sirka; ++k) {
        const int32_t id = celeCislo(next());
        if (id < 0 || id >= idCount)
            throw platform::SavedGameError(
                riadok(line) + QStringLiteral("číslo karty musí byť od 0 do %1, v súbore je %2.")
                                   .arg(idCount - 1)
                                   .arg(id));
        Videne &v = videne[static_cast<size_t>(id)];
        // Tested before the flag is read, so the message still names the line of the id.
        if (v.count == 2)
            throw platform::SavedGameError(
                riadok(line) +
                QStringLiteral("karta %1 je v súbore tretíkrát, každá smie byť len dvakrát.")
                    .arg(id));
        const bool found = logicka(next());
        // Both cards of a pair must agree: one found alone would leave the other without a partner
        // and the game without an end.
        if (v.count == 1 && v.found != found)
            throw platform::SavedGameError(
                riadok(line) +
                (found
                     ? QStringLiteral("karta %1 je nájdená, ale jej dvojica na riadku %2 nie.")
                     : QStringLiteral("karta %1 nie je nájdená, ale jej dvojica na riadku %2 áno."))
                    .arg(id)
                    .arg(v.foundLine));
        ++v.count;
        v.found = found;
        v.foundLine = line;
        hra.cards.push_back({id, found});
    }
    return hra;
}

// Writes the lines in the order ReadSavedGame expects, so the two must change together. Otocene is
// not saved: a card that is up comes back face down. The extension is added here, while Load uses
// its name as given.
void TPlocha::Save(const QString &Subor, bool KtoHra, int32_t Skore1, int32_t Skore2, int32_t Hraci,
                   const QString &Kartix) {
    using platform::BoolToStr;
    using platform::IntToStr;
    // The name is used whole: a shortened one could name another file.
    platform::TextWriter subor(Subor + QStringLiteral(".txt"));
    subor.WriteLine(BoolToStr(KtoHra));
    subor.WriteLine(IntToStr(Skore1));
    subor.WriteLine(IntToStr(Skore2));
    subor.WriteLine(IntToStr(Hraci));
    subor.WriteLine(Kartix);
    subor.WriteLine(IntToStr(Sirka));
    subor.WriteLine(IntToStr(Uroven));
    subor.WriteLine(IntToStr(Cas));
    for (const auto &riadokKariet : Karty) {
        for (const auto &karta : riadokKariet) {
            subor.WriteLine(IntToStr(karta.Oznacenie));
            subor.WriteLine(BoolToStr(karta.Najdene));
        }
    }
    // Reached only when all lines are written; an exception before it skips the commit.
    subor.Commit();
}

// Up to the assignment of Sirka only local values change, so an exception from the reading or the
// pictures leaves the current board as it was.
TLoad TPlocha::Load(const QString &Subor) {
    // Everything that can fail comes first: the file, then both pictures.
    SavedGame hra;
    {
        // A real saved game is under 1 KiB; a far larger file is refused unread.
        constexpr qint64 najviacBajtov = 64 * 1024;
        platform::TextReader subor(Subor, najviacBajtov);
        hra = ReadSavedGame(subor);
    }
    TBitmap harok;
    try {
        harok = TBitmap::LoadFromFile(hra.header[4]);
    } catch (const platform::PictureError &e) {
        // The sheet's name, header[4], stands on the fifth line of the file.
        throw platform::PictureError(riadok(5) + e.message());
    }
    // Loaded here and not through Kresli, which would read it only after the board had been
    // replaced.
    TBitmap pozadie = TBitmap::LoadFromFile(PozadieSubor);

    // A fresh deck gives the faces; both cards of a pair take the one of the
    // later row holding the id (row 2 below Sirka, else row 3), so they share it.
    const int32_t sirka = hra.sirka;
    TKarty cerstve = prazdneKarty(sirka);
    rozdaj(harok, cerstve);
    TKarty pole = prazdneKarty(sirka);
    for (size_t k = 0; k < hra.cards.size(); ++k) {
        const SavedCard &ulozena = hra.cards[k];
        // The saved order is row by row: at width 6, k = 14 is row 2, column 2.
        TZaznam &karta = pole[k / static_cast<size_t>(sirka)][k % static_cast<size_t>(sirka)];
        karta.Oznacenie = ulozena.id;
        karta.Najdene = ulozena.found;
        // At width 6, id 8 is not below 6, so it takes row 3, column 8 % 6 = 2, where the fresh
        // deal put id 8 the second time.
        karta.BMP = cerstve[ulozena.id < sirka ? 2 : 3][ulozena.id % sirka].BMP;
    }

    Sirka = sirka;
    Uroven = hra.uroven;
    Cas = hra.cas;
    Karty = std::move(pole);
    // Comes after the new Sirka and Karty are in place, as it draws from them.
    kresli(std::move(pozadie));
    return hra.header;
}
