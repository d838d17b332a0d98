// The main window started as the program starts, from a program folder of its own: the order of the
// start-up and its failures, the title screen, the menu screen, the options applied at once, the
// configuration written on closing and read on the next start, and no English text left in a window
// while another language is chosen.

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <cstdlib>
#include <memory>

#include "KorvelAssets.h"
#include "club/ui/TFormServerInfo.h"
#include "game/ProgramFiles.h"
#include "game/ui/TForm1.h"
#include "game/ui/TFormOpt.h"
#include "game/ui/TFormQuest.h"
#include "presentation/FramePlayer.h"
#include "presentation/widgets/CountryPicker.h"
#include "presentation/windows/MenuScreen.h"
#include "presentation/windows/TFormAbout.h"
#include "presentation/windows/TFormLink.h"
#include "presentation/windows/TFormPapa.h"
#include "presentation/windows/TitleScreen.h"
#include "storage/Configuration.h"
#include "storage/Installation.h"
#include "storage/InstallationSettings.h"
#include "storage/MembersFile.h"
#include "storage/ViewSettings.h"
#include "texts/Texts.h"

using namespace korvel;

namespace {

class RecordingSound : public SoundSink {
public:
    QStringList played;
    void PlaySoundNamed(const QString& name, bool) override { played << name; }
    void SpeakSquare(int, int, const std::string&, bool) override {}
    void RainSound(bool on) override { played << (on ? QStringLiteral("rain on") : QStringLiteral("rain off")); }
};

// A program folder with the delivered files (and the bundles when asked) inside a folder of its own, so
// that the parent folder holds no bundle either.
struct ProgramFolder {
    QTemporaryDir root;
    QString path;

    explicit ProgramFolder(bool bundles = true) {
        path = root.path() + QStringLiteral("/Korvel");
        QDir().mkpath(path);
        (void)InstallDeliveredFiles(path.toStdString());
        if (bundles)
            for (const char* name : {"VyxBoards02.rcc", "VyxBSpeech2.rcc"})
                QFile::copy(QStringLiteral(KORVEL_TEST_DIST_DIR "/") + QLatin1String(name),
                            path + QLatin1Char('/') + QLatin1String(name));
    }
    std::filesystem::path file(std::string_view name) const {
        return std::filesystem::path(path.toStdString()) / std::string(name);
    }
    Configuration configuration() const {
        return ReadConfiguration(file(kConfigurationFileName),
                                 ReadInstallationSettings(file(kSettingsFileName)).settings);
    }
    void writeConfiguration(const std::function<void(Configuration&)>& change) const {
        Configuration c = configuration();
        change(c);
        QVERIFY(WriteConfiguration(file(kConfigurationFileName), c).ok());
    }
};

// The window as main() makes it, with the attention window, the end of the program and the questions
// recorded instead of shown.
struct Program {
    RecordingSound sound;
    std::unique_ptr<ProgramFiles> files;  // read before the window exists, as main() does
    std::unique_ptr<TForm1> form;
    QStringList messages;
    int ended = 0;
    QList<int> asked;

