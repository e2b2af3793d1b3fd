#include "window/boardview.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <algorithm>

namespace {

// The Slovak names of a card sheet's faces, line k for card id k, carried with
// the program beside the pictures; empty for a sheet without names.
QStringList readFaceNames(const QString &sheet) {
    const QString key = QFileInfo(sheet).completeBaseName().toLower();
    QFile file(QStringLiteral(":/names/%1-names.txt").arg(key));
    if (key.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

// Sent as Qt's own widgets send theirs, whether or not a reader listens: Qt
// passes them to the bus only when one does, and to an update handler a test
// installs.
void send(QAccessibleEvent &&event) {
    QAccessible::updateAccessibility(&event);
}

// How far the frame's strokes reach beyond the frame rectangle.
constexpr int FrameOutset = 1;

} // namespace

BoardView::BoardView(QWidget *parent) : platform::TImage(parent) {
    // The board is the last stop of Tab, after the settings and the buttons
    // that start a game. A click never gives it focus, so the mouse works as
    // before.
    setFocusPolicy(Qt::TabFocus);
}

BoardView::~BoardView() = default;

void BoardView::SetBoard(const TPlocha *board, int32_t columns, const QString &sheet) {
    board_ = board;
    if (sheet != sheet_) {
        sheet_ = sheet;
        faceNames_ = readFaceNames(sheet);
    }
    if (columns == columns_)
        return;
    columns_ = columns;
    placeCursor();
    send(QAccessibleTableModelChangeEvent(this, QAccessibleTableModelChangeEvent::ModelReset));
}

CellState BoardView::State(int32_t row, int32_t column) const {
    // Without a board the picture shows the end of a game: every card found.
    return board_ ? board_->cellState(row, column) : CellState{};
}

QString BoardView::FaceName(int32_t face) const {
    if (face >= 0 && face < faceNames_.size() && !faceNames_[face].trimmed().isEmpty())
        return faceNames_[face].trimmed();
    return QStringLiteral("Karta %1").arg(face + 1);
}

QString BoardView::CellName(int32_t row, int32_t column) const {
    const CellState state = State(row, column);
    switch (state.shows) {
    case CellState::Shows::FaceDown:
        return QStringLiteral("Rub karty");
    case CellState::Shows::Found:
        // The picture of a finished game knows no faces.
        return state.id < 0 ? QStringLiteral("Nájdená")
                            : QStringLiteral("Nájdená: %1").arg(FaceName(state.id));
    case CellState::Shows::FaceUp:
        break;
    }
    return FaceName(state.id);
}

QRect BoardView::CellRect(int32_t row, int32_t column) {
    return QRect(column * TPlocha::Bunka, row * TPlocha::Bunka, TPlocha::Bunka, TPlocha::Bunka);
}

QRect BoardView::frameBounds() const {
    if (columns_ <= 0)
        return QRect();
    return CellRect(cursor_.y(), cursor_.x())
        .adjusted(-FrameOutset, -FrameOutset, FrameOutset, FrameOutset);
}

void BoardView::placeCursor() {
    update(frameBounds());
    cursor_.setX(std::clamp(cursor_.x(), 0, std::max(columns_ - 1, 0)));
    cursor_.setY(std::clamp(cursor_.y(), 0, Rows() - 1));
    update(frameBounds());
}

void BoardView::paintEvent(QPaintEvent *event) {
    platform::TImage::paintEvent(event);
    // Shown as the other controls' ring is: once keys have moved the focus.
    if (!hasFocus() || columns_ <= 0 || !window()->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    // Yellow inside black, so that it stands out on any face, back or blank
    // cell. It is drawn on the screen only: the picture's pixels never change.
    // Strokes are centred on a path 4 pixels inside the cell: the black one
    // fills the cell's outer 8 pixels and nothing outside it, the yellow one
    // leaves 2 black pixels on either side.
    QPainter painter(this);
    const QRectF path = QRectF(CellRect(cursor_.y(), cursor_.x())).adjusted(4, 4, -4, -4);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 8, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(path);
    painter.setPen(QPen(Qt::yellow, 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(path);
}

void BoardView::moveCursor(int32_t dx, int32_t dy) {
    const QPoint before = cursor_;
    update(frameBounds());
    cursor_ += QPoint(dx, dy);
    placeCursor();
    if (cursor_ == before)
        return;
    // The cell left is made anew: a reader keeps a cell's state from when it
    // had the focus, and would read it with the row as showing still.
    ++renewals_[before];
    tellCursorMoved();
}

void BoardView::Choose(int32_t row, int32_t column) {
    if (row < 0 || row >= Rows() || column < 0 || column >= columns_)
        return;
    moveCursor(column - cursor_.x(), row - cursor_.y());
    emit cellChosen(row, column);
}

void BoardView::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Left:
        moveCursor(-1, 0);
        return;
    case Qt::Key_Right:
        moveCursor(1, 0);
        return;
    case Qt::Key_Up:
        moveCursor(0, -1);
        return;
    case Qt::Key_Down:
        moveCursor(0, 1);
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A key held down turns one card, as a button held down does.
        if (!event->isAutoRepeat())
            Choose(cursor_.y(), cursor_.x());
        return;
    default:
        platform::TImage::keyPressEvent(event);
    }
}

void BoardView::focusInEvent(QFocusEvent *event) {
    platform::TImage::focusInEvent(event);
    placeCursor();
    // After Qt has told that the picture itself took focus.
    QTimer::singleShot(0, this, [this] { tellCursorMoved(); });
}

void BoardView::focusOutEvent(QFocusEvent *event) {
    platform::TImage::focusOutEvent(event);
    update(frameBounds());
}

void BoardView::tellCursorMoved() {
    announcement_.clear();
    if (!hasFocus() || columns_ <= 0)
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(cursor_.y() * columns_ + cursor_.x());
    send(std::move(event));
}

// The news is read from the description when asked, and told by Announce();
// a change of the description is not sent, since Orca 48 would say the news a
// second time: it speaks a changed description of the focus's ancestors.
void BoardView::SetNews(const QString &news) {
    lastNews_ = news;
}

void BoardView::TellCellChanged(int32_t row, int32_t column) {
    if (row < 0 || row >= Rows() || column < 0 || column >= columns_)
        return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    event.setChild(row * columns_ + column);
    send(std::move(event));
}

void BoardView::Announce(const QString &news) {
    if (!hasFocus() || columns_ <= 0)
        return;
    announcement_ = news;
    ++renewals_[cursor_];
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(cursor_.y() * columns_ + cursor_.x());
    send(std::move(event));
}
