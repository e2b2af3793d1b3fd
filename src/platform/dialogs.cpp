#include "platform/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace platform {

bool TFileDialog::Execute() {
    const std::optional<QString> chosen = prompts_.ChooseFile(parent_, kind_);
    if (!chosen)
        return false;
    FileName = *chosen;
    return true;
}

std::optional<QString> QtPrompts::ChooseFile(QWidget *parent, FileKind kind) {
    const bool save = kind == FileKind::Save;
    QString folder = lastFolder_;
    if (folder.isEmpty() && !QFileInfo(QDir::currentPath()).isWritable())
        folder = QDir::homePath();
    QFileDialog dialog(parent,
                       save ? QStringLiteral("Save file as") : QStringLiteral("Open existing file"),
                       folder);
    // The same dialog on every desktop, and one that lists every file.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("All File Types (*)"));
    dialog.setFileMode(QFileDialog::AnyFile);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    lastFolder_ = QFileInfo(chosen).absolutePath();
    return chosen;
}

void QtPrompts::ShowMessage(const QString &text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("project1"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

} // namespace platform
