#pragma once

class QScrollBar;

namespace platform {

// A horizontal scroll bar that moves as a horizontal slider does: Right, Up,
// Page Up and End toward its maximum, Left, Down, Page Down and Home toward
// its minimum, and the wheel turned up or tilted right toward its maximum.
// Qt's scroll bars run their keys and the turned wheel the other way round
// (QAbstractSlider::invertedControls); a tilted wheel keeps its direction.
void RunAsSlider(QScrollBar *bar);

} // namespace platform
