#include "platform/widgets/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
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
// rows, within its screen: when names are too long for that, the name column
// gives way, never the size, type or date. Qt's dialog sizes its columns for
// short English texts, which longer sizes, types and dates (a Slovak date, a
// type such as "Obyčajný textový dokument") outgrow.
void fitToContent(QFileDialog &dialog) {
    auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *sidebar = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
    auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter"));
    if (!tree || !sidebar || !splitter || splitter->count() != 2)
        return;
    const QRect screen =
        (dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const QRect outer = dialog.frameGeometry(), inner = dialog.geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const QSize room = screen.marginsRemoved(frame).size();

    QHeaderView *header = tree->header();
    const auto wanted = [&](int column) {
        return std::max(static_cast<const QAbstractItemView *>(tree)->sizeHintForColumn(column),
                        header->sectionSizeHint(column));
    };
    const int side = std::max(
        sidebar->width(), static_cast<const QAbstractItemView *>(sidebar)->sizeHintForColumn(0) +
                              2 * sidebar->frameWidth());
    // Room kept for the vertical scroll bar whether it shows or not.
    const int chrome = 2 * tree->frameWidth() +
                       tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
    const int around = dialog.width() - tree->width() - sidebar->width();
    int others = 0;
    for (int c = 1; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            others += wanted(c);
    const int nameRoom = room.width() - around - side - chrome - others;
    const int name = std::max(std::min(wanted(0), nameRoom), header->sectionSizeHint(0));
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            header->resizeSection(c, c == 0 ? name : wanted(c));

    const int width =
        std::min(room.width(), std::max(dialog.width(), around + side + chrome + name + others));
    const int rows = header->height() + ShownRows * std::max(1, tree->sizeHintForRow(0)) +
                     2 * tree->frameWidth();
    const int height =
        std::min(room.height(), dialog.height() + std::max(0, rows - tree->height()));
    // The side list takes its width from the view; the view gets it back, and
    // more, as the dialog grows.
    const QList<int> sizes = splitter->sizes();
    splitter->setSizes({side, sizes[0] + sizes[1] - side});
    dialog.resize(width, height);
    // Grown about its centre, then moved wholly onto the screen.
    QRect placed(QPoint(), QSize(width, height));
    placed.moveCenter(inner.center());
    placed.moveLeft(std::clamp(placed.left(), screen.left() + frame.left(),
                               screen.right() - frame.right() - width + 1));
    placed.moveTop(std::clamp(placed.top(), screen.top() + frame.top(),
                              screen.bottom() - frame.bottom() - height + 1));
    dialog.move(placed.topLeft() - QPoint(frame.left(), frame.top()));
}

// The detail view's sizes and dates in Slovak, as the rest of the window is,
// whatever the user's locale: Qt's file model writes them in the locale of
// the system. Sorting stays the model's own, by bytes and by time.
class SlovakFigures : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override {
        auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files ||
            (index.column() != SizeColumn && index.column() != DateColumn))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        if (index.column() == DateColumn)
            return slovak_.toString(files->lastModified(file), QLocale::ShortFormat);
        if (files->isDir(file)) // no size, as the model shows it
            return QIdentityProxyModel::data(index, role);
        return slovak_.formattedDataSize(files->size(file));
    }

private:
    // QFileSystemModel's columns: name, size, type, date.
    static constexpr int SizeColumn = 1;
    static constexpr int DateColumn = 3;
    const QLocale slovak_{QLocale::Slovak, QLocale::Slovakia};
};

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
    dialog.setNameFilter(QCoreApplication::translate("QFileDialog", "All Files (*)"));
    dialog.setProxyModel(new SlovakFigures(&dialog));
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
