#include "window/a11y/boardaccessible.h"

#include "window/boardview.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QStringList>

namespace {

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

} // namespace

QAccessibleInterface *BoardAccessibleFactory(const QString &, QObject *object) {
    if (auto *view = qobject_cast<BoardView *>(object))
        return new BoardAccessible(view);
    return nullptr;
}
