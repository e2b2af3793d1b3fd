/*
 * Presents a grid of cells drawn inside one picture widget to Qt's accessibility layer as a table
 * with a child for each cell. Attach and Detach maintain a map from widget to CellGrid, and the
 * interfaces consult it when asked, so they hold no copy of the grid's contents. Qt obtains a
 * table through the factory; the table makes cell interfaces on demand in cellAt, and a cell
 * answers by going back through its table to the grid. In the other direction, the boardaccess
 * functions turn changes in the game into events that carry the widget and a row-major child
 * index. A second map holds the note that temporarily replaces the current cell's description.
 */
#include "boardaccess.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

// The grids by the widget that shows them. Looked up on every question, so an
// interface made before its grid was attached still answers for it.
QHash<const QObject *, CellGrid *> &grids() {
    static QHash<const QObject *, CellGrid *> map;
    return map;
}

// Null for a widget with no grid, which callers must expect: a picture may have none yet, or may
// have lost it through Detach.
CellGrid *gridOf(const QObject *widget) {
    return grids().value(widget, nullptr);
}

// What the current cell says in place of its description, by widget.
QHash<const QObject *, QString> &notes() {
    static QHash<const QObject *, QString> map;
    return map;
}

// Cells keep a pointer to their table and the table creates cells, so the cell methods that need
// the table's members are defined after both classes.
class GridAccessible;

// One cell of the grid. It has no object of its own; the table owns it through
// Qt's registry of interfaces and deletes it with itself.
class CellAccessible : public QAccessibleInterface,
                       public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface {
public:
    CellAccessible(GridAccessible *table, int row, int column)
        : table_(table), row_(row), column_(column) {}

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
    // The result is a bare void pointer, so the cast to the exact base must happen here: with
    // several bases each one lies at its own offset, and returning plain `this` would give the
    // caller the wrong one.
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
    CellGrid *grid() const;

    // Not owned. The table's destructor deletes the cells registered in cells_, so this pointer
    // holds for as long as the cell does.
    GridAccessible *table_;
    int row_;
    int column_;
};

