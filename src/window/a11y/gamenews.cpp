#include "window/a11y/gamenews.h"

#include "window/boardview.h"

#include <QTimer>

GameNews::GameNews(BoardView &view) : QObject(&view), view_(view) {}

void GameNews::cardTurned(int32_t row, int32_t column, int32_t face) {
    view_.TellCellChanged(row, column);
    const QString name = view_.FaceName(face);
    // The player's own card, under the cursor, needs no place: the place was
    // said as the cursor reached it.
    if (!computerPlaying_ && view_.Cursor() == QPoint(column, row))
        tell(name);
    else
        tell(QStringLiteral("%1, riadok %2, stĺpec %3").arg(name).arg(row + 1).arg(column + 1));
}

void GameNews::pairJudged(bool found, int32_t face, Side side, int32_t score) {
    if (!found) {
        tell(QStringLiteral("Nie je pár"));
    } else {
        const QString name = view_.FaceName(face);
        // The pair names the card just turned: it is not said twice.
        if (!computerPlaying_ && !untold_.isEmpty() && untold_.last() == name)
            untold_.removeLast();
        tell(QStringLiteral("Pár: %1").arg(name));
        tell(QStringLiteral("Skóre Hráča %1: %2").arg(side == Side::Player1 ? 1 : 2).arg(score));
    }
    // The player hears the verdict while the cards are still up.
    if (!computerPlaying_)
        speak();
}

void GameNews::sideToMove(Side side) {
    if (sideTold_ != side) {
        sideTold_ = side;
        tell(QStringLiteral("Na ťahu je %1").arg(SideName(side)));
    }
    if (computerTurnOver_) {
        computerTurnOver_ = computerPlaying_ = false;
        speak();
    }
}

void GameNews::computerTurnBegun() {
    computerPlaying_ = true;
}

void GameNews::computerTurnOver() {
    // Its news ends with who moves after it, or with the end.
    computerTurnOver_ = true;
}

void GameNews::gameEnded(const QString &text) {
    computerTurnOver_ = computerPlaying_ = false;
    tell(text);
    // Before the result's box takes the focus.
    speak();
}

void GameNews::turnRunningOut() {
    // What the red "Čas" shows, in two words.
    tell(QStringLiteral("Čas končí"));
}

void GameNews::tell(const QString &line) {
    untold_ << line;
    speakLater();
}

void GameNews::speakLater() {
    if (speakQueued_)
        return;
    speakQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        speakQueued_ = false;
        speak();
    });
}

void GameNews::speak() {
    if (computerPlaying_ || untold_.isEmpty())
        return;
    const QString news = untold_.join(QStringLiteral(". "));
    untold_.clear();
    view_.SetNews(news);
    view_.Announce(news);
}
