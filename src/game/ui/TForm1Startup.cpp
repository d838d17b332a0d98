// The main window's start-up, its title and menu screens, the options window, the relabelling and the
// configuration written on closing.

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include "club/ClubSession.h"
#include "club/ui/TFAcc1.h"
#include "club/ui/TFormServerInfo.h"
#include "club/ui/TFormServerRead.h"
#include "club/ui/TFormServerWrite.h"
#include "game/LocalTournament.h"
#include "game/ProgramFiles.h"
#include "game/ui/StartupParts.h"
#include "game/ui/TForm1.h"
#include "game/ui/TFormOpt.h"
#include "presentation/AssetNames.h"
#include "presentation/BoardGeometry.h"
#include "presentation/FilePaths.h"
#include "presentation/media/Fonts.h"
#include "presentation/widgets/ArmedButton.h"
#include "presentation/widgets/UiText.h"
#include "presentation/widgets/WindowStyle.h"
#include "presentation/windows/MenuScreen.h"
#include "presentation/windows/TFormAbout.h"
#include "presentation/windows/TFormLink.h"
#include "presentation/windows/TFormPapa.h"
#include "presentation/windows/TitleScreen.h"

namespace korvel {

namespace {

// Calls `fn` once, on the first time the watched window is shown.
class FirstShowWatcher : public QObject {
public:
    FirstShowWatcher(QObject* parent, std::function<void()> fn) : QObject(parent), m_fn(std::move(fn)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && m_fn) {
            auto fn = std::move(m_fn);
            m_fn = nullptr;
            // After the show has been handled, as the first paint would be.
            QTimer::singleShot(0, this, fn);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_fn;
};

}  // namespace

void TForm1::CreateStartupParts() {
    m_startup = std::make_unique<StartupParts>();

    m_startup->menu = new MenuScreen(canvas());
    m_startup->menu->setTheme(m_settings.Theme);
    m_startup->menu->setLanguage(static_cast<Language>(m_settings.Language));
    m_startup->menu->hide();
    connect(m_startup->menu, &MenuScreen::command, this, &TForm1::OnMenuCommand);
    connect(m_startup->menu, &MenuScreen::decorationFrame, this, [this] {
        // No network game stays connected while the menu screen is shown.
        if (state().OnMenuScreen && isActiveWindow()) CloseGameSockets();
    });
    m_startup->title = new TitleScreen(canvas());
    m_startup->title->hide();
    connect(m_startup->title, &TitleScreen::clicked, this, &TForm1::OnTitleClicked);

    connect(m_menus->MOptions, &QAction::triggered, this, [this] { OpenOptions(state().InGame); });
    connect(m_menus->MAbout, &QAction::triggered, this, [this] {
        m_sound->PlaySoundNamed(kSoundAbout, false);
        TFormAbout about(static_cast<Language>(m_settings.Language), m_settings.Theme, this);
        about.exec();
    });
    connect(m_menus->MPapa, &QAction::triggered, this, [this] {
        TFormPapa papa(static_cast<Language>(m_settings.Language), m_settings.Theme, this);
        papa.exec();
    });
    setWindowTitle(LangText(kTxtGameTitle, static_cast<Language>(m_settings.Language)));
}

// ---------------------------------------------------------------------------------------------------
// Start-up

void TForm1::EnableStartup() {
    m_startup->enabled = true;
    m_startup->IntroShown = true;
    ShowMenuScreenParts(false);
    m_match->SetMenuState(0);
    SyncControls();
    m_startup->title->show();
    m_startup->title->raise();
    // A fixed-size window centred on the desktop.
    adjustSize();
    if (QScreen* desktop = screen()) move(desktop->availableGeometry().center() - rect().center());
    m_startup->showWatcher = new FirstShowWatcher(this, [this] { RunStartup(); });
    installEventFilter(m_startup->showWatcher);
}

void TForm1::RunStartup() {
    StartupParts& st = *m_startup;
    if (st.firstPaintDone) return;
    st.firstPaintDone = true;

    // The settings the program's start has read, every value in its range: texts, menus off, the menu
    // background of the theme.
    SetUiLanguage(m_settings.Language);
    RelabelMain();
    m_match->SetMenuState(0);
    SyncControls();
    st.menu->setTheme(m_settings.Theme);

    // The first frame of the title screen.
    st.title->setLanguage(static_cast<Language>(m_settings.Language));
    if (st.IntroShown) st.title->start();

    // Boards and pieces; a missing board bundle is said and style 0 taken instead. The piece sets 0 and 3
    // are not offered beside a perspective board.
    if (IsPerspectiveStyle(m_settings.BoardStyle) && (m_settings.PieceSet == 0 || m_settings.PieceSet == 3))
        m_settings.PieceSet = 1;
    LoadBoard();
    m_screen->LoadPieces();

    // The spoken squares; without them the voice stays off and cannot be chosen.
    if (!st.speechBundle.load(kSpeechBundleName, m_programFolder)) {
        ShowAttention(T(kTxtCantFind) + ResourceBundle::FileNameFor(kSpeechBundleName));
        m_settings.VoiceAvailable = false;
        m_settings.VoiceOn = false;
    }
    m_sound->SetSoundOptions(m_settings.SoundOn, m_settings.VoiceOn, m_settings.RainOn);
    m_screen->setLook(LookOf(m_settings));

    // The members and network history files: a failed check ends the program.
    if (!CheckDataFiles()) return;

    // Not logged in to the club yet; the endpoint directory, the launch notice and the login from
    // the stored account follow one another in the background.
    StartClub();
    st.startupDone = true;
}

ClubSession& TForm1::club() {
    if (!m_club) {
        m_club = new ClubSession(m_files.installation(), this);
        m_club->UseConfiguration(m_settings);
        connect(m_club, &ClubSession::clubStateChanged, this,
                [this](int clubState) { m_startup->menu->ShowClubLamp(clubState); });
    }
    return *m_club;
}

bool TForm1::clubStartupDone() const { return m_startup->clubStartupDone; }

bool TForm1::WriteConfigurationNow() { return m_files.WriteSettings(); }

void TForm1::OpenWorldTopTen() {
    const Language lang = static_cast<Language>(m_settings.Language);
    if (!m_settings.WorldOn) {
        ShowAttention(LangText(kTxtWorldTopTenUnavailable, lang));
        return;
    }
    TFormServerRead::ShowWorldTopTen(club(), m_settings, lang, m_settings.Theme, this);
}

void TForm1::OpenPassportWindow() {
    TFormServerInfo::ShowPassport(m_settings, static_cast<Language>(m_settings.Language), m_settings.Theme, this);
}

void TForm1::OpenWorldSubmission(int seriesScore) {
    TFormServerWrite::ShowWorldSubmission(club(), m_settings, seriesScore, static_cast<Language>(m_settings.Language),
                                          m_settings.Theme, this);
}

void TForm1::OpenAccountWindow(bool ratedChoiceAllowed) {
    TFAcc1 window(club(), m_programFolder.toStdString(), ratedChoiceAllowed, static_cast<Language>(m_settings.Language),
                  this);
    connect(&window, &TFAcc1::attention, this,
            [this](const QStringList& lines) { ShowAttention(lines.value(0), lines.value(1)); });
    window.ReadOnOpening();
    if (m_accountRunner) {
        m_accountRunner(window);
    } else {
        window.exec();
    }
    m_startup->menu->ShowClubLamp(club().ClubState());
}

void TForm1::StartClub() {
    club().FetchEndpointDirectory(m_settings, [this] {
        const auto login = [this] {
            m_club->AutoLogin(m_programFolder.toStdString(), [this](const QString& problem) {
                if (!problem.isEmpty())
                    ShowAttention(LangText(kTxtUserFileUnreadable, static_cast<Language>(m_settings.Language)),
                                  problem);
                m_startup->clubStartupDone = true;
            });
        };
        // The launch notice, unless the files carry the label that switches it off.
        if (!SendsLaunchNotice(m_files.installationLabel(), m_files.installation())) return login();
        m_club->SendLaunchNotice(m_settings.LaunchNoticeSent, [this, login](bool uniqueCounted) {
            if (uniqueCounted) m_settings.LaunchNoticeSent = true;
            WriteConfigurationNow();
            login();
        });
    });
}

bool TForm1::CheckDataFiles() {
    const std::optional<std::string_view> failed = m_files.CheckDataFiles();
    if (!failed) return true;
    ShowAttention(T(kTxtFileIncorrectOrAbsent) +
                  QString::fromUtf8(failed->data(), static_cast<qsizetype>(failed->size())));
    EndProgram();
    return false;
}

// The game server and client sockets belong to the network game; there are none yet.

void TForm1::EndProgram() {
    m_startup->ended = true;
    m_startup->title->stop();
    close();
    if (m_startup->endProgram) {
        m_startup->endProgram();
    } else {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
    }
}

// Stops the screens' animations and the rain and writes the configuration (when it was read).
void TForm1::CloseDown() {
    StartupParts& st = *m_startup;
    st.title->stop();
    if (st.menu->isVisible()) st.menu->ShowScreen(false);
    RainSound(false);
    // The player hears of lost settings once, when they are lost: on closing (a folder he may not write to).
    if (st.enabled && st.firstPaintDone && !WriteConfigurationNow())
        ShowAttention(
            T(kTxtCantWrite) + QString::fromUtf8(kConfigurationFileName.data(), kConfigurationFileName.size()),
            T(kTxtSettingsNotSaved));
}

// ---------------------------------------------------------------------------------------------------
// Title and menu screens

void TForm1::OnTitleClicked() {
    StartupParts& st = *m_startup;
    if (!st.IntroShown || !st.firstPaintDone || st.ended) return;
    st.IntroShown = false;
    st.title->stop();
    st.title->hide();
    ShowMenuScreen(true);
}

void TForm1::ShowMenuScreenParts(bool on) {
    if (!m_startup) return;
    StartupParts& st = *m_startup;
    if (on && st.IntroShown) return;
    if (on) {
        st.menu->setTheme(m_settings.Theme);
        st.menu->ShowScreen(true);
        st.menu->ShowClubLamp(m_club ? m_club->ClubState() : kClubOut);
        st.menu->raise();
        RainSound(true);
    } else {
        st.menu->ShowScreen(false);
        RainSound(false);
    }
}

void TForm1::RainSound(bool on) {
    // The rain plays only on the menu screen and only with its option on.
    if (on && !(m_settings.RainOn && state().OnMenuScreen && !state().InGame)) return;
    m_sound->RainSound(on);
}

void TForm1::OnMenuCommand(MenuCommand command) {
    if (!state().OnMenuScreen || state().InGame) return;
    const Language lang = static_cast<Language>(m_settings.Language);
    switch (command) {
        case MenuCommand::SingleGamePC: MGamePC1Click(); break;
        case MenuCommand::TournamentPC: m_menus->MGamePCT->trigger(); break;
        case MenuCommand::SingleNetGame: m_menus->MGameNet1->trigger(); break;
        case MenuCommand::NetTournament: m_menus->MGameNetT->trigger(); break;
        case MenuCommand::Champions: m_menus->MChamp->trigger(); break;
        case MenuCommand::NetHistory: m_menus->MNetHist->trigger(); break;
        case MenuCommand::Options: OpenOptions(false); break;
        case MenuCommand::About: m_menus->MAbout->trigger(); break;
        case MenuCommand::Exit: close(); break;
        case MenuCommand::WorldTopTen: OpenWorldTopTen(); break;
        case MenuCommand::Chat: OpenChatWindow(); break;
        case MenuCommand::Statistics: OpenStatWindow(); break;
        case MenuCommand::Help: OpenHelpPage(); break;
        case MenuCommand::WorldTournament: OpenTournamentLobby(); break;
        case MenuCommand::Download:
            ShowAttention(LangText(kTxtGameTitle, lang) + QLatin1Char(' ') + LangText(kTxtInApkUnavailable, lang));
            break;
        case MenuCommand::Store: ShowAttention(LangText(kTxtGooglePlayUnavailable, lang)); break;
        case MenuCommand::Account: OpenAccountWindow(false); break;
    }
}

// ---------------------------------------------------------------------------------------------------
// Options and relabelling

void TForm1::OpenOptions(bool inGame) {
    const int style = m_settings.BoardStyle;
    const int set = m_settings.PieceSet;
    TFormOpt* window = nullptr;
    TFormOpt options(
        m_settings, inGame,
        [this, &window](OptionKind kind, int value) {
            ApplyOption(kind, value);
            // Without the board bundle the chosen board falls back to style 0; the list shows what is used.
            if (kind == OptionKind::Board && window && value != m_settings.BoardStyle) window->BoardStyleTaken();
        },
        this);
    window = &options;
    if (m_startup->runOptions)
        m_startup->runOptions(options);
    else
        options.exec();
    // Back in a game: a new board or piece set redraws the whole game screen.
    if (state().InGame && (style != m_settings.BoardStyle || set != m_settings.PieceSet)) RefreshScreen();
}

void TForm1::ApplyOption(OptionKind kind, int value) {
    StartupParts& st = *m_startup;
    switch (kind) {
        case OptionKind::FirstMove: m_settings.FirstMoveSetting = value == 1 ? 1 : 2; break;
        case OptionKind::Level:
            m_settings.LevelSetting = value;
            m_match->LevelChanged();
            break;
        case OptionKind::Theme:
            setTheme(value);
            st.menu->setTheme(m_settings.Theme);
            break;
        case OptionKind::Sound:
        case OptionKind::Voice:
        case OptionKind::Rain:
            if (kind == OptionKind::Sound) m_settings.SoundOn = value != 0;
            if (kind == OptionKind::Voice) m_settings.VoiceOn = value != 0 && m_settings.VoiceAvailable;
            if (kind == OptionKind::Rain) m_settings.RainOn = value != 0;
            m_sound->SetSoundOptions(m_settings.SoundOn, m_settings.VoiceOn, m_settings.RainOn);
            if (kind == OptionKind::Rain) RainSound(value != 0);
            break;
        case OptionKind::ShowTime: m_settings.ShowTime = value != 0; break;
        case OptionKind::Board: setBoardStyle(value); break;
        case OptionKind::PieceSet: setPieceSet(value); break;
        case OptionKind::OpponentMove:
            m_settings.ShowOpponentMove = value != 0;
            // Its own small file, so the configuration keeps its nineteen lines; a failed write loses only
            // this choice.
            (void)m_files.WriteViewSettings();
            break;
        case OptionKind::Language:
            m_settings.Language = value >= 0 && value < kLanguageCount ? value : 0;
            SetUiLanguage(m_settings.Language);
            RelabelMain();
            break;
    }
    m_screen->setLook(LookOf(m_settings));
    if (kind == OptionKind::ShowTime) SyncControls();
}

void TForm1::RelabelMain() {
    const Language lang = static_cast<Language>(m_settings.Language);
    Relabel();
    m_screen->setLook(LookOf(m_settings));
    setWindowTitle(LangText(kTxtGameTitle, lang));
    m_startup->menu->setLanguage(lang);
    m_startup->title->setLanguage(lang);
    const QFont menuFont = GameFont(FontRole::Sans, 10, lang);
    menuBar()->setFont(menuFont);
    for (QMenu* menu : {m_menus->MGame, m_menus->MClub, m_menus->MHelp}) menu->setFont(menuFont);
    canvas()->update();
}

// ---------------------------------------------------------------------------------------------------
// Accessors and seams

bool TForm1::startupDone() const { return m_startup->startupDone; }
bool TForm1::introShown() const { return m_startup->IntroShown; }
bool TForm1::speechAvailable() const { return m_settings.VoiceAvailable; }
TitleScreen* TForm1::titleScreen() const { return m_startup->title; }
MenuScreen* TForm1::menuScreen() const { return m_startup->menu; }
const Configuration& TForm1::configuration() const { return m_settings; }
LocalClub& TForm1::localClub() { return tournament().club(); }
NetHistory& TForm1::netHistory() { return m_files.netHistory(); }

void TForm1::ShowAttention(const QString& line1, const QString& line2, const QString& link) {
    if (m_attention) {
        QStringList lines{line1};
        if (!line2.isEmpty() || !link.isEmpty()) lines << line2;
        if (!link.isEmpty()) lines << link;
        m_attention(lines);
        return;
    }
    TFormLink::ShowAttention(this, static_cast<Language>(m_settings.Language), line1, line2, link, m_settings.Theme);
}

void TForm1::setOptionsRunner(std::function<void(TFormOpt&)> runner) { m_startup->runOptions = std::move(runner); }

void TForm1::setEndProgramHandler(std::function<void()> handler) { m_startup->endProgram = std::move(handler); }

}  // namespace korvel
