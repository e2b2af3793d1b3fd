#pragma once

#include "dialog_script.h"
#include "fixtures.h"
#include "platform/widgets/focusstyle.h"
#include "window/unit1.h"

#include <QImage>
#include <QList>
#include <QPalette>
#include <QRadioButton>
#include <QSet>
#include <QString>
#include <QStyleOptionButton>
#include <QtTest>
#include <algorithm>
#include <memory>

// What the window shows where a user looks: the score under each "Skóre
// Hráča" caption, whom "Na ťahu je" names, and which cells of the board
// picture, as far as the control shows it, show a card's face.
struct Screen {
    const TForm1 &form;
    // Player 1's or 2's score; -1 when the label shows anything but a number.
    int Score(int player) const {
        const QString text = (player == 1 ? form.Label5 : form.Label6)->text();
        bool ok = false;
        const int score = text.toInt(&ok);
        return ok && QString::number(score) == text ? score : -1;
    }
    QString ToMove() const { return form.Label8->text(); }
    // In row-major order, as BoardProbe lists them.
    QList<Cell> FacesShown() const {
        const QImage &picture = form.Image4->Picture();
        const int columns = std::min(form.Image4->width(), picture.width()) / TPlocha::Bunka;
        QList<Cell> cells;
        for (int row = 0; row < TPlocha::Vyska; ++row)
            for (int col = 0; col < columns; ++col)
                if (Shows(picture, {row, col}) >= Face(0)) // a face, not the back or a blank
                    cells << Cell{row, col};
        return cells;
    }
};

// A working directory with every card sheet and the back, a script in place
// of the dialogs, and the window started in it.
struct Game {
    PictureFixture pictures;
    DialogScript script;
    std::unique_ptr<TForm1> form;

    explicit Game(bool withPictures = true) {
        if (withPictures)
            WritePictures();
        form = std::make_unique<TForm1>(script);
    }
    void WritePictures() {
        pictures.WriteSheet(QStringLiteral("kartix1.bmp"));
        pictures.WriteSheet(QStringLiteral("kartix2.bmp"));
        pictures.WriteSheet(QStringLiteral("kartix3.bmp"));
        pictures.WriteBack();
    }
    // What the board picture shows in a cell.
    Seen Shows(Cell cell) const { return ::Shows(form->Image4->Picture(), cell); }
    Screen OnScreen() const { return Screen{*form}; }
    // The cards of the current board.
    BoardProbe Board() const { return BoardProbe(*form->Plocha); }
    void Choose(int players, int level, int set, int columns) {
        (players == 1 ? form->RadioButton1 : form->RadioButton2)->setChecked(true);
        form->ScrollBar1->setValue(level);
        QRadioButton *sets[] = {form->RadioButton3, form->RadioButton4, form->RadioButton5};
        sets[set - 1]->setChecked(true);
        (columns == 5   ? form->RadioButton6
         : columns == 7 ? form->RadioButton7
                        : form->RadioButton8)
            ->setChecked(true);
    }

    // A left-button press and release over a cell, as the image reports them.
    void Press(Cell cell) {
        form->Image4MouseDown(Qt::LeftButton, Qt::LeftButton, 100 * cell.col + 50,
                              100 * cell.row + 50);
    }
    void Release() { form->Image4MouseUp(Qt::LeftButton, Qt::NoButton, 10, 10); }
    void Click(Cell cell) {
        Press(cell);
        Release();
    }
    // Takes every pair but the given ids out of play and redraws.
    void KeepOnly(const QSet<int> &ids) {
        for (auto &row : form->Plocha->Karty)
            for (auto &card : row)
                card.Najdene = !ids.contains(card.Oznacenie);
        form->Plocha->Kresli();
    }
};

