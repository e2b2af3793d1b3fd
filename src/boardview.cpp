#include "boardview.h"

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

class BoardAccessible;

// One cell of the table. It has no object of its own; the table owns it
// through Qt's registry of interfaces and deletes it with itself.
class CellAccessible : public QAccessibleInterface,
                       public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface {
public:
    // `announcement`: the news the cell reads in place of its name and place.
    CellAccessible(BoardAccessible *table, int row, int column, const QString &announcement)
        : table_(table), row_(row), column_(column), announcement_(announcement) {}

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override;

    QStringList actionNames() const override { return {pressAction()}; }
    QString localizedActionName(const QString &name) const override {
        return name == pressAction() ? QStringLiteral("Otočiť") : QString();
    }
    void doAction(const QString &name) override;
    QStringList keyBindingsForAction(const QString &name) const override {
        return name == pressAction() ? QStringList{QStringLiteral("Space")} : QStringList{};
    }

private:
    BoardView *view() const;

    BoardAccessible *table_;
    int row_;
    int column_;
    QString announcement_;
};

// The board picture as a table of cells.
class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit BoardAccessible(BoardView *view)
        : QAccessibleWidget(view, QAccessible::Table), view_(view) {}
    ~BoardAccessible() override {
        for (const Made &cell : std::as_const(cells_))
            QAccessible::deleteAccessibleInterface(cell.id);
        for (QAccessible::Id id : std::as_const(retired_))
            QAccessible::deleteAccessibleInterface(id);
    }

    BoardView *view() const { return view_; }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && view_->accessibleName().isEmpty())
            return QStringLiteral("Hracia plocha");
        if (t == QAccessible::Description && view_->accessibleDescription().isEmpty())
            return view_->News();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return view_->Rows() * view_->Columns(); }
    QAccessibleInterface *child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        return cellAt(index / view_->Columns(), index % view_->Columns());
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        const QAccessibleTableCellInterface *cell =
            child ? const_cast<QAccessibleInterface *>(child)->tableCellInterface() : nullptr;
        if (!cell || child->parent() != this || !child->isValid())
            return -1;
        return cell->rowIndex() * view_->Columns() + cell->columnIndex();
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        const QPoint p = view_->mapFromGlobal(QPoint(x, y));
        for (int r = 0; r < view_->Rows(); ++r)
            for (int c = 0; c < view_->Columns(); ++c)
                if (BoardView::CellRect(r, c).contains(p))
                    return cellAt(r, c);
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override {
        if (!view_->hasFocus())
            return QAccessibleWidget::focusChild();
        return cellAt(view_->Cursor().y(), view_->Cursor().x());
    }
    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override {
        if (row < 0 || column < 0 || row >= view_->Rows() || column >= view_->Columns())
            return nullptr;
        // A cell made anew by the view gets a new interface, which a reader
        // takes for another object.
        const quint64 renewals = view_->Renewals(row, column);
        auto it = cells_.find(QPoint(column, row));
        if (it != cells_.end()) {
            if (it->renewals == renewals)
                return QAccessible::accessibleInterface(it->id);
            if (it->news.isEmpty())
                QAccessible::deleteAccessibleInterface(it->id);
            else
                retire(it->id);
            cells_.erase(it);
        }
        // Made for an announcement, it keeps its news: a reader that comes to
        // its focus late, after a later one, still reads what it was made for.
        const QString news =
            view_->Cursor() == QPoint(column, row) ? view_->Announcement() : QString();
        auto *cell = new CellAccessible(const_cast<BoardAccessible *>(this), row, column, news);
        cells_.insert(QPoint(column, row),
                      {QAccessible::registerAccessibleInterface(cell), renewals, news});
        return cell;
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override {
        return QStringLiteral("Stĺpec %1").arg(column + 1);
    }
    QString rowDescription(int row) const override {
        return QStringLiteral("Riadok %1").arg(row + 1);
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return view_->Columns(); }
    int rowCount() const override { return view_->Rows(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    struct Made {
        QAccessible::Id id;
        quint64 renewals; // the cell's, when its interface was made
        QString news;     // what it was made to announce, if anything
    };
    // An announcing cell's old interface lives on a while: a reader behind the
    // game (on a busy machine, seconds behind) asks it still, and takes an
    // event from an object gone for one to ignore. One that announced nothing
    // goes at once: alive, it would read as the one made for the card's face.
    void retire(QAccessible::Id id) const {
        retired_.push_back(id);
        if (retired_.size() > MaxRetired)
            QAccessible::deleteAccessibleInterface(retired_.takeFirst());
    }
    static constexpr qsizetype MaxRetired = 64;

    BoardView *view_;
    mutable QHash<QPoint, Made> cells_;      // by column and row
    mutable QList<QAccessible::Id> retired_; // oldest first
};

BoardView *CellAccessible::view() const {
    return table_->view();
}

bool CellAccessible::isValid() const {
    return row_ < view()->Rows() && column_ < view()->Columns();
}

QWindow *CellAccessible::window() const {
    return table_->window();
}

QAccessibleInterface *CellAccessible::parent() const {
    return table_;
}

QAccessibleInterface *CellAccessible::table() const {
    return table_;
}

QString CellAccessible::text(QAccessible::Text t) const {
    if (!isValid())
        return QString();
    // An announced cell reads the news alone: its own name would come first
    // and its place after every piece of news.
    const bool announced = !announcement_.isEmpty();
    if (t == QAccessible::Name)
        return announced ? announcement_ : view()->CellName(row_, column_);
    if (t == QAccessible::Description && !announced)
        return QStringLiteral("Riadok %1, stĺpec %2").arg(row_ + 1).arg(column_ + 1);
    return QString();
}

QRect CellAccessible::rect() const {
    if (!isValid())
        return QRect();
    const QRect local = BoardView::CellRect(row_, column_);
    return QRect(view()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State CellAccessible::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.focusable = true;
    s.selectable = false;
    s.focused = view()->hasFocus() && view()->Cursor() == QPoint(column_, row_);
    s.active = s.focused;
    s.invisible =
        !view()->isVisible() || !view()->rect().intersects(BoardView::CellRect(row_, column_));
    // While the board has focus only its current cell is showing: a reader
    // that reads the whole row as the cursor reaches another one (Orca's
    // default in a table) then reads the cell reached alone.
    s.offscreen = view()->hasFocus() && !s.focused;
    return s;
}

void CellAccessible::doAction(const QString &name) {
    if (name == pressAction() && isValid())
        view()->Choose(row_, column_);
}

QAccessibleInterface *boardAccessible(const QString &, QObject *object) {
    if (auto *view = qobject_cast<BoardView *>(object))
        return new BoardAccessible(view);
    return nullptr;
}

// Before any window exists, so that no board is ever asked for before the
// factory can answer for it.
void installFactory() {
    QAccessible::installFactory(boardAccessible);
}
Q_COREAPP_STARTUP_FUNCTION(installFactory)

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