    explicit Program(const QString& folder) {
        files = std::make_unique<ProgramFiles>(std::filesystem::path(folder.toStdString()));
        files->ReadSettings();
        form = std::make_unique<TForm1>(*files);
        form->setProgramFolder(folder);
        form->setSoundSink(&sound);
        form->setAttentionHandler([this](const QStringList& lines) { messages << lines.join(QLatin1Char('|')); });
        form->setEndProgramHandler([this] { ++ended; });
        form->setQuestionHandler([this](int state, const QString&) {
            asked << state;
            return static_cast<int>(AnswerFirst);
        });
        form->EnableStartup();
        form->show();
    }
    bool started() {
        return QTest::qWaitFor([this] { return form->startupDone() || ended > 0; }, 5000);
    }
    void clickTitle() { QTest::mouseClick(form->titleScreen(), Qt::LeftButton, {}, QPoint(450, 300)); }
    QAction* action(const char* name) const { return form->findChild<QAction*>(QLatin1String(name)); }
    QAbstractButton* button(int i) const {
        return form->findChild<QAbstractButton*>(QStringLiteral("CButton%1").arg(i));
    }
    // Opens the options window and lets `use` work it instead of the player.
    void options(bool inGame, const std::function<void(TFormOpt&)>& use) {
        form->setOptionsRunner([&use](TFormOpt& window) {
            window.show();
            use(window);
            window.close();
        });
        form->OpenOptions(inGame);
    }
};

int FileLines(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? static_cast<int>(file.readAll().count('\n')) : -1;
}

QString L(const TLangText& t, Language lang) { return QString::fromStdString(Lang(t, lang)); }

// The English entry a text shows while `lang` is chosen, empty when it shows none. A text counts when
// it is an English entry whose text in `lang` is another, or begins with one (a number, a name or a
// quoted file name may follow).
QString EnglishLeak(const QString& text, Language lang) {
    if (text.trimmed().isEmpty()) return {};
    for (const TLangText* entry : kTextTable)
        if (text == L(*entry, lang)) return {};
    for (const TLangText* entry : kTextTable) {
        const QString en = L(*entry, Language::English);
        if (en == L(*entry, lang)) continue;
        if (text == en || (text.startsWith(en) && !text.at(en.size()).isLetter())) return en;
    }
    return {};
}

// Whether a text is a text of the table in `lang` (possibly followed by a number or a name), or one of
// the few that are the same in every language.
bool KnownText(const QString& text, Language lang) {
    static const QStringList kSameEverywhere = {QStringLiteral("Ok"), QStringLiteral("Attention"),
                                                QStringLiteral("V 4.0")};
    if (kSameEverywhere.contains(text) || !text.contains(QRegularExpression(QStringLiteral("\\p{L}")))) return true;
    for (const TLangText* entry : kTextTable) {
        const QString t = L(*entry, lang);
        if (text == t || (text.startsWith(t) && !text.at(t.size()).isLetter())) return true;
    }
    return false;
}

QStringList TextsOf(QWidget* root) {
    QStringList out{root->windowTitle(), root->toolTip()};
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        out << w->toolTip() << w->windowTitle();
        if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) out << b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) out << g->title();
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        if (auto* m = qobject_cast<QMenu*>(w)) out << m->title();
    }
    for (QAction* a : root->findChildren<QAction*>()) out << a->text();
    out.removeAll(QString());
    return out;
}

// Whether a control as drawn shows text in a colour close to `colour`.
bool DrawsColour(QWidget* control, const QColor& colour) {
    const QImage image = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                24)
                return true;
        }
    return false;
}

void CheckLanguage(QWidget* window, Language lang) {
    for (const QString& text : TextsOf(window)) {
        const QString leak = EnglishLeak(text, lang);
        QVERIFY2(leak.isEmpty(),
                 qPrintable(window->objectName() + QStringLiteral(": \"") + text + QStringLiteral("\" is English")));
        QVERIFY2(KnownText(text, lang), qPrintable(window->objectName() + QStringLiteral(": \"") + text +
                                                   QStringLiteral("\" is not a text of the language")));
    }
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitKorvelAssets(); }
    void startsOnTheTitleScreen();
    void damagedDataFileEndsTheProgram_data();
    void damagedDataFileEndsTheProgram();
    void missingBundlesFallBack();
    void titleClickOpensTheMenuScreen();
    void closingDuringTheTitleClosesAtOnce();
    void sideIconsOpenTheirServicesOrSayTheyAreUnavailable();
    void menuHintsAfterAModalWindow();
    void languageDuringAGame();
    void perspectiveBoardAndPieceSets();
    void rainOnlyOnTheMenuScreen();
    void configurationWrittenAndReadBack();
    void settingsThatCannotBeWrittenAreToldOnce();
    void noEnglishInAnotherLanguage_data();
    void noEnglishInAnotherLanguage();
    void passportContinentSurvivesARestart();
};

