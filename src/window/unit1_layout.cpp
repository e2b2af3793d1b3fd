/*
 * Builds the window's widgets from one constant table of names, parents, geometry, captions and
 * tab order. Place looks up an entry, creates the widget under its parent and gives it the entry's
 * name as object name. That object name is the only link between table and widgets: Place finds
 * parents by it, and ApplyTabOrder and PlaceRightAligned find the controls they arrange. Both
 * therefore run after the controls they look up have been placed. The table is the only data kept
 * between calls, and it never changes.
 */
#include "window/unit1_layout.h"

#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "platform/widgets/panel.h"
#include "window/boardview.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace Form1Layout {

namespace {
// Keeps the two right-aligned rows short; it fills the alignRight column.
constexpr bool R = true;

// Row order matters for the right-aligned panels: PlaceRightAligned gives the right edge to the
// first one listed, so Panel1 must stay before Panel2. Focus order does not follow the rows:
// GroupBox3 is listed before GroupBox2 but comes after it by tab order.
constexpr std::array controls{
    // name, parent, geometry, caption, tab order, font pixels, aligned right
    TControlLayout{"Panel1", "Form1", {902, 0, 200, 661}, "Panel1", 0, 0, R},
    TControlLayout{"Panel2", "Form1", {-2, 0, 904, 661}, "Panel2", 1, 0, R},

    TControlLayout{"GroupBox1", "Panel1", {1, 1, 192, 47}, "Počet hráčov", 0, 0, false},
    TControlLayout{"GroupBox3", "Panel1", {1, 48, 192, 72}, "Obtiažnosť", 2, 0, false},
    TControlLayout{"GroupBox2", "Panel1", {1, 120, 192, 328}, "Výber kariet", 1, 0, false},
    TControlLayout{
        "RadioGroup1", "Panel1", {1, 448, 192, 103}, "Veľkosť hracieho poľa", 3, 0, false},
    TControlLayout{"Button1", "Panel1", {40, 552, 127, 32}, "Nová hra", 4, 0, false},
    TControlLayout{"Button2", "Panel1", {40, 584, 127, 33}, "Uložiť hru", 5, 0, false},
    TControlLayout{"Button3", "Panel1", {40, 617, 127, 33}, "Nahrať hru", 6, 0, false},

    TControlLayout{"RadioButton1", "GroupBox1", {6, 7, 87, 19}, "1 hráč vs. PC", 0, 0, false},
    TControlLayout{"RadioButton2", "GroupBox1", {118, 7, 55, 19}, "2 hráči", 1, 0, false},

    TControlLayout{"Label2", "GroupBox3", {6, 8, 36, 21}, "Ľahká", -1, 16, false},
    TControlLayout{"Label3", "GroupBox3", {70, 8, 47, 21}, "Stredná", -1, 16, false},
    TControlLayout{"Label4", "GroupBox3", {142, 8, 36, 21}, "Ťažká", -1, 16, false},
    TControlLayout{"ScrollBar1", "GroupBox3", {6, 32, 172, 18}, nullptr, 0, 0, false},

    TControlLayout{"Image1", "GroupBox2", {30, 0, 100, 100}, nullptr, -1, 0, false},
    TControlLayout{"Image2", "GroupBox2", {30, 104, 100, 100}, nullptr, -1, 0, false},
    TControlLayout{"Image3", "GroupBox2", {30, 208, 100, 100}, nullptr, -1, 0, false},
    TControlLayout{"RadioButton3", "GroupBox2", {6, 40, 20, 19}, "", 0, 0, false},
    TControlLayout{"RadioButton4", "GroupBox2", {6, 144, 20, 19}, "", 1, 0, false},
    TControlLayout{"RadioButton5", "GroupBox2", {6, 240, 20, 19}, "", 2, 0, false},

    TControlLayout{"RadioButton6", "RadioGroup1", {6, 6, 176, 25}, "5x4", 0, 0, false},
    TControlLayout{"RadioButton7", "RadioGroup1", {6, 31, 176, 25}, "7x4", 1, 0, false},
    TControlLayout{"RadioButton8", "RadioGroup1", {6, 56, 176, 23}, "9x4", 2, 0, false},

    TControlLayout{"Image4", "Panel2", {1, 1, 902, 400}, nullptr, 0, 0, false},
    TControlLayout{"Label9", "Panel2", {26, 424, 32, 26}, "Čas", -1, 21, false},
    TControlLayout{"Label1", "Panel2", {34, 456, 55, 26}, "Label1", -1, 21, false},
    TControlLayout{"Label10", "Panel2", {106, 424, 114, 26}, "Skóre Hráča 1", -1, 21, false},
    TControlLayout{"Label5", "Panel2", {154, 456, 55, 26}, "Label5", -1, 21, false},
    TControlLayout{"Label11", "Panel2", {256, 424, 114, 26}, "Skóre Hráča 2", -1, 21, false},
    TControlLayout{"Label6", "Panel2", {306, 456, 55, 26}, "Label6", -1, 21, false},
    TControlLayout{"Label7", "Panel2", {402, 424, 83, 26}, "Na ťahu je", -1, 21, false},
    TControlLayout{"Label8", "Panel2", {418, 456, 55, 26}, "Label8", -1, 21, false},
};
} // namespace

// The span views the static table, so it and pointers to its entries stay valid for the whole run.
std::span<const TControlLayout> Controls() {
    return controls;
}

