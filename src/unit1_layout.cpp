/*
 * Holds the fixed layout of the form's controls as one compile-time table and gives two ways to
 * read it: the whole table in order, or one entry looked up by its name. Entries name their parent
 * as text, so the table describes a tree whose root, Form1, has no entry of its own. Nothing here
 * creates a control or changes the table.
 */
#include "unit1_layout.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace Form1Layout {

namespace {
// Short so that the last column stands out in the rows; only the two panels set it.
constexpr bool R = true;

// Each parent stands before its children, so one pass from the top meets no unknown parent but
// Form1. Positions count from the parent: Panel2 starts at -2 and is 904 wide, so it ends at 902,
// where Panel1 starts. Tab order restarts at 0 within each parent and need not follow the rows:
// GroupBox3 comes before GroupBox2 but has 2 against its 1. Labels and the three preview pictures
// have -1.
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

// The span points into a constant with static storage, so it stays valid for the whole run.
std::span<const TControlLayout> Controls() {
    return controls;
}

// Compares the exact text, case included, row by row; the reference returned stays valid as the
// table does.
const TControlLayout &Find(std::string_view name) {
    const auto it = std::find_if(controls.begin(), controls.end(),
                                 [name](const TControlLayout &c) { return c.name == name; });
    // An unknown name is a programming error, and "Form1" counts as one, being only a parent.
    if (it == controls.end())
        throw std::logic_error("control missing from the layout");
    return *it;
}

} // namespace Form1Layout
