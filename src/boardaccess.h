#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

// What assistive technology learns of a grid of cells drawn in one widget: the
// widget shows itself to a screen reader as a table whose cells have names.
class CellGrid {
public:
    virtual ~CellGrid() = default;
    virtual QString Name() const = 0;
    virtual int Rows() const = 0;
    virtual int Columns() const = 0;
    virtual QString CellName(int row, int column) const = 0;
    // Where the cell lies, in the widget's own pixels.
    virtual QRect CellRect(int row, int column) const = 0;
    // The cell the keyboard is on: x is its column, y its row.
    virtual QPoint Current() const = 0;
    // Acts on a cell as a click on it would.
    virtual void Activate(int row, int column) = 0;
    // What changed last, in words; the table's description.
    virtual QString News() const = 0;
};

namespace boardaccess {

// Picture controls show themselves to assistive technology as plain pictures,
// or as a table when a grid is attached.
//
// Lets `widget` show `grid` to assistive technology until Detach.
void Attach(QWidget *widget, CellGrid *grid);
void Detach(QWidget *widget);

// Events for assistive technology; they do nothing while none listens.
void CellChanged(QWidget *widget, int row, int column);
void CurrentCellChanged(QWidget *widget);
void GridResized(QWidget *widget);
void NewsChanged(QWidget *widget);
// Has a screen reader say the current cell again, its description saying
// `note` (its place when empty) until the cursor moves. Readers speak a change
// of focus but no change of a cell's name or description (Qt sends no value
// with those), so the cell is made anew and takes the focus again.
void Announce(QWidget *widget, const QString &note);

} // namespace boardaccess
