#pragma once

#include "board/hraunit.h"
#include "platform/widgets/image.h"

#include <QHash>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>

class QFocusEvent;
class QKeyEvent;
class QPaintEvent;

// The board picture: the board's retained picture as the board draws it, a
// keyboard cursor shown as a frame while the picture has focus, and the board
// as a table of named cells for screen readers. It reads the board through
// TPlocha::cellState and tells of a chosen cell by cellChosen.
class BoardView : public platform::TImage {
    Q_OBJECT

public:
    explicit BoardView(QWidget *parent = nullptr);
    ~BoardView() override;

    // The board shown, or none: the picture of a finished game, every cell
    // found. The window calls it before the board it gave goes.
    // `columns`: the columns shown; `sheet`: the card sheet, whose faces have names.
    void SetBoard(const TPlocha *board, int32_t columns, const QString &sheet);

    int32_t Rows() const { return TPlocha::Vyska; }
    int32_t Columns() const { return columns_; }
    CellState State(int32_t row, int32_t column) const;
    // What a cell that shows no face is called.
    // The Slovak name of card id `face` in the sheet shown.
    QString FaceName(int32_t face) const;
    // "Rub karty", the face's name, or "Nájdená" with the face found there.
    QString CellName(int32_t row, int32_t column) const;
    // Where the cell lies, in the picture's own pixels.
    static QRect CellRect(int32_t row, int32_t column);
    // The cell the keyboard is on: x its column, y its row.
    QPoint Cursor() const { return cursor_; }
    // Moves the cursor there (kept on the board) and tells the window the
    // cell was chosen, as Space on it does.
    void Choose(int32_t row, int32_t column);

    // For screen readers; each does nothing while none listens.
    // The table's description: the news last spoken.
    QString News() const { return lastNews_; }
    void SetNews(const QString &news);
    // A cell shows something else.
    void TellCellChanged(int32_t row, int32_t column);
    // Has a screen reader say `news`: the current cell reads it in place of
    // its name and place until the cursor moves. Readers speak a change of
    // focus but no change of a cell's name or description (Qt sends the
    // object, not the text, with those), so the cell is made anew and takes
    // the focus again.
    void Announce(const QString &news);
    // What the current cell reads while it is announced; empty otherwise.
    QString Announcement() const { return announcement_; }
    // How often the cell was made anew for a reader.
    quint64 Renewals(int32_t row, int32_t column) const {
        return renewals_.value(QPoint(column, row));
    }

signals:
    // Space or Enter on the cursor's cell, or a screen reader's press on a cell.
    void cellChosen(int32_t row, int32_t column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void moveCursor(int32_t dx, int32_t dy);
    // Keeps the cursor on the board and its frame where it is.
    void placeCursor();
    void tellCursorMoved();
    QRect frameBounds() const;

    const TPlocha *board_ = nullptr;
    int32_t columns_ = 0;
    QString sheet_;
    QStringList faceNames_; // line k names card id k
    QPoint cursor_;
    QString lastNews_;
    QString announcement_;
    QHash<QPoint, quint64> renewals_;
};
