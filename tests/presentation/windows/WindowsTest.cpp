// The windows outside a game under the offscreen platform: the attention window's width rule, the title
// screen's sprites, colours and click, and the hover states of the menu screen's buttons.

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "KorvelAssets.h"
#include "presentation/AssetNames.h"
#include "presentation/FramePlayer.h"
#include "presentation/widgets/ThemePaint.h"
#include "presentation/widgets/WindowStyle.h"
#include "presentation/windows/MenuScreen.h"
#include "presentation/windows/TFormAbout.h"
#include "presentation/windows/TFormLink.h"
#include "presentation/windows/TFormPapa.h"
#include "presentation/windows/TitleScreen.h"

using namespace korvel;

namespace {

// Runs a player frame by frame until it stops by itself; the number of frames shown, or -1 when it
// never stops.
int RunToStop(FramePlayer* player) {
    for (int i = 0; i < 100; ++i) {
        if (!player->isAnimating()) return i;
        player->advance();
    }
    return -1;
}

}  // namespace

class WindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitKorvelAssets(); }
    void attentionWidth();
    void attentionLinks();
    void newsAndQuestions_data();
    void newsAndQuestions();
    void smallWindowsWearTheTheme_data();
    void smallWindowsWearTheTheme();
    void titleSpritesAndColours();
    void titleClick();
    void menuHover_data();
    void menuHover();
    void menuDecorationsCarryTheBackground_data();
    void menuDecorationsCarryTheBackground();
    void menuHoverThroughEvents();
    void aboutChestAnimatesWhilePointed();
    void sideIconsHaveHintsAndCommands();
};

void WindowsTest::attentionWidth() {
    TFormLink shortOne(QStringLiteral("Ok then"), QString(), QString(), Language::English);
    shortOne.show();
    QCOMPARE(shortOne.width(), 400);
    QCOMPARE(shortOne.height(), 90);
    // An armed "Ok" of the other windows' size, in the middle.
    QCOMPARE(shortOne.okButton()->geometry(), QRect(140, 58, TFormLink::kButtonWidth, 27));
    QVERIFY(shortOne.line(0)->isVisible());
    QVERIFY(!shortOne.line(1)->isVisible());
    QVERIFY(!shortOne.line(2)->isVisible());

    const QString longLine = QStringLiteral("World Top Ten Tournament is temporarily unavailable!");
    TFormLink longOne(QStringLiteral("x"), longLine, QString(), Language::English);
    longOne.show();
    const int w = QFontMetrics(longOne.line(1)->font()).horizontalAdvance(longLine);
    QVERIFY(w + 59 >= 350);
    QCOMPARE(longOne.width(), w + 109);
    QCOMPARE(longOne.okButton()->width(), TFormLink::kButtonWidth);
    QVERIFY(qAbs(longOne.okButton()->geometry().center().x() - longOne.rect().center().x()) <= 1);
    // The rule at its edge.
    QCOMPARE(TFormLink::ClientWidthFor(290), 400);
    QCOMPARE(TFormLink::ClientWidthFor(291), 400);
    QCOMPARE(TFormLink::ClientWidthFor(300), 409);
}

void WindowsTest::attentionLinks() {
    QVERIFY(TFormLink::IsOpenableLink(QStringLiteral("http://127.0.0.1:8424/club/top-up")));
    QVERIFY(TFormLink::IsOpenableLink(QStringLiteral("https://example.org/korvel.apk")));
    QVERIFY(!TFormLink::IsOpenableLink(QStringLiteral("file:///etc/passwd")));
    QVERIFY(!TFormLink::IsOpenableLink(QStringLiteral("/usr/bin/xterm")));
    TFormLink window(QString(), QString(), QStringLiteral("https://example.org"), Language::Russian);
    window.show();
    QVERIFY(window.line(2)->isVisible());
    QVERIFY(window.line(2)->font().underline());
    QCOMPARE(window.windowTitle(), QStringLiteral("Attention"));
}

// Good news has a tick, not the warning sign; a question has "Yes" and "No": Enter and Yes answer yes,
// Escape, the close box and No answer no.
void WindowsTest::newsAndQuestions_data() {
    QTest::addColumn<int>("answer");  // 0 Enter, 1 Yes clicked, 2 Escape, 3 No clicked, 4 closed
    QTest::addColumn<bool>("yes");
    QTest::newRow("Enter") << 0 << true;
    QTest::newRow("Yes") << 1 << true;
    QTest::newRow("Escape") << 2 << false;
    QTest::newRow("No") << 3 << false;
    QTest::newRow("close box") << 4 << false;
}