// A palette of light text on dark grounds, as a desktop's dark theme gives.
inline QPalette DarkPalette() {
    QPalette dark(QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    return dark;
}

// Screen pixels of two grabs of one control that differ by at least half
// the range in some channel: what a person sees change, not a shade.
inline int StrongChanges(const QImage &before, const QImage &after) {
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = after.convertToFormat(QImage::Format_RGB32);
    int changed = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))}) >= 128)
                ++changed;
        }
    return changed;
}

// What the window shows around a control, focus ring included (it is drawn
// above the controls), in screen pixels.
inline QImage AroundControl(QWidget &window, QRect area, int margin = 8) {
    return window.grab(area.adjusted(-margin, -margin, margin, margin)).toImage();
}

// The focus ring as two grabs of one place show it: the bounds, in logical
// pixels of the grab, of the pixels that turned the ring's yellow, and how
// many of those lie inside the ring's band (a fill, which would read as a
// selection).
struct RingSeen {
    QRect bounds;
    int inside = 0;
};
inline RingSeen RingIn(const QImage &before, const QImage &after) {
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = after.convertToFormat(QImage::Format_RGB32);
    const QRgb yellow = platform::FocusStyle::Inner.rgb();
    QList<QPoint> turned;
    QRect bounds;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (b.pixel(x, y) == yellow && a.pixel(x, y) != yellow) {
                turned << QPoint(x, y);
                bounds |= QRect(x, y, 1, 1);
            }
    if (turned.isEmpty())
        return {};
    const qreal ratio = after.devicePixelRatio();
    const int band = int(platform::FocusStyle::EdgeWidth * ratio);
    RingSeen seen;
    const QRect inner = bounds.adjusted(band, band, -band, -band);
    for (const QPoint &p : turned)
        seen.inside += inner.contains(p) ? 1 : 0;
    seen.bounds = QRect(QPoint(int(bounds.left() / ratio), int(bounds.top() / ratio)),
                        QPoint(int(bounds.right() / ratio), int(bounds.bottom() / ratio)));
    return seen;
}

// Input as a person gives it, through the window system.
inline void PressKey(TForm1 &form, Qt::Key key) {
    QTest::keyClick(form.windowHandle(), key);
}
inline void ClickAt(TForm1 &form, QWidget *control, QPoint at) {
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, control->mapTo(&form, at));
}

