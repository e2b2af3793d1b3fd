#include "platform/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace platform {

namespace {
DialogScript *script = nullptr;

// The folder of the last chosen file, where the next dialog opens.
QString lastFolder;
} // namespace

void SetDialogScript(DialogScript *s) {
    script = s;
}

DialogScript *CurrentDialogScript() {
    return script;
}

bool TFileDialog::Execute() {
    const bool save = kind_ == Kind::Save;
    if (script) {
        script->fileDialogs << (save ? QStringLiteral("save") : QStringLiteral("open"));
        if (script->whileOpen)
            script->whileOpen();
        std::optional<QString> answer;
        if (!script->fileAnswers.empty()) {
            answer = script->fileAnswers.front();
            script->fileAnswers.pop_front();
        }
        if (!answer)
            return false;
        FileName = QFileInfo(*answer).absoluteFilePath();
        return true;
    }

    QFileDialog dialog(parent_,
                       save ? QStringLiteral("Save file as") : QStringLiteral("Open existing file"),
                       lastFolder);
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
        return false;
    FileName = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    lastFolder = QFileInfo(FileName).absolutePath();
    return true;
}

void ShowMessage(const QString &text) {
    if (script) {
        script->messages << text;
        if (script->whileOpen)
            script->whileOpen();
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("project1"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

} // namespace platform