void WindowsTest::newsAndQuestions() {
    QFETCH(int, answer);
    QFETCH(bool, yes);
    TFormLink news(QStringLiteral("Transfer is successful!"), QString(), QString(), Language::English, nullptr, 0,
                   TFormLink::Kind::News);
    QVERIFY(news.noButton() == nullptr);
    QVERIFY(news.windowTitle() != QStringLiteral("Attention"));
    const QImage shown = news.findChild<QLabel*>(QStringLiteral("ImageAttention"))->pixmap().toImage();
    const QImage warning = QPixmap(PicturePath(QStringLiteral("Attention48"))).toImage();
    QVERIFY(!warning.isNull());
    QVERIFY(shown != warning);
    // A green disc with a white tick in the middle.
    const QColor disc = shown.pixelColor(24, 9);
    QVERIFY2(disc.green() > disc.red() + 40 && disc.green() > disc.blue() + 40, qPrintable(disc.name()));
    TFormLink attention(QStringLiteral("No Connect!"), QString(), QString(), Language::English);
    QCOMPARE(attention.findChild<QLabel*>(QStringLiteral("ImageAttention"))->pixmap().toImage(), warning);

    TFormLink question(QStringLiteral("Do you really want to transfer to a club member \"Zoe\" 5 Vyxs?"), QString(),
                       QString(), Language::Russian, nullptr, 1, TFormLink::Kind::Question);
    QCOMPARE(question.findChild<QLabel*>(QStringLiteral("ImageAttention"))->pixmap().toImage(),
             QPixmap(PicturePath(QStringLiteral("Help48"))).toImage());
    QVERIFY(question.noButton() != nullptr);
    QCOMPARE(question.okButton()->text(), LangText(kTxtYes, Language::Russian));
    QCOMPARE(question.noButton()->text(), LangText(kTxtNo, Language::Russian));
    question.show();
    QVERIFY(QTest::qWaitForWindowExposed(&question));
    QVERIFY(!question.okButton()->geometry().intersects(question.noButton()->geometry()));
    switch (answer) {
        case 0: QTest::keyClick(&question, Qt::Key_Return); break;
        case 1: question.okButton()->click(); break;
        case 2: QTest::keyClick(&question, Qt::Key_Escape); break;
        case 3: question.noButton()->click(); break;
        default: question.close(); break;
    }
    QVERIFY(!question.isVisible());
    QCOMPARE(question.result() == QDialog::Accepted, yes);
}

// The rain and the fire repaint only their own rectangles: their frames are opaque, each the animation's
// frame laid over what the screen paints under it, in the theme's background.
void WindowsTest::menuDecorationsCarryTheBackground_data() {
    QTest::addColumn<int>("theme");
    QTest::newRow("theme 0") << 0;
    QTest::newRow("theme 1") << 1;
}

void WindowsTest::menuDecorationsCarryTheBackground() {
    QFETCH(int, theme);
    MenuScreen menu;
    menu.setTheme(theme);
    QVERIFY(menu.testAttribute(Qt::WA_OpaquePaintEvent));
    const QImage background(PicturePath(theme == 0 ? QStringLiteral("FonB") : QStringLiteral("FonG")));
    QVERIFY(!background.isNull());
    const char* const names[2] = {"GWindow", "GKamin"};
    for (int i = 0; i < 2; ++i) {
        FramePlayer* d = menu.decoration(i);
        QVERIFY(d->testAttribute(Qt::WA_OpaquePaintEvent));
        FramePlayer original;
        QVERIFY(original.load(QLatin1String(names[i])));
        QCOMPARE(d->frameCount(), original.frameCount());
        for (int f = 0; f < d->frameCount(); f += 5) {
            QImage expected(original.frameSize(), QImage::Format_ARGB32_Premultiplied);
            expected.fill(Qt::black);
            QPainter p(&expected);
            p.drawImage(-d->pos(), background);
            p.drawImage(0, 0, original.frame(f));
            p.end();
            QCOMPARE(d->frame(f), expected);
            QCOMPARE(d->frameDelay(f), original.frameDelay(f));
        }
    }
}