void StartupTest::startsOnTheTitleScreen() {
    ProgramFolder folder;
    folder.writeConfiguration([](Configuration& c) {
        c.Language = 1;
        c.Theme = 1;
        c.BoardStyle = 12;
        c.PieceSet = 0;
        c.LevelSetting = 10;
    });
    Program p(folder.path);
    QVERIFY(p.started());
    QVERIFY(p.form->startupDone());
    QCOMPARE(p.messages, QStringList());
    QCOMPARE(p.form->settings().Language, 1);
    QCOMPARE(p.form->settings().Theme, 1);
    QCOMPARE(p.form->settings().BoardStyle, 12);
    QCOMPARE(p.form->settings().PieceSet, 1);  // set 0 is not offered with a perspective board
    QCOMPARE(p.form->game().settings().LevelSetting, 10);
    QCOMPARE(p.form->windowTitle(), QStringLiteral("Корвель"));
    QCOMPARE(p.action("MGamePC1")->text(), QStringLiteral("Одиночная игра с компьютером"));
    QVERIFY(p.form->introShown());
    QVERIFY(p.form->titleScreen()->isVisible());
    QVERIFY(p.form->titleScreen()->running());
    QVERIFY(!p.form->menuScreen()->isVisible());
    QVERIFY(p.form->speechAvailable());
    QCOMPARE(p.form->menuScreen()->theme(), 1);
    // The members file was checked and read.
    QCOMPARE(p.form->localClub().Slots[1].Games, -1);
}

void StartupTest::damagedDataFileEndsTheProgram_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("remove");
    QTest::newRow("members damaged") << QStringLiteral("Korvel.clb") << false;
    QTest::newRow("members missing") << QStringLiteral("Korvel.clb") << true;
    QTest::newRow("history damaged") << QStringLiteral("Korvel.net") << false;
}

void StartupTest::damagedDataFileEndsTheProgram() {
    QFETCH(QString, file);
    QFETCH(bool, remove);
    ProgramFolder folder;
    const QString path = folder.path + QLatin1Char('/') + file;
    if (remove) {
        QVERIFY(QFile::remove(path));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        // One counter of the first line changes without a new check line.
        const qsizetype digit = bytes.indexOf('0');
        QVERIFY(digit >= 0);
        bytes[digit] = '7';
        f.seek(0);
        f.write(bytes);
    }
    Program p(folder.path);
    QVERIFY(p.started());
    QCOMPARE(p.messages, QStringList{QStringLiteral("The file is incorrect or is absent: ") + file});
    QCOMPARE(p.ended, 1);
    QVERIFY(!p.form->isVisible());
    QVERIFY(!p.form->startupDone());
}

void StartupTest::missingBundlesFallBack() {
    ProgramFolder folder(false);
    folder.writeConfiguration([](Configuration& c) {
        c.BoardStyle = 12;
        c.Language = 2;
    });
    Program p(folder.path);
    QVERIFY(p.started());
    // Both are said, boards first; the program goes on with style 0 and without spoken moves.
    QCOMPARE(p.messages, (QStringList{QStringLiteral("Datei nicht gefunden: VyxBoards02.rcc"),
                                      QStringLiteral("Datei nicht gefunden: VyxBSpeech2.rcc")}));
    QVERIFY(p.form->startupDone());
    QCOMPARE(p.form->settings().BoardStyle, 0);
    QVERIFY(!p.form->settings().VoiceOn);
    QVERIFY(!p.form->speechAvailable());
    p.clickTitle();
    p.messages.clear();
    p.options(false, [&p](TFormOpt& w) {
        QVERIFY(!w.voiceBox()->isEnabled());
        QVERIFY(!w.voiceBox()->isChecked());
        // A perspective board cannot be read either: it is said, and the list and the piece sets show
        // the flat board that stays.
        w.pieceSetButton(3)->setChecked(true);
        w.boardList()->setCurrentIndex(12);
        QCOMPARE(p.messages, QStringList{QStringLiteral("Datei nicht gefunden: VyxBoards02.rcc")});
        QCOMPARE(p.form->settings().BoardStyle, 0);
        QCOMPARE(w.boardList()->currentIndex(), 0);
        QCOMPARE(p.form->settings().PieceSet, 3);
        QVERIFY(w.pieceSetButton(3)->isChecked());
        QVERIFY(w.pieceSetButton(0)->isEnabled());
        QVERIFY(w.pieceSetButton(3)->isEnabled());
    });
}

