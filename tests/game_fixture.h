#pragma once

#include "dialog_script.h"
#include "fixtures.h"
#include "unit1.h"

#include <QPalette>
#include <QRadioButton>
#include <QSet>
#include <QtTest>
#include <memory>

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

// Each kind of control that takes the focus, grabbed without it and with it
// (given by Tab): the focus changes at least as many screen pixels, strongly,
// as a line one screen pixel wide around the control would. The shown window
// is started on a board of 5 columns, so that the board has its cursor.
inline void CheckFocusShows(Game &game, const QPalette &palette) {
    TForm1 &form = *game.form;
    form.setPalette(palette);
    game.Choose(1, 2, 1, 5);
    form.Button1Click();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QList<QWidget *> controls = {form.RadioButton1, form.RadioButton3, form.ScrollBar1,
                                       form.RadioButton6, form.Button1,      form.Image4};
    for (QWidget *control : controls) {
        QWidget *elsewhere = control == form.Button3 ? form.Button2 : form.Button3;
        elsewhere->setFocus(Qt::TabFocusReason);
        const QImage unfocused = control->grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        QVERIFY(control->hasFocus());
        const QImage focused = control->grab().toImage();
        const qreal ratio = focused.devicePixelRatio();
        QCOMPARE(ratio, control->devicePixelRatioF());
        const int line = int(2 * (control->width() + control->height()) * ratio);
        const int changed = StrongChanges(unfocused, focused);
        QVERIFY2(changed >= line, qPrintable(QStringLiteral("%1: %2 pixels changed, %3 wanted")
                                                 .arg(control->objectName())
                                                 .arg(changed)
                                                 .arg(line)));
    }
}