void WindowsTest::titleSpritesAndColours() {
    // One pixel a frame around (185, 132)..(670, 428), clockwise; the second sprite opposite the first.
    QCOMPARE(TitleScreen::SpritePosition(0, 0), QPoint(185, 132));
    QCOMPARE(TitleScreen::SpritePosition(0, 485), QPoint(670, 132));
    QCOMPARE(TitleScreen::SpritePosition(0, 485 + 296), QPoint(670, 428));
    QCOMPARE(TitleScreen::SpritePosition(0, 2 * (485 + 296)), QPoint(185, 132));
    QCOMPARE(TitleScreen::SpritePosition(1, 0), QPoint(670, 428));
    for (int f = 0; f < 2000; f += 37) {
        const QPoint a = TitleScreen::SpritePosition(0, f), b = TitleScreen::SpritePosition(0, f + 1);
        QCOMPARE((a - b).manhattanLength(), 1);
    }
    // Eleven colours, one place further every 12 frames.
    QCOMPARE(TitleScreen::LetterColour(0, 11), 0);
    QCOMPARE(TitleScreen::LetterColour(0, 12), 1);
    QCOMPARE(TitleScreen::LetterColour(10, 12), 0);
    QCOMPARE(TitleScreen::LetterColour(3, 12 * 11), 3);

    TitleScreen title;
    title.setLanguage(Language::English);
    const QImage before = title.picture();
    // Outside the panels the screen is black; the panels are silver.
    QCOMPARE(before.pixelColor(50, 50), QColor(Qt::black));
    QCOMPARE(before.pixelColor(170, 480), QColor(192, 192, 192));
    title.NextFrame();
    QCOMPARE(title.frameNumber(), 1);
    QVERIFY(title.picture() != before);  // the sprites moved
}

void WindowsTest::titleClick() {
    TitleScreen title;
    QSignalSpy clicks(&title, &TitleScreen::clicked);
    title.show();
    title.start();
    QVERIFY(title.running());
    QTest::mouseClick(&title, Qt::LeftButton, {}, QPoint(450, 300));
    QCOMPARE(clicks.count(), 1);
}

void WindowsTest::menuHover_data() {
    QTest::addColumn<int>("index");
    const QList<MenuButtonSpec>& descs = MenuScreen::ButtonSpecs();
    for (int i = 0; i < descs.size(); ++i)
        if (descs[i].raisedFrame >= 0) QTest::newRow(descs[i].controlName) << i;
}

void WindowsTest::menuHover() {
    QFETCH(int, index);
    const MenuButtonSpec desc = MenuScreen::ButtonSpecs()[index];
    MenuScreen menu;
    menu.ShowScreen(true);
    FramePlayer* b = menu.button(desc.command);
    QVERIFY(b != nullptr);
    QVERIFY(b->frameCount() >= 15);
    QCOMPARE(b->currentFrame(), desc.restFrame);
    QCOMPARE(menu.hoverState(desc.command), MenuScreen::AtRest);

    menu.HoverAt(b->geometry().center());
    QCOMPARE(menu.hoverState(desc.command), MenuScreen::Rising);
    QVERIFY(RunToStop(b) > 0);
    QCOMPARE(b->currentFrame(), desc.raisedFrame);
    // Moving about inside changes nothing.
    menu.HoverAt(b->geometry().center() + QPoint(1, 1));
    QVERIFY(!b->isAnimating());

    menu.HoverAt(QPoint(890, 590));
    QCOMPARE(menu.hoverState(desc.command), MenuScreen::Falling);
    QVERIFY(RunToStop(b) > 0);
    QCOMPARE(b->currentFrame(), desc.fallStopFrame);
    QCOMPARE(menu.hoverState(desc.command), MenuScreen::AtRest);

    // Leaving half-way up falls from where it was.
    menu.HoverAt(b->geometry().center());
    b->advance();
    menu.HoverAt(QPoint(890, 590));
    QCOMPARE(menu.hoverState(desc.command), MenuScreen::Falling);
    QVERIFY(RunToStop(b) > 0);
    QCOMPARE(b->currentFrame(), desc.fallStopFrame);
    QCOMPARE(menu.hoverState(desc.command), MenuScreen::AtRest);

    // Hiding and showing again puts every button back at rest.
    menu.HoverAt(b->geometry().center());
    menu.ShowScreen(true);
    QCOMPARE(b->currentFrame(), desc.restFrame);
    QCOMPARE(menu.hoverState(desc.command), MenuScreen::AtRest);
}

void WindowsTest::menuHoverThroughEvents() {
    MenuScreen menu;
    menu.ShowScreen(true);
    menu.show();
    FramePlayer* b = menu.button(MenuCommand::SingleGamePC);
    QTest::mouseMove(b, QPoint(b->width() / 2, b->height() / 2));
    QTRY_COMPARE(menu.hoverState(MenuCommand::SingleGamePC), MenuScreen::Rising);
    QTest::mouseMove(&menu, QPoint(880, 580));
    QTRY_COMPARE(menu.hoverState(MenuCommand::SingleGamePC), MenuScreen::Falling);
    // The decorations run while the screen is shown; their frames come out.
    QSignalSpy frames(&menu, &MenuScreen::decorationFrame);
    menu.decoration(0)->advance();
    QCOMPARE(frames.count(), 1);
    QVERIFY(menu.decoration(0)->isAnimating());
    QVERIFY(menu.decoration(1)->isAnimating());
    menu.ShowScreen(false);
    QVERIFY(!menu.decoration(0)->isAnimating());
    QVERIFY(!menu.isVisible());
}