void StartupTest::titleClickOpensTheMenuScreen() {
    ProgramFolder folder;
    Program p(folder.path);
    QVERIFY(p.started());
    // Before the click no menu and no menu-screen command works.
    QVERIFY(!p.form->gameMenu()->menuAction()->isEnabled());
    p.form->OnMenuCommand(MenuCommand::SingleGamePC);
    QVERIFY(!p.form->game().state().InGame);
    p.clickTitle();
    QVERIFY(!p.form->introShown());
    QVERIFY(!p.form->titleScreen()->isVisible());
    QVERIFY(!p.form->titleScreen()->running());
    QVERIFY(p.form->menuScreen()->isVisible());
    QVERIFY(p.form->game().state().OnMenuScreen);
    QVERIFY(p.form->gameMenu()->menuAction()->isEnabled());
    QVERIFY(p.action("MGamePC1")->isEnabled());
    QVERIFY(!p.action("MExitM")->isEnabled());
    // Every button rests; the single-game button starts a game and hides the screen.
    for (const MenuButtonSpec& desc : MenuScreen::ButtonSpecs())
        QCOMPARE(p.form->menuScreen()->button(desc.command)->currentFrame(), desc.restFrame);
    QTest::mouseClick(p.form->menuScreen()->button(MenuCommand::SingleGamePC), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(p.form->game().state().InGame);
    QVERIFY(!p.form->menuScreen()->isVisible());
    QVERIFY(!p.form->menuScreen()->decoration(0)->isAnimating());
    p.action("MExitM")->trigger();
    QVERIFY(p.form->menuScreen()->isVisible());
    QVERIFY(p.form->menuScreen()->decoration(0)->isAnimating());
}

void StartupTest::closingDuringTheTitleClosesAtOnce() {
    ProgramFolder folder;
    Program p(folder.path);
    QVERIFY(p.started());
    QVERIFY(p.form->close());
    QVERIFY(p.asked.isEmpty());
    QVERIFY(!p.form->titleScreen()->running());
}

void StartupTest::sideIconsOpenTheirServicesOrSayTheyAreUnavailable() {
    ProgramFolder folder;
    folder.writeConfiguration([](Configuration& c) { c.Language = 3; });
    Program p(folder.path);
    QVERIFY(p.started());
    p.clickTitle();
    QStringList windows;
    p.form->setClubWindowRunner([&windows](QDialog& window) { windows << window.objectName(); });
    QTest::mouseClick(p.form->menuScreen()->sideIcon(MenuCommand::Chat), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(p.form->menuScreen()->sideIcon(MenuCommand::Download), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(p.form->menuScreen()->sideIcon(MenuCommand::Statistics), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(p.messages, (QStringList{QStringLiteral("Korvel ") + L(kTxtInApkUnavailable, Language::French)}));
    // The club's windows open (the chat unless the club paused it at start-up).
    QCOMPARE(windows, (QStringList{QStringLiteral("TFormChat"), QStringLiteral("TFStat")}));
}

// The hints name the icons-only buttons; they keep appearing after a modal window has been opened and
// closed, also when the window manager then leaves the main window inactive.
void StartupTest::menuHintsAfterAModalWindow() {
    ProgramFolder folder;
    folder.writeConfiguration([](Configuration& c) { c.Language = 2; });
    Program p(folder.path);
    QVERIFY(p.started());
    p.clickTitle();
    QDialog modal(p.form.get());
    QTimer::singleShot(50, &modal, &QDialog::accept);
    modal.exec();
    QApplication::setActiveWindow(nullptr);
    QVERIFY(!p.form->isActiveWindow());
    FramePlayer* button = p.form->menuScreen()->button(MenuCommand::SingleGamePC);
    QTest::mouseMove(button, QPoint(20, 20));
    QTest::mouseMove(button, QPoint(22, 21));
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 3000);
    QCOMPARE(QToolTip::text(), button->toolTip());
    QCOMPARE(QToolTip::text(), L(kTxtSingleGameWithPC, Language::German));
    QToolTip::hideText();
}

void StartupTest::languageDuringAGame() {
    ProgramFolder folder;
    Program p(folder.path);
    QVERIFY(p.started());
    p.clickTitle();
    p.action("MGamePC1")->trigger();
    QVERIFY(p.form->game().state().InGame);
    p.options(true, [&p](TFormOpt& w) {
        // In a game the first move and the theme cannot change.
        QVERIFY(!w.firstMoveList()->isEnabled());
        QVERIFY(!w.themeList()->isEnabled());
        QVERIFY(w.levelList()->isEnabled());
        // ... and look it: their text is grey, not the theme's text colour the level list shows.
        const QColor text(0x00, 0x00, 0x80);
        QVERIFY(DrawsColour(w.levelList(), text));
        QVERIFY(!DrawsColour(w.firstMoveList(), text));
        QVERIFY(!DrawsColour(w.themeList(), text));
        QCOMPARE(w.smallAnimation()->currentFrame(), 3);
        w.languageList()->setCurrentIndex(2);
        // Applied at once: the menus and the six buttons speak German, in the smaller size.
        QCOMPARE(p.form->gameMenu()->title(), QStringLiteral("Spiel"));
        QCOMPARE(p.button(2)->text(), QStringLiteral("Aufgeben"));
        QCOMPARE(p.button(6)->text(), QStringLiteral("Zum Menü"));
        for (int i = 1; i <= 6; ++i) QCOMPARE(p.button(i)->font().pointSize(), 10);
        QCOMPARE(w.windowTitle(), QStringLiteral("Setup"));
        QCOMPARE(w.flagAnimation()->animationName(), QStringLiteral("GFDeu"));
        QVERIFY(w.smallAnimation()->isAnimating());
        w.languageList()->setCurrentIndex(3);
        QCOMPARE(p.form->gameMenu()->title(), QStringLiteral("Partie"));
        for (int i = 1; i <= 6; ++i) QCOMPARE(p.button(i)->font().pointSize(), 12);
        QCOMPARE(w.windowTitle(), QStringLiteral("Setup"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("LabelLang"))->text(), L(kTxtLanguage, Language::French));
        // The level reaches the running single game.
        w.levelList()->setCurrentIndex(3);
        QCOMPARE(w.levelList()->toolTip(), L(kTxtDepth, Language::French) + QStringLiteral("5"));
    });
    QCOMPARE(p.form->game().state().SearchPlies, 11);
    QCOMPARE(p.form->settings().LevelSetting, 11);
    QCOMPARE(p.form->windowTitle(), QStringLiteral("Korvel"));
    QVERIFY(p.form->game().state().InGame);
}

void StartupTest::perspectiveBoardAndPieceSets() {
    ProgramFolder folder;
    Program p(folder.path);
    QVERIFY(p.started());
    p.clickTitle();
    p.options(false, [&p](TFormOpt& w) {
        w.pieceSetButton(3)->setChecked(true);
        QCOMPARE(p.form->settings().PieceSet, 3);
        w.boardList()->setCurrentIndex(12);
        QCOMPARE(p.form->settings().BoardStyle, 12);
        QVERIFY(w.pieceSetButton(1)->isChecked());
        QVERIFY(!w.pieceSetButton(0)->isEnabled());
        QVERIFY(!w.pieceSetButton(3)->isEnabled());
        QVERIFY(w.pieceSetButton(2)->isEnabled());
        QCOMPARE(p.form->settings().PieceSet, 1);
        w.pieceSetButton(2)->setChecked(true);
        w.boardList()->setCurrentIndex(20);  // perspective to perspective keeps set 2
        QCOMPARE(p.form->settings().PieceSet, 2);
        w.boardList()->setCurrentIndex(3);
        QVERIFY(w.pieceSetButton(0)->isEnabled());
        QVERIFY(w.pieceSetButton(3)->isEnabled());
        QCOMPARE(p.form->settings().BoardStyle, 3);
        // The theme recolours the menu screen at once.
        w.themeList()->setCurrentIndex(1);
        QCOMPARE(p.form->menuScreen()->theme(), 1);
    });
}

void StartupTest::rainOnlyOnTheMenuScreen() {
    ProgramFolder folder;
    Program p(folder.path);
    QVERIFY(p.started());
    p.clickTitle();
    p.sound.played.clear();
    p.options(false, [](TFormOpt& w) { w.rainBox()->setChecked(true); });
    QCOMPARE(p.sound.played, QStringList{QStringLiteral("rain on")});
    p.action("MGamePC1")->trigger();
    QCOMPARE(p.sound.played.last(), QStringLiteral("rain off"));
    p.sound.played.clear();
    p.options(true, [](TFormOpt& w) {
        w.rainBox()->setChecked(false);
        w.rainBox()->setChecked(true);
    });
    QVERIFY(!p.sound.played.contains(QStringLiteral("rain on")));
    p.action("MExitM")->trigger();
    QCOMPARE(p.sound.played.last(), QStringLiteral("rain on"));
    p.form->close();
    QCOMPARE(p.sound.played.last(), QStringLiteral("rain off"));
}

void StartupTest::configurationWrittenAndReadBack() {
    ProgramFolder folder;
    {
        Program p(folder.path);
        QVERIFY(p.started());
        p.clickTitle();
        p.options(false, [](TFormOpt& w) {
            w.languageList()->setCurrentIndex(2);
            w.boardList()->setCurrentIndex(12);
            w.pieceSetButton(2)->setChecked(true);
            w.themeList()->setCurrentIndex(1);
            w.levelList()->setCurrentIndex(2);
            w.firstMoveList()->setCurrentIndex(1);
            w.rainBox()->setChecked(true);
            w.soundBox()->setChecked(false);
            w.timeBox()->setChecked(false);
            w.opponentMoveBox()->setChecked(false);
        });
        QVERIFY(p.form->close());
    }
    // The opponent's move shown lives in its own file; the configuration keeps its nineteen lines.
    QCOMPARE(FileLines(folder.path + QStringLiteral("/Korvel.cfg")), 19);
    QVERIFY(!LoadViewSettings(folder.file(kViewSettingsFileName)).ShowOpponentMove);
    const Configuration c = folder.configuration();
    QCOMPARE(c.Language, 2);
    QCOMPARE(c.BoardStyle, 12);
    QCOMPARE(c.PieceSet, 2);
    QCOMPARE(c.Theme, 1);
    QCOMPARE(c.LevelSetting, 10);
    QCOMPARE(c.FirstMoveSetting, 1);
    QVERIFY(c.RainOn);
    QVERIFY(!c.SoundOn);
    QVERIFY(!c.ShowTime);
    QVERIFY(c.VoiceOn);

    Program next(folder.path);
    QVERIFY(next.started());
    QCOMPARE(next.form->settings().Language, 2);
    QCOMPARE(next.form->settings().BoardStyle, 12);
    QCOMPARE(next.form->settings().PieceSet, 2);
    QCOMPARE(next.form->settings().Theme, 1);
    QCOMPARE(next.form->settings().LevelSetting, 10);
    QCOMPARE(next.form->settings().FirstMoveSetting, 1);
    QVERIFY(!next.form->settings().SoundOn);
    QVERIFY(next.form->configuration().RainOn);
    QVERIFY(!next.form->settings().ShowOpponentMove);
    QCOMPARE(next.form->gameMenu()->title(), QStringLiteral("Spiel"));
}

// Settings changed during a run that cannot be written (a program folder the player may not write to) are
// told once, in the player's language, when the program closes; the program closes all the same.
void StartupTest::settingsThatCannotBeWrittenAreToldOnce() {
    ProgramFolder folder;
    Program p(folder.path);
    QVERIFY(p.started());
    p.clickTitle();
    p.options(false, [](TFormOpt& w) { w.languageList()->setCurrentIndex(3); });
    // A folder in the configuration's place cannot be replaced by the written file, whoever runs the test.
    const QString config = folder.path + QStringLiteral("/Korvel.cfg");
    QFile::remove(config);  // written at start-up only after the launch notice, which may still be on its way
    QVERIFY(QDir().mkpath(config + QStringLiteral("/keep")));
    p.messages.clear();
    QVERIFY(p.form->close());
    QCOMPARE(p.messages, QStringList{L(kTxtCantWrite, Language::French) + QStringLiteral("Korvel.cfg|") +
                                     L(kTxtSettingsNotSaved, Language::French)});
    QVERIFY(QFileInfo(config).isDir());
}

void StartupTest::noEnglishInAnotherLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("Russian") << 1;
    QTest::newRow("German") << 2;
    QTest::newRow("French") << 3;
}

void StartupTest::noEnglishInAnotherLanguage() {
    QFETCH(int, language);
    const Language lang = static_cast<Language>(language);
    // The checks themselves see an English text and a text of no table.
    QCOMPARE(EnglishLeak(QStringLiteral("Exit"), lang), QStringLiteral("Exit"));
    QCOMPARE(EnglishLeak(QStringLiteral("Depth: 4.5"), lang), QStringLiteral("Depth: "));
    QVERIFY(EnglishLeak(L(kTxtExit, lang), lang).isEmpty());
    QVERIFY(!KnownText(QStringLiteral("Options"), lang));
    QVERIFY(KnownText(L(kTxtDarkBlueAndRed, lang) + QStringLiteral(" 2"), lang));
    ProgramFolder folder;
    folder.writeConfiguration([language](Configuration& c) { c.Language = language; });
    Program p(folder.path);
    QVERIFY(p.started());
    p.clickTitle();
    CheckLanguage(p.form.get(), lang);
    p.options(false, [lang](TFormOpt& w) { CheckLanguage(&w, lang); });
    p.action("MGamePC1")->trigger();
    CheckLanguage(p.form.get(), lang);
    p.options(true, [lang](TFormOpt& w) { CheckLanguage(&w, lang); });
    TFormAbout about(lang, 0);
    for (int i = 0; i < TFormAbout::kStepsPerLine * 4; ++i) {
        about.FadeStep();
        if (i % TFormAbout::kStepsPerLine == 0) CheckLanguage(&about, lang);
    }
    TFormPapa papa(lang, 1);
    CheckLanguage(&papa, lang);
    TFormLink link(L(kTxtChatUnavailable, lang), QString(), QString(), lang);
    CheckLanguage(&link, lang);
    for (QuestionState state : {QuestionWon, QuestionSurrender, QuestionLeaveMenuScore}) {
        TFormQuest quest(state);
        CheckLanguage(&quest, lang);
    }
}

// A passport country chosen only by its continent ("5-000", the country "Unknown") is written when the
// program closes and read back by the next start.
void StartupTest::passportContinentSurvivesARestart() {
    ProgramFolder folder;
    {
        Program p(folder.path);
        QVERIFY(p.started());
        p.clickTitle();
        bool chosen = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* passport = qobject_cast<TFormServerInfo*>(QApplication::activeModalWidget());
            if (!passport || chosen) return;
            chosen = true;
            passport->picker()->continentBox()->setCurrentIndex(4);
            emit passport->picker()->continentBox()->activated(4);
            passport->accept();
        });
        poll.start(20);
        p.form->OpenPassportWindow();
        QVERIFY(chosen);
        QCOMPARE(p.form->configuration().TopTenCountry, std::string("5-000"));
        QVERIFY(p.form->close());
    }
    QCOMPARE(folder.configuration().TopTenCountry, std::string("5-000"));
    Program next(folder.path);
    QVERIFY(next.started());
    QCOMPARE(next.form->configuration().TopTenCountry, std::string("5-000"));
}

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
