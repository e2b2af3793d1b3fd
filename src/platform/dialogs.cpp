#include "platform/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>
#include <algorithm>

namespace platform {

namespace {

// Rows the detail view shows at least, so that a folder reads at a glance.
constexpr int ShownRows = 12;

// The dialog made wide enough that every column of the detail view shows its
// texts whole, and the side list its places, and tall enough for ShownRows
// rows; it only grows, and stays within its screen. Qt's dialog sizes its
// columns for short English texts, which longer sizes, types and dates (a
// Slovak date, a type such as a document's) outgrow.
void fitToContent(QFileDialog &dialog) {
    auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *sidebar = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
    auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter"));
    if (!tree || !sidebar || !splitter || splitter->count() != 2)
        return;
    QHeaderView *header = tree->header();
    int columns = 0;
    const int last = header->logicalIndex(header->count() - 1);
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const int wanted =
            std::max(static_cast<const QAbstractItemView *>(tree)->sizeHintForColumn(c),
                     header->sectionSizeHint(c));
        // The last column stretches over what is left; the others keep
        // Qt's width where that is wider.
        const int width = c == last ? wanted : std::max(wanted, header->sectionSize(c));
        if (c != last)
            header->resizeSection(c, width);
        columns += width;
    }
    const int scrollBar = tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
    const int treeGrowth =
        std::max(0, columns + 2 * tree->frameWidth() + scrollBar - tree->width());
    const int sideGrowth =
        std::max(0, static_cast<const QAbstractItemView *>(sidebar)->sizeHintForColumn(0) +
                        2 * sidebar->frameWidth() - sidebar->width());
    const int rows = ShownRows * std::max(1, tree->sizeHintForRow(0));
    const int heightGrowth =
        std::max(0, header->height() + rows + 2 * tree->frameWidth() + scrollBar - tree->height());
    if (treeGrowth + sideGrowth + heightGrowth == 0)
        return;

    const QRect screen =
        (dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const QMargins frame(dialog.geometry().left() - dialog.frameGeometry().left(),
                         dialog.geometry().top() - dialog.frameGeometry().top(),
                         dialog.frameGeometry().right() - dialog.geometry().right(),
                         dialog.frameGeometry().bottom() - dialog.geometry().bottom());
    const QSize room = screen.marginsRemoved(frame).size();
    const QSize size(std::min(dialog.width() + treeGrowth + sideGrowth, room.width()),
                     std::min(dialog.height() + heightGrowth, room.height()));
    QList<int> sizes = splitter->sizes();
    sizes[0] += sideGrowth;
    sizes[1] += size.width() - dialog.width() - sideGrowth;
    dialog.resize(size);
    splitter->setSizes(sizes);
    // Grown about its centre, then moved wholly onto the screen.
    QRect placed(QPoint(), size);
    placed.moveCenter(dialog.geometry().center());
    placed.moveLeft(std::clamp(placed.left(), screen.left() + frame.left(),
                               screen.right() - frame.right() - size.width() + 1));
    placed.moveTop(std::clamp(placed.top(), screen.top() + frame.top(),
                              screen.bottom() - frame.bottom() - size.height() + 1));
    dialog.move(placed.topLeft() - QPoint(frame.left(), frame.top()));
}

} // namespace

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
    if (auto *model = dialog.findChild<QFileSystemModel *>())
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog,
                         [&dialog] { fitToContent(dialog); });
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
