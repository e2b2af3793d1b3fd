#include "platform/core/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

namespace platform {

namespace {

// Qt 6 looks some texts up under newer contexts than the ones Debian's Slovak
// translation still files them under (the dialogs' standard buttons such as
// "Cancel", the file types such as "Folder"); those texts are found under
// their former context.
class SlovakQtTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (text.isEmpty() && context)
            if (const char *former = formerContext(context))
                text = QTranslator::translate(former, sourceText, disambiguation, n);
        return text;
    }

private:
    static const char *formerContext(const char *context) {
        if (std::strcmp(context, "QPlatformTheme") == 0)
            return "QDialogButtonBox";
        if (std::strcmp(context, "QAbstractFileIconProvider") == 0)
            return "QFileDialog";
        return nullptr;
    }
};

} // namespace

bool useSlovakQtTexts() {
    QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
    // Owned by the application, so it lives exactly as long as the texts are used.
    auto *translator = new SlovakQtTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_sk"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace platform