// A picture control: a plain picture, or a table when a grid is attached.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}
    ~GridAccessible() override {
        for (QAccessible::Id id : std::as_const(cells_))
            QAccessible::deleteAccessibleInterface(id);
    }

    CellGrid *grid() const { return gridOf(object()); }
    QWidget *widgetOf() const { return widget(); }

    // Overrides the fixed role given to the constructor, so the same interface turns from picture
    // to table on Attach and back on Detach.
    QAccessible::Role role() const override {
        return grid() ? QAccessible::Table : QAccessible::Graphic;
    }
    // A name or description set on the widget itself wins over the grid's.
    QString text(QAccessible::Text t) const override {
        if (CellGrid *g = grid()) {
            if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
                return g->Name();
            if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
                return g->News();
        }
        return QAccessibleWidget::text(t);
    }
    int childCount() const override {
        CellGrid *g = grid();
        return g ? g->Rows() * g->Columns() : 0;
    }
    // Cells are numbered row by row: with 4 columns, index 7 is row 1, column 3. A grid without
    // columns has a child count of 0, so the range check returns before the division.
    QAccessibleInterface *child(int index) const override {
        CellGrid *g = grid();
        if (!g || index < 0 || index >= childCount())
            return nullptr;
        return cellAt(index / g->Columns(), index % g->Columns());
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        CellGrid *g = grid();
        const QAccessibleTableCellInterface *cell =
            child ? const_cast<QAccessibleInterface *>(child)->tableCellInterface() : nullptr;
        // A cell of another table, or one now outside the grid, has no index here; its row and
        // column would otherwise yield the number of some other cell.
        if (!g || !cell || child->parent() != this || !child->isValid())
            return -1;
        return cell->rowIndex() * g->Columns() + cell->columnIndex();
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        CellGrid *g = grid();
        if (!g)
            return nullptr;
        const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
        for (int r = 0; r < g->Rows(); ++r)
            for (int c = 0; c < g->Columns(); ++c)
                if (g->CellRect(r, c).contains(p))
                    return cellAt(r, c);
        return nullptr;
    }
    // Current() holds the column in x and the row in y, so the two are swapped for cellAt.
    QAccessibleInterface *focusChild() const override {
        CellGrid *g = grid();
        if (!g || !widget()->hasFocus())
            return QAccessibleWidget::focusChild();
        const QPoint current = g->Current();
        return cellAt(current.y(), current.x());
    }
    // The table interface is offered only while a grid is attached, in step with role().
    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface && grid())
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override {
        CellGrid *g = grid();
        if (!g || row < 0 || column < 0 || row >= g->Rows() || column >= g->Columns())
            return nullptr;
        // Row in the upper bits, column in the lower 16: row 2, column 5 gives 131077. Keys stay
        // distinct as long as columns stay below 65536, and unlike a child index they do not shift
        // when the column count changes.
        const int key = (row << 16) | column;
        auto it = cells_.constFind(key);
        if (it != cells_.constEnd())
            return QAccessible::accessibleInterface(*it);
        // Made on first request and then handed out again, so a cell keeps its identity between
        // questions until renew(). Registering passes ownership to Qt; only the id is kept.
        auto *cell = new CellAccessible(const_cast<GridAccessible *>(this), row, column);
        cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    // Forgets the cell's interface: the next question about the cell gets a
    // new one, which a reader takes for another object.
    void renew(int row, int column) {
        // Deletes the interface, so a pointer to this cell fetched earlier must not be used
        // afterwards.
        auto it = cells_.find((row << 16) | column);
        if (it == cells_.end())
            return;
        QAccessible::deleteAccessibleInterface(*it);
        cells_.erase(it);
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
    int columnCount() const override {
        CellGrid *g = grid();
        return g ? g->Columns() : 0;
    }
    int rowCount() const override {
        CellGrid *g = grid();
        return g ? g->Rows() : 0;
    }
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
    // Interfaces made so far, by the key built in cellAt. Mutable because the const queries fill
    // it. Entries stay when the grid shrinks or is detached; isValid() then marks those cells as
    // gone.
    mutable QHash<int, QAccessible::Id> cells_;
};

CellGrid *CellAccessible::grid() const {
    return table_->grid();
}

// Checked against the grid's present size: a cell in row 3 turns invalid when the grid shrinks to
// 3 rows, and valid again if it grows back. The other methods test this before they use grid(),
// which is null after Detach.
bool CellAccessible::isValid() const {
    const CellGrid *g = grid();
    return g && row_ < g->Rows() && column_ < g->Columns();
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
    if (t == QAccessible::Name)
        return grid()->CellName(row_, column_);
    if (t == QAccessible::Description) {
        // The note is stored per widget, not per cell, so only the cell the cursor is on may read
        // it; the others give their place, counted from 1.
        const QString note = notes().value(table_->object());
        if (!note.isEmpty() && grid()->Current() == QPoint(column_, row_))
            return note;
        return QStringLiteral("Riadok %1, stĺpec %2").arg(row_ + 1).arg(column_ + 1);
    }
    return QString();
}

QRect CellAccessible::rect() const {
    if (!isValid())
        return QRect();
    const QRect local = grid()->CellRect(row_, column_);
    return QRect(table_->widgetOf()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State CellAccessible::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    const QWidget *w = table_->widgetOf();
    s.focusable = true;
    s.selectable = false;
    const QPoint current = grid()->Current();
    s.focused = w->hasFocus() && current == QPoint(column_, row_);
    s.active = s.focused;
    // Hidden with the widget, or when no part of the cell falls within the widget's area.
    s.invisible = !w->isVisible() || !w->rect().intersects(grid()->CellRect(row_, column_));
    return s;
}

void CellAccessible::doAction(const QString &name) {
    if (name == pressAction() && isValid())
        grid()->Activate(row_, column_);
}

// Qt asks with the class name of the object and then of its base classes, so classes derived from
// the picture control are served too, unless a factory answers for the derived name first. Null
// lets Qt look further.
QAccessibleInterface *factory(const QString &className, QObject *object) {
    if (className == QLatin1String("platform::TImage") && object && object->isWidgetType())
        return new GridAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

void send(QAccessibleEvent &&event) {
    QAccessible::updateAccessibility(&event);
}

// The child index an event must carry, numbered as in GridAccessible::child; -1 when there is no
// grid or the cell lies outside it.
int indexOf(QWidget *widget, int row, int column) {
    const CellGrid *g = gridOf(widget);
    if (!g || row < 0 || column < 0 || row >= g->Rows() || column >= g->Columns())
        return -1;
    return row * g->Columns() + column;
}

// Before any window exists, so that no picture control is ever asked for
// before the factory can answer for it.
void installFactory() {
    QAccessible::installFactory(factory);
}
Q_COREAPP_STARTUP_FUNCTION(installFactory)

} // namespace

namespace boardaccess {

// Keeps the bare pointer, so the grid must stay alive until Detach. A second call for the same
// widget replaces the first grid.
void Attach(QWidget *widget, CellGrid *grid) {
    grids().insert(widget, grid);
}

// Both maps are keyed by address: an entry left behind could be taken for that of a later widget
// created at the same place.
void Detach(QWidget *widget) {
    grids().remove(widget);
    notes().remove(widget);
}

void CellChanged(QWidget *widget, int row, int column) {
    const int index = indexOf(widget, row, column);
    if (index < 0 || !QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    event.setChild(index);
    send(std::move(event));
}

void CurrentCellChanged(QWidget *widget) {
    // Dropped before the early returns, so an old note ends with the cursor's move even when no
    // event is sent.
    notes().remove(widget);
    const CellGrid *g = gridOf(widget);
    if (!g || !widget->hasFocus() || !QAccessible::isActive())
        return;
    const QPoint current = g->Current();
    const int index = indexOf(widget, current.y(), current.x());
    if (index < 0)
        return;
    QAccessibleEvent event(widget, QAccessible::Focus);
    event.setChild(index);
    send(std::move(event));
}

void GridResized(QWidget *widget) {
    if (!gridOf(widget) || !QAccessible::isActive())
        return;
    send(QAccessibleTableModelChangeEvent(widget, QAccessibleTableModelChangeEvent::ModelReset));
}

void NewsChanged(QWidget *widget) {
    if (!gridOf(widget) || !QAccessible::isActive())
        return;
    // With no child set, the event concerns the table itself, whose description is the grid's
    // News() unless the widget has its own.
    send(QAccessibleEvent(widget, QAccessible::DescriptionChanged));
}

void Announce(QWidget *widget, const QString &note) {
    const CellGrid *g = gridOf(widget);
    if (!g || !widget->hasFocus() || !QAccessible::isActive())
        return;
    const QPoint current = g->Current();
    const int index = indexOf(widget, current.y(), current.x());
    // Creates the table interface if there is none yet. The cast gives null when the widget's
    // interface comes from elsewhere, and then nothing is announced.
    auto *table = dynamic_cast<GridAccessible *>(QAccessible::queryAccessibleInterface(widget));
    if (index < 0 || !table)
        return;
    // The order matters: a listener may ask for the cell while the event is being delivered, so
    // the note must be stored and the old interface gone before the send.
    notes().insert(widget, note);
    table->renew(current.y(), current.x());
    QAccessibleEvent event(widget, QAccessible::Focus);
    event.setChild(index);
    send(std::move(event));
}

} // namespace boardaccess
