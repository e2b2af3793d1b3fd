/*
 * Turns changes of the board's cells and the window's labels into two texts: the news set on the
 * board view, and the lines it announces. Drawings and label changes lead to an early look at what
 * changed and queue one full look, Sync, for when the event loop runs again. Each text has its own
 * memory of what it last told, shown_ and shownLabels_ for the news, saidCells_ and saidLabels_
 * for speech, so a change told by one is still new to the other. Outside a pause the queued look
 * also speaks the gathered lines and clears them.
 */
#include "gamenews.h"

#include "boardview.h"
#include "platform/label.h"
#include "platform/turngate.h"

#include <QRect>
#include <QTimer>
#include <utility>

GameNews::GameNews(BoardView &view, const Labels &labels, const platform::TTurnGate &pause,
                   std::function<bool()> computerMoves)
    : QObject(&view), view_(view), labels_(labels), pause_(pause),
      computerMoves_(std::move(computerMoves)) {
    // Told as the cards are drawn, before each pause (the window's Sync) and
    // once the event is over.
    connect(&view_, &platform::TImage::pictureChanged, this, &GameNews::pictureChanged);
    for (const Label &label : labels_)
        connect(label.value, &platform::TLabel::textSet, this, [this] {
            labelSet();
            syncLater();
        });
    connect(&pause_, &platform::TTurnGate::pauseEnded, this, &GameNews::pauseEnded);
    // This first look fills the memories of the cells; primed_ is still false, so nothing is
    // published or spoken.
    syncLater();
}

std::optional<QString> GameNews::changed(QHash<QPoint, QString> &seen, int row, int column,
                                         const QString &name) {
    auto it = seen.find(QPoint(column, row));
    // A cell without an entry is stored and gives nothing, so clearing `seen` makes the next scan
    // a silent new start.
    if (it == seen.end()) {
        seen.insert(QPoint(column, row), name);
        return std::nullopt;
    }
    if (*it == name)
        return std::nullopt;
    // Stores the new name and returns the old one: with "A" held and "B" passed, it returns "A"
    // and holds "B".
    return std::exchange(*it, name);
}

void GameNews::compare(int row, int column, QStringList &news) {
    const QString name = view_.CellName(row, column);
    const std::optional<QString> before = changed(shown_, row, column, name);
    if (!before)
        return;
    // A found cell's new name no longer tells which card lay there, so the line takes the name
    // before. If that was face down, the card is not known and no line is made.
    if (name == BoardView::FoundName && *before != BoardView::FaceDownName)
        news << QStringLiteral("Nájdený pár: %1").arg(*before);
    else if (name != BoardView::FaceDownName && name != BoardView::FoundName)
        news << QStringLiteral("Otočená karta: %1").arg(name);
    // A card turned back down adds no line, yet its cell is still reported.
    view_.TellCellChanged(row, column);
}

void GameNews::sayCells() {
    const bool computer = computerMoves_();
    for (int row = 0; row < view_.Rows(); ++row) {
        for (int column = 0; column < columns_; ++column) {
            const QString name = view_.CellName(row, column);
            const std::optional<QString> before = changed(saidCells_, row, column, name);
            // Tested after changed(), so the first look records the cells although it says
            // nothing.
            if (!before || !primed_)
                continue;
            const bool current = view_.Cursor() == QPoint(column, row);
            // Noted before the line is added, so it is the index of the computer's first line:
            // with three lines in said_ it becomes 3.
            if (computer && computerFrom_ < 0)
                computerFrom_ = said_.size();
            if (current)
                currentTurned_ = true;
            if (name == BoardView::FoundName && *before != BoardView::FaceDownName)
                say(QStringLiteral("Pár: %1").arg(*before));
            // The current cell says its own name when it is spoken again.
            else if (name != BoardView::FaceDownName && name != BoardView::FoundName &&
                     (computer || !current))
                say(QStringLiteral("%1, riadok %2, stĺpec %3")
                        .arg(name)
                        .arg(row + 1)
                        .arg(column + 1));
        }
    }
}

// The same pair may be told by Sync at a pause and by each of its two cells; one line of it is
// kept per event. Other lines may repeat.
void GameNews::say(const QString &line) {
    if (line.startsWith(QStringLiteral("Pár: ")) && said_.contains(line))
        return;
    said_ << line;
}

void GameNews::speak(qsizetype from) {
    // A change of the current cell is announced even when no line is new; the text is then empty.
    if (!primed_ || (from >= said_.size() && !currentTurned_))
        return;
    view_.Announce(said_.mid(from).join(QStringLiteral(". ")));
    currentTurned_ = false;
}

