#pragma once

#include "game_fixture.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>
#include <QtTest>
#include <functional>
#include <memory>

// What Image4 and Label8 have put on the screen: each paint copies the painted
// part of the board picture and notes the label's text.
struct ScreenProbe : QObject {
    TForm1 *form;
    QImage board{902, 400, QImage::Format_RGB888};
    QString label;
    explicit ScreenProbe(TForm1 *f) : form(f) {
        board.fill(Qt::black);
        form->Image4->installEventFilter(this);
        form->Label8->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Paint)
            return false;
        if (watched == form->Label8) {
            label = form->Label8->text();
        } else {
            const QRect area = static_cast<QPaintEvent *>(event)->rect();
            QPainter painter(&board);
            painter.drawImage(area.topLeft(), form->Image4->Picture(), area);
        }
        return false;
    }
};

// One pause of the flow, as it began.
struct Pause {
    int ms = 0;
    QString label;           // Label8's text as last painted
    QList<Cell> faceUp;      // cells of the cards face up
    bool facesShown = false; // each of them painted with its face
};

// Records the pauses instead of waiting.
struct PauseRecorder {
    QList<int> pauses;
    QList<Pause> seen;
    std::function<void(const Pause &)> during; // runs inside each pause
    TForm1 *form = nullptr;
    std::unique_ptr<ScreenProbe> probe;
    InstantPauses clock{[this](int ms) { record(ms); }};
    explicit PauseRecorder(TForm1 *f) : form(f) {}
    void record(int ms) {
        pauses << ms;
        Pause p;
        p.ms = ms;
        p.label = probe ? probe->label : form->Label8->text();
        const BoardProbe board(*form->Plocha);
        p.faceUp = board.FaceUp();
        p.facesShown = probe != nullptr;
        for (const Cell &cell : p.faceUp)
            if (probe && Shows(probe->board, cell) != Face(board.Id(cell)))
                p.facesShown = false;
        seen << p;
        if (during)
            during(p);
    }
};

// A started game with the given settings.
struct Started : Game {
    PauseRecorder recorder{form.get()};
    Started(int players, int level, int columns = 5) {
        Choose(players, level, 1, columns);
        form->Button1Click();
    }
    // Gives the board picture the keyboard, as Tab would.
    void FocusBoard() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->Image4->setFocus(Qt::TabFocusReason);
        QVERIFY(form->Image4->hasFocus());
    }
    // Shows the window (off screen) and watches what is painted.
    void Watch() {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        recorder.probe = std::make_unique<ScreenProbe>(form.get());
    }
    void ClickMiss() {
        const auto [a, b] = Board().Miss();
        Click(a);
        Click(b);
    }
    void Tick(int times = 1) {
        for (int i = 0; i < times; ++i)
            form->Timer1Timer();
    }
    // Saves the game and loads it back with the given side to move.
    void SaveAndLoad(bool ktoHra) {
        const QString name = pictures.Path("hra");
        script.fileAnswers.push_back(name);
        form->Button2Click();
        QFile f(name + ".txt");
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        bytes.replace(0, bytes.indexOf('\r'), ktoHra ? "TRUE" : "FALSE");
        f.resize(0);
        f.write(bytes);
        f.close();
        script.messages.clear();
        script.fileAnswers.push_back(name + ".txt");
        form->Button3Click();
    }
};
