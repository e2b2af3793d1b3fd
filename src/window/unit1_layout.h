#pragma once

#include <QMargins>
#include <QRect>
#include <span>
#include <string_view>

class QStyle;
class QWidget;

// One control of the main window as the layout stores it.
struct TControlLayout {
    std::string_view name;
    std::string_view parent; // "Form1" for the window itself
    QRect geometry;          // in the parent's client area
    const char *caption;     // UTF-8; nullptr when the control has none
    int tabOrder;            // among its siblings; -1 when it takes no focus
    int fontPixels;          // character height of its own font; 0: the window's font
    bool alignRight;         // kept against the window's right edge, full height
};

namespace Form1Layout {

inline constexpr const char *Caption = "Form1";
inline constexpr QPoint Position{108, 29};
inline constexpr QSize ClientSize{1102, 661};

// The client area of a group box lies inside its frame and below its caption.
inline constexpr QMargins GroupBoxFrame{2, 16, 2, 2};

// Labels ask for this family; the second stands in where it is missing.
inline constexpr const char *LabelFamily = "Arial Narrow";
inline constexpr const char *LabelFallbackFamily = "Liberation Sans Narrow";

// Every control, parents before their children.
std::span<const TControlLayout> Controls();

// The entry of the named control; the name must be in the layout.
const TControlLayout &Find(std::string_view name);

// Makes the named control of type W in `window`, under its parent there, with
// its geometry, font and caption; group boxes, buttons and the scroll bar are
// drawn by `style`. The parent must be placed already.
template <typename W> W *Place(QWidget &window, std::string_view name, QStyle *style);
// Chains the focus through the placed controls in the layout's tab order.
void ApplyTabOrder(QWidget &window);
// Stacks the right-aligned controls from the window's right edge, full height.
void PlaceRightAligned(QWidget &window);

} // namespace Form1Layout
