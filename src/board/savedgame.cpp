#include "board/savedgame.h"

#include "platform/core/convert.h"
#include "platform/core/picture.h"
#include "platform/core/textfile.h"

#include <QStringDecoder>

namespace {

// "Riadok N: ", the start of a message about line N.
QString linePrefix(int line) {
    return QStringLiteral("Riadok %1: ").arg(line);
}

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

// The lines of a saved game in order, counted, so that every complaint names
// its line.
class Lines {
public:
    explicit Lines(platform::TextReader &reader) : reader_(reader) {}

    QString next() {
        ++line_;
        if (reader_.AtEnd())
            throw SavedGameError(
                QStringLiteral("Riadok %1 chýba: súbor je kratší, ako má byť.").arg(line_));
        return lineText(reader_.ReadLineBytes(), line_);
    }
    int32_t toInt(const QString &text) const { return converted(platform::StrToInt, text); }
    bool toBool(const QString &text) const { return converted(platform::StrToBool, text); }
    int line() const { return line_; }
    // An error about the line read last.
    SavedGameError error(const QString &why) const {
        return SavedGameError(linePrefix(line_) + why);
    }

private:
    template <typename T> T converted(T (*convert)(const QString &), const QString &text) const {
        try {
            return convert(text);
        } catch (const platform::ConvertError &e) {
            throw platform::ConvertError(linePrefix(line_) + e.message());
        }
    }

    platform::TextReader &reader_;
    int line_ = 0;
};

// Lines 1 to 8: as read, and the values they convert to.
void readHeader(Lines &lines, SavedGame &game) {
    TLoad &h = game.header;
    game.ktoHra = lines.toBool(h[0] = lines.next());
    game.skore1 = lines.toInt(h[1] = lines.next());
    game.skore2 = lines.toInt(h[2] = lines.next());
    game.hraci = lines.toInt(h[3] = lines.next());
    game.kartix = h[4] = lines.next();
    if (const QString why = whyNotAFileName(game.kartix); !why.isEmpty())
        throw lines.error(why);
    game.sirka = lines.toInt(h[5] = lines.next());
    if (game.sirka < MinSavedColumns || game.sirka > MaxSavedColumns)
        throw lines.error(QStringLiteral("počet stĺpcov musí byť od %1 do %2, v súbore je %3.")
                              .arg(MinSavedColumns)
                              .arg(MaxSavedColumns)
                              .arg(game.sirka));
    game.uroven = lines.toInt(h[6] = lines.next());
    game.cas = lines.toInt(h[7] = lines.next());
}

// The two lines of every card, for a board of game.sirka columns.
void readCards(Lines &lines, SavedGame &game) {
    // 4*Sirka cards over 2*Sirka ids with none more than twice: each id then
    // lies on exactly two cards, and every pair can be found.
    const int32_t idCount = 2 * game.sirka;
    std::vector<IdSeen> seen(static_cast<size_t>(idCount));
    for (int32_t k = 0; k < 2 * idCount; ++k) {
        const int32_t id = lines.toInt(lines.next());
        if (id < 0 || id >= idCount)
            throw lines.error(QStringLiteral("číslo karty musí byť od 0 do %1, v súbore je %2.")
                                  .arg(idCount - 1)
                                  .arg(id));
        IdSeen &s = seen[static_cast<size_t>(id)];
        if (s.count == 2)
            throw lines.error(
                QStringLiteral("karta %1 je v súbore tretíkrát, každá smie byť len dvakrát.")
                    .arg(id));
        const bool found = lines.toBool(lines.next());
        if (s.count == 1 && s.found != found)
            throw lines.error(
                (found
                     ? QStringLiteral("karta %1 je nájdená, ale jej dvojica na riadku %2 nie.")
                     : QStringLiteral("karta %1 nie je nájdená, ale jej dvojica na riadku %2 áno."))
                    .arg(id)
                    .arg(s.line));
        ++s.count;
        s.found = found;
        s.line = lines.line();
        game.cards.push_back({id, found});
    }
}

} // namespace

SavedGame readSavedGame(platform::TextReader &reader) {
    Lines lines(reader);
    SavedGame game;
    readHeader(lines, game);
    readCards(lines, game);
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

platform::TBitmap readCardSheet(const SavedGame &game) {
    try {
        return platform::TBitmap::LoadFromFile(game.kartix);
    } catch (const platform::PictureError &e) {
        throw platform::PictureError(linePrefix(5) + e.message());
    }
}
