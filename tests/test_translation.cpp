// Qt's own texts in the program's dialogs read Slovak after the start-up's
// translation step, even for a user whose locale is English.
#include "platform/core/translation.h"
#include "platform/widgets/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// The visible texts of a window's labels and buttons, without mnemonics.
QStringList textsOf(const QWidget *window) {
    QStringList texts;
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->isVisibleTo(window))
            texts << label->text().remove(QLatin1Char('&'));
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->isVisibleTo(window) && !button->text().isEmpty())
            texts << button->text().remove(QLatin1Char('&'));
    return texts;
}

// Runs `open`, which shows a modal window, reads that window's texts once it is
// up and closes it; returns the texts. If no modal window comes up within 10 s,
// every window is closed so that `open` returns, and the texts say so.
QStringList textsOfModal(const std::function<void()> &open) {
    QStringList texts;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            poll.stop();
            texts = textsOf(modal);
            modal->close();
        }
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        poll.stop();
        texts = QStringList{QStringLiteral("(no modal window within 10 s)")};
        for (QWidget *window : QApplication::topLevelWidgets())
            window->close();
    });
    poll.start(10);
    watchdog.start(10000);
    open();
    return texts;
}

} // namespace

class TestTranslation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY2(platform::useSlovakQtTexts(),
                 "Qt's Slovak translation is missing: run scripts/install-deps");
        QCOMPARE(QLocale().language(), QLocale::Slovak);
    }

    void saveDialogReadsSlovak() {
        const QStringList texts = textsOfModal([] {
            platform::QtPrompts prompts;
            platform::TSaveDialog(prompts).Execute();
        });
        for (const char *slovak : {"Hľadať v:", "Uložiť", "Zrušiť"})
            QVERIFY2(texts.contains(QString::fromUtf8(slovak)), qPrintable(texts.join(" | ")));
        for (const char *english : {"Look in:", "Save", "Cancel", "File name:"})
            QVERIFY2(!texts.contains(QLatin1String(english)), qPrintable(texts.join(" | ")));
    }

    void openDialogReadsSlovak() {
        const QStringList texts = textsOfModal([] {
            platform::QtPrompts prompts;
            platform::TOpenDialog(prompts).Execute();
        });
        for (const char *slovak : {"Hľadať v:", "Otvoriť", "Zrušiť"})
            QVERIFY2(texts.contains(QString::fromUtf8(slovak)), qPrintable(texts.join(" | ")));
    }

    void standardButtonsReadSlovak() {
        QMessageBox box(QMessageBox::Question, QStringLiteral("project1"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        const QStringList texts = textsOf(&box);
        for (const char *slovak : {"Áno", "Nie", "Zrušiť"})
            QVERIFY2(texts.contains(QString::fromUtf8(slovak)), qPrintable(texts.join(" | ")));
    }
};

QTEST_MAIN(TestTranslation)
#include "test_translation.moc"
