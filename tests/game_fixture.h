#pragma once

#include "dialog_script.h"
#include "fixtures.h"
#include "unit1.h"

#include <QRadioButton>
#include <QSet>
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
