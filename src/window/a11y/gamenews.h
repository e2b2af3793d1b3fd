#pragma once

#include "board/hraunit.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class BoardView;

// What a screen reader is told as the game goes, worded from what the window
// says happened: each thing once, briefly, in the order it happened. The news
// of one event is spoken when the event is over; a player's pair or miss at
// once, while its cards are up; the computer's whole turn once it is over,
// with who moves then.
class GameNews : public QObject {
    Q_OBJECT

public:
    explicit GameNews(BoardView &view);

    // The window's events. `face`: the card's id; `score`: the side's score
    // after the pair was judged.
    void cardTurned(int32_t row, int32_t column, int32_t face);
    void pairJudged(bool found, int32_t face, Side side, int32_t score);
    void sideToMove(Side side);
    void computerTurnBegun();
    void computerTurnOver();
    void gameEnded(const QString &text);
    // The player's turn is in its last seconds.
    void turnRunningOut();

private:
    void tell(const QString &line);
    // Speaks what is untold, unless the computer is still playing.
    void speak();
    void speakLater();

    BoardView &view_;
    // The ledger: lines not spoken yet, and the side last said to move.
    QStringList untold_;
    std::optional<Side> sideTold_;
    // From the computer's turn's start to who moves after it.
    bool computerPlaying_ = false;
    bool computerTurnOver_ = false;
    bool speakQueued_ = false;
};
