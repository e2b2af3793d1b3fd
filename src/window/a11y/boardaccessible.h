#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

// The board view as screen readers get it: a table of named cells, each
// pressed as Space presses it, the cell under the cursor reading the news it
// is told to announce. A factory for QAccessible::installFactory: an interface
// for a BoardView, none for any other object.
QAccessibleInterface *BoardAccessibleFactory(const QString &key, QObject *object);
