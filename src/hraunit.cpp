#include "hraunit.h"

#include "platform/random.h"

#include <QPainter>
#include <utility>

using platform::TBitmap;

namespace {
const QString PozadieSubor = QStringLiteral("pozadie.bmp");

TKarty prazdneKarty(int32_t sirka) {
    return TKarty(TPlocha::Vyska, std::vector<TZaznam>(static_cast<size_t>(sirka)));
}
} // namespace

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

void TPlocha::NacitanieBMP(const QString &P) {
    // The sheet is read before any card is touched.
    const TBitmap bitmapA = TBitmap::LoadFromFile(P);
    const int32_t posledne = (Sirka * Vyska) / 2 - 1;
    int32_t a = 0;
    for (auto &riadok : Karty) {
        for (auto &karta : riadok) {
            TBitmap tvar(Bunka, Bunka);
            {
                QPainter painter(&tvar.Image());
                painter.drawImage(-Bunka * a, 0, bitmapA.Image());
            }
            karta.BMP = std::move(tvar);
            karta.Otocene = false;
            karta.Najdene = false;
            karta.Oznacenie = a;
            a = (a == posledne) ? 0 : a + 1;
        }
    }
}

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

void TPlocha::Kresli() {
    Pozadie = TBitmap::LoadFromFile(PozadieSubor);
    for (int32_t i = 0; i < Vyska; ++i) {
        for (int32_t j = 0; j < Sirka; ++j) {
            if (!Karty[i][j].Najdene)
                Canvas->Draw(Bunka * j, Bunka * i, Pozadie);
            else
                Canvas->Rectangle(Bunka * j, Bunka * i, Bunka * j + Bunka, Bunka * i + Bunka);
        }
    }
}

void TPlocha::OtocKartu(int32_t X, int32_t Y) {
    if (X < 0 || Y < 0 || X >= Sirka || Y >= Vyska)
        return;
    TZaznam &karta = Karty[Y][X];
    if (karta.Otocene || karta.Najdene)
        return;
    Canvas->Draw(Bunka * X, Bunka * Y, karta.BMP);
    karta.Otocene = true;
}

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

bool TPlocha::Otocene() const {
    int pocet = 0;
    for (const auto &riadok : Karty)
        for (const auto &karta : riadok)
            pocet += karta.Otocene ? 1 : 0;
    return pocet == 2;
}

bool TPlocha::RovnajuSa() {
    std::array<std::pair<int32_t, int32_t>, 2> otocene{};
    int pocet = 0;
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

bool TPlocha::volna(int32_t x, int32_t y) const {
    const TZaznam &karta = Karty[y][x];
    return !karta.Otocene && !karta.Najdene;
}

void TPlocha::Pocitac() {
    // Without a free card no search below could end.
    bool nejakaVolna = false;
    for (int32_t i = 0; i < Vyska && !nejakaVolna; ++i)
        for (int32_t j = 0; j < Sirka && !nejakaVolna; ++j)
            nejakaVolna = volna(j, i);
    if (!nejakaVolna)
        return;

    platform::Randomize();
    int32_t x = platform::Random(Sirka);
    int32_t y = platform::Random(Vyska);
    int32_t xx = x;
    int32_t yy = y;
    while (!volna(x, y)) {
        x = platform::Random(Sirka);
        y = platform::Random(Vyska);
    }
    OtocKartu(x, y);
    const int32_t a = Karty[y][x].Oznacenie;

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
        return !(a - polomer > id) && !(a + polomer < id);
    };
    bool kandidat = false;
    for (int32_t i = 0; i < Vyska && !kandidat; ++i)
        for (int32_t j = 0; j < Sirka && !kandidat; ++j)
            kandidat = vyhovuje(j, i);
    if (!kandidat)
        return;

    while (!vyhovuje(xx, yy)) {
        xx = platform::Random(Sirka);
        yy = platform::Random(Vyska);
    }
    OtocKartu(xx, yy);
}
