#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <QtTest>

#include "presentation/media/Fonts.h"
#include "texts/Texts.h"

namespace korvel {

class FontsTest : public QObject {
    Q_OBJECT

private:
    static QString Uncovered(const QFont& font, const QString& text) {
        const QRawFont raw = QRawFont::fromFont(font);
        QString missing;
        for (QChar c : text) {
            if (c.isPrint() && !c.isSpace() && !raw.supportsCharacter(c)) {
                missing += c;
            }
        }
        return missing;
    }

private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    // The four languages look alike: one comic-style face, with the Latin letters of English, German and
    // French and the Cyrillic ones of Russian.
    void oneInformalFaceForAllFourLanguages() {
        const QString family = QFontInfo(GameFont(FontRole::Casual, 12, Language::English)).family();
        QCOMPARE(family, QStringLiteral("Fantasque Sans Mono"));
        for (Language lang : {Language::Russian, Language::German, Language::French}) {
            QCOMPARE(QFontInfo(GameFont(FontRole::Casual, 12, lang)).family(), family);
        }
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Comic Sans MS"), 12)).family(), family);
    }

    // One face for the whole Russian label: the face chosen must hold every Russian letter itself.
    void russianFaceCoversCyrillic() {
        const QFont font = GameFont(FontRole::Casual, 12, Language::Russian);
        QString alphabet = QStringLiteral("Ёё");
        for (char16_t c = u'А'; c <= u'я'; ++c) {
            alphabet += QChar(c);
        }
        QCOMPARE(Uncovered(font, alphabet), QString());
        const QFontMetrics metrics(font);
        for (QChar c : alphabet) {
            QVERIFY2(metrics.inFont(c), qPrintable(QString(c)));
        }
    }

    // Every text of the table, in every language, is drawn by one face holding all its letters.
    void everyTextHasOneFaceForAllItsLetters_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Russian") << 1;
        QTest::newRow("German") << 2;
        QTest::newRow("French") << 3;
    }
    void everyTextHasOneFaceForAllItsLetters() {
        QFETCH(int, language);
        const Language lang = *LanguageFromIndex(language);
        for (const TLangText* entry : kTextTable) {
            const QString text = QString::fromStdString(Lang(*entry, lang));
            const QFont font = GameFontForText(FontRole::Casual, 12, lang, text);
            QVERIFY2(Uncovered(font, text).isEmpty(),
                     qPrintable(text + QStringLiteral(" in ") + QFontInfo(font).family()));
        }
    }

    // A mixed label ("Иван : Computer") is drawn in one face, the same as the rest of the window.
    void cyrillicNickInEnglishWindowKeepsTheWindowsFace() {
        const QFont latin = GameFontForText(FontRole::Casual, 12, Language::English, QStringLiteral("Ivan"));
        const QFont mixed = GameFontForText(FontRole::Casual, 12, Language::English, QStringLiteral("Иван : Computer"));
        QCOMPARE(QFontInfo(mixed).family(), QFontInfo(latin).family());
        QCOMPARE(Uncovered(mixed, QStringLiteral("Иван : Computer")), QString());
    }

    void originalFamilyNamesFindTheStandIns_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("role");
        QTest::newRow("Comic Sans MS") << QStringLiteral("Comic Sans MS") << int(FontRole::Casual);
        QTest::newRow("Courier") << QStringLiteral("Courier") << int(FontRole::Monospace);
        QTest::newRow("Courier New") << QStringLiteral("Courier New") << int(FontRole::Monospace);
        QTest::newRow("Arial") << QStringLiteral("Arial") << int(FontRole::Sans);
    }
    void originalFamilyNamesFindTheStandIns() {
        QFETCH(QString, family);
        QFETCH(int, role);
        QCOMPARE(int(FontRoleOf(family)), role);
        const QFontInfo info(QFont(family, 12));
        QCOMPARE(info.family(), GameFontFamily(FontRole(role), Language::English));
        // The casual face is monospaced too; "Courier" must be.
        if (FontRole(role) == FontRole::Monospace) QVERIFY(info.fixedPitch());
        if (FontRole(role) == FontRole::Sans) QVERIFY(!info.fixedPitch());
    }

    void fontsHaveTheAskedSize() {
        QCOMPARE(GameFont(FontRole::Casual, 16, Language::German).pointSize(), 16);
        QCOMPARE(GameFont(FontRole::Sans, 44, Language::Russian).pointSize(), 44);
    }
};

}  // namespace korvel

QTEST_MAIN(korvel::FontsTest)
#include "FontsTest.moc"