void GameNews::compareLabels(QStringList &news) {
    for (size_t i = 0; i < labels_.size(); ++i) {
        if (shownLabels_[i] == labels_[i].value->text())
            continue;
        shownLabels_[i] = labels_[i].value->text();
        news << QStringLiteral("%1: %2").arg(labels_[i].caption->text(), shownLabels_[i]);
    }
}

void GameNews::labelSet() {
    // The signal's handler gets no hint which label was set, so all are compared.
    for (size_t i = 0; i < labels_.size(); ++i) {
        if (saidLabels_[i] == labels_[i].value->text())
            continue;
        // The cards first: the window sets a label after the cards it tells of.
        sayCells();
        saidLabels_[i] = labels_[i].value->text();
        if (!primed_)
            continue;
        const QString caption = labels_[i].caption->text();
        if (i != 0) { // a score
            say(QStringLiteral("%1: %2").arg(caption, saidLabels_[i]));
            continue;
        }
        // The line that gives the computer the move opens its part, unless a card was noted
        // earlier.
        if (saidLabels_[i] == QStringLiteral("Počítač") && computerFrom_ < 0)
            computerFrom_ = said_.size();
        say(QStringLiteral("%1 %2").arg(caption, saidLabels_[i]));
    }
}

void GameNews::Sync(bool pausing) {
    QStringList news;
    const int columns = view_.Columns();
    // With another width the remembered positions belong to a different board, so both memories
    // are dropped and the new cells are taken in silently.
    if (columns != columns_) {
        columns_ = columns;
        shown_.clear();
        saidCells_.clear();
    }
    drawn_.clear();
    for (int r = 0; r < view_.Rows(); ++r)
        for (int c = 0; c < columns; ++c)
            compare(r, c, news);
    compareLabels(news);
    publish(news);
    sayCells();
    if (!pausing)
        return;
    // Two cards up at a pause: the turn's pair, about to be judged.
    QStringList up;
    for (int r = 0; r < view_.Rows(); ++r)
        for (int c = 0; c < columns; ++c)
            if (view_.State(r, c).shows == CellState::Shows::FaceUp)
                up << view_.CellName(r, c);
    if (up.size() == 2)
        say(up[0] == up[1] ? QStringLiteral("Pár: %1").arg(up[0]) : QStringLiteral("Nie je pár"));
    speak(spokenTo_);
    // A second pause in the same event continues here: after three spoken lines it starts at index
    // 3.
    spokenTo_ = said_.size();
}

void GameNews::pictureChanged(const QRect &area) {
    QStringList news;
    // After a change of width the waiting positions may lie outside the board, so they are
    // dropped; the queued Sync looks at the whole of it.
    if (view_.Columns() == columns_) {
        for (const QPoint &cell : std::as_const(drawn_))
            compare(cell.y(), cell.x(), news);
    }
    drawn_.clear();
    for (int r = 0; r < view_.Rows(); ++r)
        for (int c = 0; c < columns_; ++c)
            if (BoardView::CellRect(r, c).intersects(area))
                drawn_ << QPoint(c, r);
    publish(news);
    syncLater();
}

void GameNews::publish(const QStringList &news) {
    // What the window showed before anything was played is not news.
    if (!primed_ || news.isEmpty())
        return;
    // A pause may keep a reader from asking until the cards have turned
    // back, so the news tells the whole event: the computer's cards too.
    if (eventOver_)
        news_.clear();
    eventOver_ = false;
    for (const QString &line : news) {
        // The two cards of a pair give one line.
        if (line.startsWith(QStringLiteral("Nájdený pár: ")) && news_.contains(line))
            continue;
        news_ << line;
    }
    view_.SetNews(news_.join(QStringLiteral(". ")));
}

void GameNews::syncLater() {
    if (queued_)
        return;
    queued_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before Sync, so a change signalled during the look queues another one.
        queued_ = false;
        Sync();
        const bool primed = primed_;
        primed_ = true;
        eventOver_ = true;
        // Inside a pause the news starts again, as a reader may read it then;
        // what is spoken waits for the handler's end.
        if (pause_.Paused()) {
            afterPause_ = true;
            return;
        }
        if (primed)
            speak(computerFrom_ >= 0 ? computerFrom_ : spokenTo_);
        said_.clear();
        spokenTo_ = 0;
        computerFrom_ = -1;
        currentTurned_ = false;
    });
}

void GameNews::pauseEnded() {
    // Set only by a look that ran inside a pause and left its lines unspoken; without one nothing
    // is waiting.
    if (!afterPause_)
        return;
    afterPause_ = false;
    syncLater();
}