// A game by keys, then by the mouse, on the shown window: Tab shows one ring
// at every step and on every kind of control, changing at least as many
// screen pixels, strongly, as a line one screen pixel wide around the control
// would; a radio button's ring goes round its indicator and its caption, a
// card set's round its picture and its button, with no fill. Before any key
// and after a click there is no ring.
inline void CheckFocusShows(Game &game, const QPalette &palette) {
    TForm1 &form = *game.form;
    form.setPalette(palette);
    game.Choose(1, 2, 1, 5);
    form.Button1Click();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QList<QWidget *> controls = {form.RadioButton1, form.RadioButton3, form.ScrollBar1,
                                       form.RadioButton6, form.Button1,      form.Image4};
    // Where each control is in the window, a card set with its picture.
    const auto areaOf = [&](const QWidget *control) {
        const auto in = [&](const QWidget *w) {
            return QRect(w->mapTo(&form, QPoint()), w->size());
        };
        return control == form.RadioButton3 ? in(control) | in(form.Image1) : in(control);
    };
    // No key yet: the focus is somewhere, shown nowhere.
    QHash<QWidget *, QImage> unfocused;
    for (QWidget *control : controls + QList<QWidget *>{form.RadioButton7})
        unfocused[control] = AroundControl(form, areaOf(control));
    const QImage settings = form.Panel1->grab().toImage();

    const auto checkRing = [&](QWidget *control) {
        const QImage focused = AroundControl(form, areaOf(control));
        const qreal ratio = focused.devicePixelRatio();
        QCOMPARE(ratio, control->devicePixelRatioF());
        // The board's frame is a cell's; every other ring goes round the control.
        const QSize around = control == form.Image4
                                 ? QSize(TPlocha::Bunka, TPlocha::Bunka)
                                 : RingIn(unfocused[control], focused).bounds.size();
        const int line = int(2 * (around.width() + around.height()) * ratio);
        const int changed = StrongChanges(unfocused[control], focused);
        QVERIFY2(changed >= line, qPrintable(QStringLiteral("%1: %2 pixels changed, %3 wanted")
                                                 .arg(control->objectName())
                                                 .arg(changed)
                                                 .arg(line)));
        if (control == form.Image4)
            return; // the board frames its cursor's cell
        const RingSeen ring = RingIn(unfocused[control], focused);
        QCOMPARE(ring.inside, 0);
        // In the grab's logical pixels: its area starts at (8, 8).
        const QPoint origin = areaOf(control).topLeft() - QPoint(8, 8);
        const auto inGrab = [&](const QWidget *w, QRect r) {
            return r.translated(w->mapTo(&form, QPoint()) - origin);
        };
        // A push button's or a scroll bar's ring runs along its edge.
        QRect whole = inGrab(control, control->rect().adjusted(2, 2, -2, -2));
        if (auto *radio = qobject_cast<QRadioButton *>(control)) {
            QStyleOptionButton option;
            option.initFrom(radio);
            option.text = radio->text();
            const QRect indicator =
                radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
            const QRect contents =
                radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
            whole = inGrab(radio, indicator);
            if (!radio->text().isEmpty())
                whole |= inGrab(radio, radio->style()->itemTextRect(
                                           radio->fontMetrics(), contents,
                                           Qt::AlignLeft | Qt::AlignVCenter, true, radio->text()));
            // Strictly outside the indicator and the caption.
            whole.adjust(-1, -1, 1, 1);
        }
        if (control == form.RadioButton3)
            whole |= inGrab(form.Image1, form.Image1->rect().adjusted(-1, -1, 1, 1)); // its picture
        QVERIFY2(ring.bounds.contains(whole),
                 qPrintable(QStringLiteral("%1: ring %2,%3 %4x%5 around %6,%7 %8x%9")
                                .arg(control->objectName())
                                .arg(ring.bounds.x())
                                .arg(ring.bounds.y())
                                .arg(ring.bounds.width())
                                .arg(ring.bounds.height())
                                .arg(whole.x())
                                .arg(whole.y())
                                .arg(whole.width())
                                .arg(whole.height())));
    };

    // By keys: a ring at every step of Tab.
    QList<QWidget *> seen;
    for (int step = 0; step < 20 && seen.size() < controls.size(); ++step) {
        PressKey(form, Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        if (!controls.contains(focused) || seen.contains(focused))
            continue;
        seen << focused;
        checkRing(focused);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(seen.size(), controls.size());
    // An arrow moves the focus between radio buttons and the ring with it.
    form.RadioButton6->setFocus(Qt::TabFocusReason);
    PressKey(form, Qt::Key_Down);
    QVERIFY(form.RadioButton7->hasFocus());
    checkRing(form.RadioButton7);
    if (QTest::currentTestFailed())
        return;

    // By the mouse: "Nová hra" clicked, then a card, and no ring anywhere.
    ClickAt(form, form.Button1, form.Button1->rect().center());
    QVERIFY(form.Button1->hasFocus());
    QCOMPARE(RingIn(settings, form.Panel1->grab().toImage()).bounds, QRect());
    // The board, focused by keys, then clicked: its frame goes too.
    form.Image4->setFocus(Qt::TabFocusReason);
    PressKey(form, Qt::Key_Right);
    ClickAt(form, form.Image4, QPoint(50, 50));
    QVERIFY(form.Image4->hasFocus());
    QCOMPARE(RingIn(settings, form.Panel1->grab().toImage()).bounds, QRect());
    const QImage screen = form.Image4->grab().toImage().convertToFormat(QImage::Format_RGB888);
    QCOMPARE(screen, form.Image4->Picture()
                         .copy(QRect(QPoint(), screen.size()))
                         .convertToFormat(QImage::Format_RGB888));
}
