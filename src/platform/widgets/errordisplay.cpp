/*
 * Shows an error's text in a modal box and, by the button clicked, either returns to the caller or
 * ends the process.
 */
#include "platform/widgets/errordisplay.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>

namespace platform {

void QtPrompts::ShowError(const QString &message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("project1"), message,
                    QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton *goOn = box.addButton(QStringLiteral("Pokračovať"), QMessageBox::AcceptRole);
    QPushButton *end =
        box.addButton(QStringLiteral("Ukončiť program"), QMessageBox::DestructiveRole);
    box.setDefaultButton(goOn);
    // Escape or closing the box counts as `goOn`, so only a click on `end` ends the program.
    box.setEscapeButton(goOn);
    box.exec();
    if (box.clickedButton() == end) {
        // At once: no further handler runs, and nothing half-done is saved.
        std::_Exit(EXIT_FAILURE);
    }
}

} // namespace platform