void WindowsTest::aboutChestAnimatesWhilePointed() {
    MenuScreen menu;
    menu.ShowScreen(true);
    FramePlayer* chest = menu.button(MenuCommand::About);
    menu.HoverAt(chest->geometry().center());
    QVERIFY(chest->isAnimating());
    chest->advance();
    chest->advance();
    menu.HoverAt(QPoint(5, 590));
    QVERIFY(!chest->isAnimating());
    QCOMPARE(chest->currentFrame(), 0);
}

void WindowsTest::sideIconsHaveHintsAndCommands() {
    MenuScreen menu;
    menu.setLanguage(Language::German);
    menu.ShowScreen(true);
    menu.show();
    QSignalSpy commands(&menu, &MenuScreen::command);
    QCOMPARE(menu.sideIcon(MenuCommand::Download)->toolTip(), QStringLiteral("Herunterladen \"Korvel.apk\""));
    QCOMPARE(menu.sideIcon(MenuCommand::WorldTopTen)->toolTip(), QStringLiteral("Welt-Top-Ten"));
    QCOMPARE(menu.sideIcon(MenuCommand::Chat)->pos(), QPoint(837, 58));
    QCOMPARE(menu.sideIcon(MenuCommand::Account)->pos(), QPoint(784, 270));
    QTest::mouseClick(menu.sideIcon(MenuCommand::Chat), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(menu.button(MenuCommand::Options), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(commands.count(), 2);
    QCOMPARE(commands[0][0].value<MenuCommand>(), MenuCommand::Chat);
    QCOMPARE(commands[1][0].value<MenuCommand>(), MenuCommand::Options);
    QCOMPARE(menu.button(MenuCommand::Exit)->toolTip(), QStringLiteral("Beenden"));
}

QTEST_MAIN(WindowsTest)
void WindowsTest::smallWindowsWearTheTheme_data() {
    QTest::addColumn<int>("window");  // 0 attention, 1 About, 2 Dedication
    QTest::addColumn<int>("theme");
    for (int theme = 0; theme < kThemeCount; ++theme) {
        QTest::addRow("attention, theme %d", theme) << 0 << theme;
        QTest::addRow("About, theme %d", theme) << 1 << theme;
        QTest::addRow("Dedication, theme %d", theme) << 2 << theme;
    }
}

// The attention, About and Dedication windows are painted with the theme's dialog gradient and close only
// through an armed "Ok" in the theme's button colours, as every other window does. Set KORVEL_SHOTS_DIR to
// keep their pictures.
void WindowsTest::smallWindowsWearTheTheme() {
    QFETCH(int, window);
    QFETCH(int, theme);
    std::unique_ptr<QDialog> dialog;
    ArmedButton* ok = nullptr;
    if (window == 0) {
        auto link = std::make_unique<TFormLink>(QStringLiteral("Can`t find Korvel.net"), QString(), QString(),
                                                Language::English, nullptr, theme);
        ok = link->okButton();
        dialog = std::move(link);
    } else if (window == 1) {
        auto about = std::make_unique<TFormAbout>(Language::English, theme);
        ok = about->okButton();
        dialog = std::move(about);
    } else {
        auto papa = std::make_unique<TFormPapa>(Language::English, theme);
        ok = papa->okButton();
        dialog = std::move(papa);
    }
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const TThemeColors& colours = ThemeColors(theme);
    const QImage picture = dialog->grab().toImage();
    if (const QString dir = qEnvironmentVariable("KORVEL_SHOTS_DIR"); !dir.isEmpty())
        picture.save(QStringLiteral("%1/small-window%2-theme%3.png").arg(dir).arg(window).arg(theme));
    // The gradient runs from the theme's top colour in the first line to its bottom colour in the last.
    const int right = picture.width() - 1;
    QCOMPARE(picture.pixelColor(right, 0), ToQColor(colours.DialogGradientTop));
    QCOMPARE(picture.pixelColor(right, picture.height() - 1), ToQColor(colours.DialogGradientBottom));
    // The button: the theme's colour, the size of the other windows' buttons, never the window's width.
    QVERIFY(ok->styleSheet().contains(ToQColor(colours.ButtonColor).name()));
    QVERIFY(ok->width() <= 120);
    QVERIFY(picture.pixelColor(ok->geometry().center() + QPoint(0, ok->height() / 2 - 4)) ==
            ToQColor(colours.ButtonColor));
    // A click the pointer did not arm does nothing; an armed one closes the window.
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QTest::mouseMove(ok, ok->rect().center());
    QMouseEvent move(QEvent::MouseMove, QPointF(ok->rect().center()), ok->mapToGlobal(QPointF(ok->rect().center())),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(ok, &move);
    QVERIFY(ok->armed());
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
}

#include "WindowsTest.moc"
