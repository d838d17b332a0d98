// The shared club widgets: what `DrawFlag` and `DrawFace` put on a canvas for good and bad codes, and the
// country picker's boxes, codes and owner-drawn items.

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "KorvelAssets.h"
#include "LocalCountryNames.h"
#include "club/CountryTables.h"
#include "presentation/AssetNames.h"
#include "presentation/widgets/CountryPicker.h"
#include "presentation/widgets/FlagPainting.h"

using namespace korvel;

namespace {

const QColor kGround(10, 200, 30);

QImage Canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(kGround);
    return image;
}

// The canvas after drawing `picture` at (x, y) the way the game does: over the ground colour.
QImage Expected(const QString& picture, int width, int height, int x, int y) {
    QImage image = Canvas(width, height);
    QPainter painter(&image);
    painter.drawPixmap(x, y, QPixmap(picture));
    return image;
}

}  // namespace

class CountryPickerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitKorvelAssets(); }

    void drawFlag_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("picture");  // empty: nothing is drawn
        QTest::newRow("Russia") << "1-001" << FlagPath(1, 1);
        QTest::newRow("New Zealand") << "5-011" << FlagPath(5, 11);
        QTest::newRow("last of Africa") << "6-054" << FlagPath(6, 54);
        QTest::newRow("continent only") << "2-000" << FlagPath(2, 0);
        QTest::newRow("continent 9") << "9-001" << QString();
        QTest::newRow("continent 0") << "0-001" << QString();
        QTest::newRow("beyond Europe") << "1-999" << QString();
        QTest::newRow("one past Asia") << "2-052" << QString();
        QTest::newRow("not a code") << "x" << QString();
        QTest::newRow("empty") << "" << QString();
        QTest::newRow("letters in number") << "1-0a1" << QString();
        QTest::newRow("too long") << "1-0010" << QString();
    }
    void drawFlag() {
        QFETCH(QString, code);
        QFETCH(QString, picture);
        QImage canvas = Canvas(30, 20);
        {
            QPainter painter(&canvas);
            DrawFlag(painter, code, 5, 3);
        }
        const QImage expected = picture.isEmpty() ? Canvas(30, 20) : Expected(picture, 30, 20, 5, 3);
        QCOMPARE(canvas, expected);
        if (!picture.isEmpty()) QVERIFY(canvas != Canvas(30, 20));
    }

    void drawFace_data() {
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("picture");
        QTest::newRow("M") << "M" << QStringLiteral("FaceMan16");
        QTest::newRow("W") << "W" << QStringLiteral("FaceWoman16");
        QTest::newRow("#") << "#" << QStringLiteral("FaceWoman16");
        QTest::newRow("empty") << "" << QStringLiteral("FaceWoman16");
        QTest::newRow("lower-case m") << "m" << QStringLiteral("FaceWoman16");
        QTest::newRow("M and more") << "MW" << QStringLiteral("FaceWoman16");
    }
    void drawFace() {
        QFETCH(QString, sex);
        QFETCH(QString, picture);
        QImage canvas = Canvas(24, 24);
        {
            QPainter painter(&canvas);
            DrawFace(painter, sex, 4, 2);
        }
        QCOMPARE(canvas, Expected(PicturePath(picture), 24, 24, 4, 2));
        QVERIFY(QImage(PicturePath(QStringLiteral("FaceMan16"))) != QImage(PicturePath(QStringLiteral("FaceWoman16"))));
    }

    void fillShowsTheCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("country");
        QTest::newRow("Russia") << "1-001"
                                << "1-001" << 49 << "Russia";
        QTest::newRow("New Zealand") << "5-011"
                                     << "5-011" << 24 << "New Zealand";
        QTest::newRow("continent only") << "6-000"
                                        << "6-000" << 55 << "Unknown";
        QTest::newRow("beyond the table") << "1-999"
                                          << "1-000" << 49 << "Unknown";
        QTest::newRow("continent 9") << "9-001"
                                     << "1-001" << 49 << "Russia";
        QTest::newRow("not a code") << "x"
                                    << "1-001" << 49 << "Russia";
    }
    void fillShowsTheCode() {
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QFETCH(int, entries);
        QFETCH(QString, country);
        QWidget window;
        CountryPicker picker(&window);
        picker.fill(code.toStdString());
        QCOMPARE(QString::fromStdString(picker.flagCode()), shown);
        QCOMPARE(picker.continentBox()->currentIndex(), shown.at(0).digitValue() - 1);
        QCOMPARE(picker.countryBox()->count(), entries);
        QCOMPARE(picker.countryBox()->currentText(), country);
        QCOMPARE(picker.countryBox()->itemText(0), QStringLiteral("Unknown"));
    }

    // Choosing "Oceania" gives 5-000 with "Unknown" chosen, then "New Zealand" gives 5-011.
    void choosing() {
        QWidget window;
        CountryPicker picker(&window);
        picker.fill("1-001");
        QSignalSpy changed(&picker, &CountryPicker::flagCodeChanged);
        picker.continentBox()->setCurrentIndex(4);
        emit picker.continentBox()->activated(4);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("5-000"));
        QCOMPARE(picker.countryBox()->currentText(), QStringLiteral("Unknown"));
        QCOMPARE(picker.countryBox()->count(), 24);

        picker.countryBox()->setCurrentIndex(11);
        emit picker.countryBox()->activated(11);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).toString(), QStringLiteral("5-011"));
        QCOMPARE(QString::fromStdString(picker.flagCode()), QStringLiteral("5-011"));
        QCOMPARE(picker.countryBox()->currentText(), QStringLiteral("New Zealand"));
        // Filling from the window's own code is not a choice of the player.
        picker.fill("2-014");
        QCOMPARE(changed.count(), 2);
    }

    // Continent and country names follow the interface language: English keeps the tables' names, the
    // other three take the ISO 3166 names in their language; the codes and wire names do not change.
    void languages() {
        QWidget window;
        CountryPicker picker(&window, Language::Russian);
        picker.fill("1-001");
        QCOMPARE(picker.continentBox()->count(), 6);
        QCOMPARE(picker.continentBox()->itemText(0), QStringLiteral("Европа"));
        QCOMPARE(picker.continentBox()->itemText(4), QStringLiteral("Океания"));
        QCOMPARE(picker.countryBox()->currentText(), QStringLiteral("Российская Федерация"));
        QCOMPARE(picker.countryBox()->itemText(0), QStringLiteral("Неизвестно"));
        QCOMPARE(picker.countryBox()->itemText(16), QStringLiteral("Германия"));
        QCOMPARE(QString::fromStdString(picker.flagCode()), QStringLiteral("1-001"));
        picker.setLanguage(Language::German);
        QCOMPARE(picker.continentBox()->itemText(3), QStringLiteral("Südamerika"));
        QCOMPARE(picker.continentBox()->currentIndex(), 0);
        QCOMPARE(picker.countryBox()->itemText(16), QStringLiteral("Deutschland"));
        QCOMPARE(picker.countryBox()->currentIndex(), 1);
        picker.setLanguage(Language::English);
        QCOMPARE(picker.countryBox()->itemText(16), QStringLiteral("Germany"));
        QCOMPARE(picker.countryBox()->currentText(), QStringLiteral("Russia"));
    }

    // The entries have names in each language (the few that iso-codes does not translate keep the English
    // name), in reading order, and differ from the English ones where the languages write them differently.
    void everyCountryIsTranslated_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("Russian") << 1;
        QTest::newRow("German") << 2;
        QTest::newRow("French") << 3;
    }
    void everyCountryIsTranslated() {
        QFETCH(int, language);
        int differing = 0;
        int translated = 0;
        int entries = 0;
        for (int continent = 1; continent <= kContinentCount; ++continent) {
            for (int n = 1; n < ContinentEntryCount(continent); ++n) {
                ++entries;
                const QString name = CountryPicker::CountryName(continent, n, static_cast<Language>(language));
                QVERIFY(!name.isEmpty());
                if (!LocalCountryName(continent, n, language).empty()) ++translated;
                if (name != CountryPicker::CountryName(continent, n, Language::English)) ++differing;
            }
        }
        QVERIFY2(translated >= entries - 3, qPrintable(QStringLiteral("%1 of %2").arg(translated).arg(entries)));
        QVERIFY2(differing > 100, qPrintable(QString::number(differing)));
        struct Known {
            int continent, number;
            const char* names[3];
        };
        for (const Known& k : {Known{4, 6, {"Эквадор", "Ecuador", "Équateur"}},
                               Known{1, 1, {"Российская Федерация", "Russische Föderation", "Fédération de Russie"}},
                               Known{5, 19, {"Соломоновы Острова", "Salomoninseln", "Îles Salomon"}},
                               Known{6, 24, {"Кот-д'Ивуар", "Côte d'Ivoire", "Côte d'Ivoire"}},
                               Known{5, 11, {"Новая Зеландия", "Neuseeland", "Nouvelle-Zélande"}}})
            QCOMPARE(CountryPicker::CountryName(k.continent, k.number, static_cast<Language>(language)),
                     QString::fromUtf8(k.names[language - 1]));
    }

    // Bitmap n is flag picture n over pure red; an item copies it so that the red shows the list's
    // background, and writes the name 22 pixels in.
    void itemDrawing() {
        QWidget window;
        CountryPicker picker(&window);
        picker.fill("5-011");
        const QImage bitmap = picker.bitmap(11).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(bitmap.size(), QSize(14, 12));
        QCOMPARE(bitmap.pixelColor(0, 0), QColor(255, 0, 0));  // the flag picture's transparent top row
        const QImage flag = QImage(FlagPath(5, 11)).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(bitmap.pixelColor(7, 6), flag.pixelColor(7, 6));

        QImage canvas(200, kCountryItemHeight, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, kCountryItemHeight);
        option.palette.setColor(QPalette::Base, kGround);
        option.palette.setColor(QPalette::Text, Qt::black);
        option.font = window.font();
        const QModelIndex index = picker.countryBox()->model()->index(11, 0);
        CountryItemDelegate delegate;
        QCOMPARE(delegate.sizeHint(option, index).height(), kCountryItemHeight);
        {
            QPainter painter(&canvas);
            delegate.paint(&painter, option, index);
        }
        QCOMPARE(canvas.pixelColor(2, 2), kGround);  // red of the bitmap: the background shows
        QCOMPARE(canvas.pixelColor(2 + 7, 2 + 6), flag.pixelColor(7, 6));
        bool red = false;
        bool text = false;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                red = red || canvas.pixelColor(x, y) == QColor(255, 0, 0);
                text = text || (x >= 22 && canvas.pixelColor(x, y) == Qt::black);
                QVERIFY(x >= 22 || canvas.pixelColor(x, y) != Qt::black);
            }
        }
        QVERIFY(!red);
        QVERIFY(text);
    }
};

QTEST_MAIN(CountryPickerTest)
#include "CountryPickerTest.moc"