const TControlLayout &Find(std::string_view name) {
    const auto it = std::find_if(controls.begin(), controls.end(),
                                 [name](const TControlLayout &c) { return c.name == name; });
    // Place calls this before it creates anything, so a misspelled name throws without leaving a
    // half-made widget behind.
    if (it == controls.end())
        throw std::logic_error("control missing from the layout");
    return *it;
}

namespace {

QString fromView(std::string_view text) {
    // The length is passed because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont labelFont(int pixels) {
    QFont font;
    font.setFamilies({QString::fromLatin1(LabelFamily), QString::fromLatin1(LabelFallbackFamily)});
    font.setPixelSize(pixels);
    return font;
}

} // namespace

template <typename W> W *Place(QWidget &window, std::string_view name, QStyle *style) {
    const TControlLayout &entry = Form1Layout::Find(name);
    QWidget *parent =
        entry.parent == "Form1" ? &window : window.findChild<QWidget *>(fromView(entry.parent));
    Q_ASSERT(parent);
    W *control = new W(parent); // the parent owns it
    // Without this name, findChild could not find the control when its children are placed or when
    // the focus chain is built.
    control->setObjectName(fromView(entry.name));
    // setStyle does not take ownership, so the style has to outlive these controls.
    if constexpr (std::is_base_of_v<QGroupBox, W> || std::is_base_of_v<QAbstractButton, W> ||
                  std::is_base_of_v<QScrollBar, W>)
        control->setStyle(style);

    // Qt measures a child's position from the group box's outer corner, while the table measures
    // from inside the frame. RadioButton1, stored at (6, 7), is moved by (2, 16) and lands at (8,
    // 23).
    QRect geometry = entry.geometry;
    if (qobject_cast<QGroupBox *>(parent))
        geometry.translate(GroupBoxFrame.left(), GroupBoxFrame.top());
    control->setGeometry(geometry);

    if (entry.fontPixels > 0)
        control->setFont(labelFont(entry.fontPixels));
    if (entry.caption) {
        const QString caption = QString::fromUtf8(entry.caption);
        // QRadioButton is itself a QAbstractButton, so it must be tested first; in the general
        // branch it would get its text but not the widening.
        if constexpr (std::is_base_of_v<QRadioButton, W>) {
            control->setText(caption);
            // Radio buttons size themselves to their caption, and this
            // system's fonts and indicators can be wider than the stored size.
            control->resize(std::max(geometry.width(), control->sizeHint().width()),
                            geometry.height());
        } else if constexpr (std::is_base_of_v<QAbstractButton, W> ||
                             std::is_base_of_v<platform::TLabel, W>)
            control->setText(caption);
        else if constexpr (std::is_base_of_v<QGroupBox, W>)
            control->setTitle(caption);
        else if constexpr (std::is_base_of_v<platform::TPanel, W>)
            control->SetCaption(caption);
    }
    return control;
}

// The kinds of control the window is made of.
template platform::TPanel *Place(QWidget &, std::string_view, QStyle *);
// The body of Place is visible only in this source file, so callers elsewhere link against these
// instantiations. A control of a new type needs its own line here.
template QGroupBox *Place(QWidget &, std::string_view, QStyle *);
template QPushButton *Place(QWidget &, std::string_view, QStyle *);
template QRadioButton *Place(QWidget &, std::string_view, QStyle *);
template platform::TLabel *Place(QWidget &, std::string_view, QStyle *);
template QScrollBar *Place(QWidget &, std::string_view, QStyle *);
template platform::TImage *Place(QWidget &, std::string_view, QStyle *);
template BoardView *Place(QWidget &, std::string_view, QStyle *);

void ApplyTabOrder(QWidget &window) {
    // Depth first through the layout, siblings by their tab order.
    std::vector<QWidget *> chain;
    // A lambda cannot name itself, so it receives itself as an argument; the recursive call also
    // needs the return type spelled out.
    auto visit = [&](auto &self, std::string_view parent) -> void {
        std::vector<const TControlLayout *> children;
        // An entry with tab order -1 is dropped together with anything below it, since the walk
        // never descends into it.
        for (const TControlLayout &entry : Controls())
            if (entry.parent == parent && entry.tabOrder >= 0)
                children.push_back(&entry);
        std::stable_sort(children.begin(), children.end(),
                         [](auto *a, auto *b) { return a->tabOrder < b->tabOrder; });
        for (const TControlLayout *entry : children) {
            // The result is used directly, so every entry that has a tab order must already be
            // placed.
            QWidget *control = window.findChild<QWidget *>(fromView(entry->name));
            // A container that takes no Tab focus stays out of the chain, but its children are
            // still visited below.
            if (control->focusPolicy() & Qt::TabFocus)
                chain.push_back(control);
            self(self, entry->name);
        }
    };
    visit(visit, "Form1");
    // Links neighbours from front to back, as setTabOrder requires for a chain. Starting at 1
    // makes an empty or single-element chain a no-op.
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void PlaceRightAligned(QWidget &window) {
    // Right-aligned controls keep their widths and stack leftward from the
    // right edge; a narrow window pushes the leftmost one partly out of view.
    int right = window.width();
    for (const TControlLayout &entry : Controls()) {
        if (!entry.alignRight || entry.parent != "Form1")
            continue;
        QWidget *control = window.findChild<QWidget *>(fromView(entry.name));
        // The width comes from the table, not the widget, so repeated calls give the same result.
        // At a window width of 1102, Panel1 starts at 1102 - 200 = 902 and Panel2 at 902 - 904 =
        // -2, which are their stored positions.
        right -= entry.geometry.width();
        control->setGeometry(right, 0, entry.geometry.width(), window.height());
    }
}

} // namespace Form1Layout
