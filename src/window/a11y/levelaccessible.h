#pragma once

#include <QString>
#include <functional>

class QAccessibleInterface;
class QScrollBar;

// The difficulty slider as screen readers get it: a spin box whose value reads
// as levelName of the bar's position, and whose description is
// levelDescription of it. For QAccessible::registerAccessibleInterface.
QAccessibleInterface *NewLevelAccessible(QScrollBar *bar, std::function<QString(int)> levelName,
                                         std::function<QString(int)> levelDescription);
