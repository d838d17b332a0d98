// Qt's own file dialogs speak the interface language, and switch with it.

#include <QFileDialog>
#include <QLabel>
#include <QtTest>

#include "presentation/QtTranslations.h"

namespace korvel {

class QtTranslationsTest : public QObject {
    Q_OBJECT

private:
    // The labels of Qt's own file dialog, as it is shown when the desktop offers none of its own.
    static QStringList DialogLabels() {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QStringList texts;
        for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
            const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
            texts << (label != nullptr ? label->text() : QString());
        }
        return texts;
    }

private slots:
    void fileDialogsFollowTheLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("saveAs");
        QTest::addColumn<QString>("lookIn");
        QTest::newRow("Russian") << 1 << QStringLiteral("Сохранить как") << QStringLiteral("Перейти к:");
        QTest::newRow("German") << 2 << QStringLiteral("Speichern unter") << QStringLiteral("Suchen in:");
        QTest::newRow("French") << 3 << QStringLiteral("Enregistrer sous") << QStringLiteral("Voir dans :");
    }
    void fileDialogsFollowTheLanguage() {
        QFETCH(int, language);
        QFETCH(QString, saveAs);
        QFETCH(QString, lookIn);
        const QStringList english = DialogLabels();
        QCOMPARE(english.value(0), QStringLiteral("Look in:"));
        QVERIFY(UseQtTranslations(static_cast<Language>(language)));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Save As"), saveAs);
        const QStringList translated = DialogLabels();
        QCOMPARE(translated.value(0), lookIn);
        for (int i = 0; i < english.size(); ++i) QVERIFY2(translated[i] != english[i], qPrintable(translated[i]));
        // Back to English: nothing of the other language stays.
        QVERIFY(UseQtTranslations(Language::English));
        QCOMPARE(DialogLabels(), english);
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Save As"));
    }
};

}  // namespace korvel

QTEST_MAIN(korvel::QtTranslationsTest)
#include "QtTranslationsTest.moc"
