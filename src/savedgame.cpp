#include "savedgame.h"

#include "platform/convert.h"
#include "platform/textfile.h"

#include <QStringDecoder>

namespace {

// Why a text is no plain name of a file in the working directory, or an empty
// text when it is one. A saved game must not lead the program to other paths.
QString whyNotAFileName(const QString &name) {
    if (name.isEmpty())
        return QStringLiteral("chýba názov súboru s obrázkami kariet.");
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("názov súboru s obrázkami kariet obsahuje riadiace znaky.");
    // ":" also starts Qt's built-in resources and drive letters.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(u':') ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("%1 nie je názov súboru v pracovnom priečinku: názov nesmie "
                              "obsahovať priečinok, \"/\", \"\\\", \":\" ani \"..\".")
            .arg(platform::Quoted(name));
    return {};
}

// What is known of one id while the cards are read.
struct IdSeen {
    int count = 0;
    int line = 0; // the found-flag line of the last card with this id
    bool found = false;
};

// The text of a line whose bytes are exactly its value, or why they are not:
// nothing is dropped, a byte-order mark included.
QString lineText(const QByteArray &bytes, int line) {
    if (bytes.contains("\xEF\xBB\xBF"))
        throw SavedGameError(linePrefix(line) +
                             QStringLiteral("obsahuje značku poradia bajtov (BOM, bajty EF BB BF), "
                                            "ktorá nie je súčasťou hodnoty."));
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decode(bytes);
    if (decode.hasError())
        throw SavedGameError(linePrefix(line) +
                             QStringLiteral("obsahuje bajty, ktoré nie sú platný text UTF-8."));
    return text;
}

} // namespace

QString linePrefix(int line) {
    return QStringLiteral("Riadok %1: ").arg(line);
}

SavedGame readSavedGame(platform::TextReader &reader) {
    int line = 0;
    auto next = [&]() {
        ++line;
        if (reader.AtEnd())
            throw SavedGameError(
                QStringLiteral("Riadok %1 chýba: súbor je kratší, ako má byť.").arg(line));
        return lineText(reader.ReadLineBytes(), line);
    };
    auto toInt = [&](const QString &text) {
        try {
            return platform::StrToInt(text);
        } catch (const platform::ConvertError &e) {
            throw platform::ConvertError(linePrefix(line) + e.message());
        }
    };
    auto toBool = [&](const QString &text) {
        try {
            return platform::StrToBool(text);
        } catch (const platform::ConvertError &e) {
            throw platform::ConvertError(linePrefix(line) + e.message());
        }
    };

    SavedGame game;
    TLoad &h = game.header;
    game.ktoHra = toBool(h[0] = next());
    game.skore1 = toInt(h[1] = next());
    game.skore2 = toInt(h[2] = next());
    game.hraci = toInt(h[3] = next());
    game.kartix = h[4] = next();
    if (const QString why = whyNotAFileName(game.kartix); !why.isEmpty())
        throw SavedGameError(linePrefix(line) + why);
    game.sirka = toInt(h[5] = next());
    if (game.sirka < MinSavedColumns || game.sirka > MaxSavedColumns)
        throw SavedGameError(linePrefix(line) +
                             QStringLiteral("počet stĺpcov musí byť od %1 do %2, v súbore je %3.")
                                 .arg(MinSavedColumns)
                                 .arg(MaxSavedColumns)
                                 .arg(game.sirka));
    game.uroven = toInt(h[6] = next());
    game.cas = toInt(h[7] = next());

    // 4*Sirka cards over 2*Sirka ids with none more than twice: each id then
    // lies on exactly two cards, and every pair can be found.
    const int32_t idCount = 2 * game.sirka;
    std::vector<IdSeen> seen(static_cast<size_t>(idCount));
    for (int32_t k = 0; k < 2 * idCount; ++k) {
        const int32_t id = toInt(next());
        if (id < 0 || id >= idCount)
            throw SavedGameError(linePrefix(line) +
                                 QStringLiteral("číslo karty musí byť od 0 do %1, v súbore je %2.")
                                     .arg(idCount - 1)
                                     .arg(id));
        IdSeen &s = seen[static_cast<size_t>(id)];
        if (s.count == 2)
            throw SavedGameError(
                linePrefix(line) +
                QStringLiteral("karta %1 je v súbore tretíkrát, každá smie byť len dvakrát.")
                    .arg(id));
        const bool found = toBool(next());
        if (s.count == 1 && s.found != found)
            throw SavedGameError(
                linePrefix(line) +
                (found
                     ? QStringLiteral("karta %1 je nájdená, ale jej dvojica na riadku %2 nie.")
                     : QStringLiteral("karta %1 nie je nájdená, ale jej dvojica na riadku %2 áno."))
                    .arg(id)
                    .arg(s.line));
        ++s.count;
        s.found = found;
        s.line = line;
        game.cards.push_back({id, found});
    }
    return game;
}

SavedGame readSavedGame(const QString &fileName) {
    platform::TextReader file(fileName, MaxSavedGameBytes);
    return readSavedGame(file);
}

void writeSavedGame(const QString &fileName, const SavedGame &game) {
    using platform::BoolToStr;
    using platform::IntToStr;
    platform::TextWriter file(fileName);
    file.WriteLine(BoolToStr(game.ktoHra));
    file.WriteLine(IntToStr(game.skore1));
    file.WriteLine(IntToStr(game.skore2));
    file.WriteLine(IntToStr(game.hraci));
    file.WriteLine(game.kartix);
    file.WriteLine(IntToStr(game.sirka));
    file.WriteLine(IntToStr(game.uroven));
    file.WriteLine(IntToStr(game.cas));
    for (const SavedCard &card : game.cards) {
        file.WriteLine(IntToStr(card.id));
        file.WriteLine(BoolToStr(card.found));
    }
    file.Commit();
}
