// The floors for start-up and memory: a bare Qt window of the game's client
// size, built and linked like the game; with --label, the same window holding
// one label in the game's font, so that the font set-up every window with text
// pays is part of the floor.
#include "window/unit1_layout.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    const bool label = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    QWidget window;
    window.setWindowTitle(QString::fromLatin1(Form1Layout::Caption));
    window.resize(Form1Layout::ClientSize);
    if (label) {
        auto *text = new QLabel(QStringLiteral("Skóre Hráča 1"), &window);
        QFont font;
        font.setFamilies({QString::fromLatin1(Form1Layout::LabelFamily),
                          QString::fromLatin1(Form1Layout::LabelFallbackFamily)});
        font.setPixelSize(21);
        text->setFont(font);
        text->setGeometry(106, 424, 114, 26);
    }
    window.show();
    return QApplication::exec();
}
