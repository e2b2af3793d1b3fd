#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class BoardView;
class QRect;

namespace platform {
class TLabel;
class TTurnGate;
} // namespace platform

// What a screen reader is told as the game goes. It looks at the board view's
// cells and the window's labels and tells what changed since it last looked:
// each changed cell, and in the table's description the news in words. What
// a reader speaks (the board view's Announce) follows the order things
// happened: the cards, the pair or the miss, the score and who moves.
class GameNews : public QObject {
    Q_OBJECT

public:
    // The labels whose values are told, each with its caption: who moves
    // first, then the scores.
    struct Label {
        const platform::TLabel *value;
        const platform::TLabel *caption;
    };
    using Labels = std::array<Label, 3>;
    // `computerMoves` tells whether the computer is the side to move.
    GameNews(BoardView &view, const Labels &labels, const platform::TTurnGate &pause,
             std::function<bool()> computerMoves);

    // Looks at every cell and label now; the news of one event gathers until
    // the event is over. Before a pause it is also spoken: the cards then
    // shown are about to turn back.
    void Sync(bool pausing = false);

private:
    // Looks once the event is over, and ends its news. A pause runs the event
    // loop within the event: what is spoken of it ends after the pause.
    void syncLater();
    void pauseEnded();
    // A label's text was set: a changed value is said in its place among the
    // cards, as the window set it.
    void labelSet();
    // A drawing follows the change of the card it shows, so at each drawing
    // the cells drawn before it have their new state: they are looked at
    // then, and catch a card turned back and up again within one event.
    void pictureChanged(const QRect &area);
    // The cell's name as `seen` held it, when it differs from `name`, which
    // `seen` then holds; nothing for a cell seen for the first time.
    static std::optional<QString> changed(QHash<QPoint, QString> &seen, int row, int column,
                                          const QString &name);
    void compare(int row, int column, QStringList &news);
    void compareLabels(QStringList &news);
    void publish(const QStringList &news);
    // Lines for the cards that changed since last said.
    void sayCells();
    void say(const QString &line);
    // What a reader says: the current cell again, with what was not said yet.
    void speak(qsizetype from);

    BoardView &view_;
    Labels labels_;
    const platform::TTurnGate &pause_;
    std::function<bool()> computerMoves_;
    int columns_ = -1;
    QHash<QPoint, QString> shown_; // by column and row
    std::array<QString, 3> shownLabels_;
    std::array<QString, 3> saidLabels_;
    QStringList news_; // of the last event
    bool primed_ = false;
    bool queued_ = false;
    bool afterPause_ = false;
    bool eventOver_ = true;
    QList<QPoint> drawn_; // cells drawn since last looked at: x column, y row
    // Spoken lines of the event. What the computer did is said again at the
    // end: each new line a reader speaks cuts the one before short, and the
    // end of the event is the last line before the player's next key.
    QStringList said_;
    QHash<QPoint, QString> saidCells_; // by column and row
    qsizetype spokenTo_ = 0;
    qsizetype computerFrom_ = -1;
    bool currentTurned_ = false; // the current cell's card changed
};
