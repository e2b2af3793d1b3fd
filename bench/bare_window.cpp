// The floor for start-up and memory: a bare Qt window of the game's client
// size, built and linked like the game.
#include "platform/firstframe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    platform::WatchFirstFrame();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.resize(1102, 661);
    window.show();
    return QApplication::exec();
}
