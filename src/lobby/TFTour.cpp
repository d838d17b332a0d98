/*
 * The lobby dialog of the online tournament. `Open` resets the game state `m_s`, shows the own
 * addresses, opens the window without blocking and reads the participant file. `AccountChecked`
 * then fills the record grid and the list of tables. A `TourTable` handles opening one's own table
 * and joining another, and its signals drive this window: state changes feed the busy count,
 * `opened` and `joining` lock browsing, and `started` accepts the dialog. The busy count tracks
 * outstanding club requests and holds the wait cursor. `done` cancels the table unless a game is
 * starting, so a caller can still take the link after acceptance.
 */
#include "lobby/TFTour.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>

#include "club/ClubSession.h"
#include "club/RequestValues.h"
#include "lobby/LobbyStyle.h"
#include "lobby/TFAcCreate.h"
#include "lobby/TFormTourTop10.h"
#include "lobby/TourAccount.h"
#include "lobby/TourTable.h"
#include "net/OwnAddresses.h"
#include "net/PeerLink.h"
#include "presentation/AssetNames.h"
#include "presentation/widgets/ThemePaint.h"
#include "presentation/widgets/WindowStyle.h"
#include "presentation/windows/TFormLink.h"

namespace korvel {

namespace {

constexpr int kGridRows = 6;
const QString kLoopback = QStringLiteral("127.0.0.1");

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The game state keeps the network role as its number.
int RoleNumber(NetRoleCode role) { return static_cast<int>(role); }

}  // namespace

// The own tournament record: six rows of a label and a value, each row shaded from its colour to white.
class OwnRecordGrid : public QWidget {
public:
    // `text` is written directly by the dialog, which calls `update` afterwards; row i holds a
    // label in column 0 and its value in column 1.
    OwnRecordGrid(Language language, QWidget* parent) : QWidget(parent), m_language(language) {}
    QString text[kGridRows][2];

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(LobbyFont(17, m_language));
        // At the grid's size of 285×204, the rows are 34 px high and the label column ends at x
        // 162.
        const int rowHeight = height() / kGridRows;
        const int split = width() * 57 / 100;
        for (int row = 0; row < kGridRows; ++row) {
            for (int column = 0; column < 2; ++column) {
                const QRect cell(column == 0 ? 0 : split, row * rowHeight, column == 0 ? split : width() - split,
                                 rowHeight);
                // The gradient runs from the cell's top to its bottom. Even rows start from one
                // colour and odd rows from the other, and both fade to white.
                QLinearGradient shade(cell.topLeft(), cell.bottomLeft());
                shade.setColorAt(0, row % 2 == 0 ? QColor(255, 204, 204) : QColor(204, 255, 204));
                shade.setColorAt(1, Qt::white);
                p.fillRect(cell, shade);
                p.setPen(Qt::gray);
                // The rectangle is shrunk by one pixel so its right and bottom edges stay inside
                // the cell.
                p.drawRect(cell.adjusted(0, 0, -1, -1));
                p.setPen(QColor(0, 0, 128));
                const QRect textArea = cell.adjusted(5, 0, -5, 0);
                // A 5 px inset on each side; labels are aligned left and values right.
                p.drawText(textArea, Qt::AlignVCenter | (column == 0 ? Qt::AlignLeft : Qt::AlignRight),
                           text[row][column]);
            }
        }
    }

private:
    Language m_language;
};

TFTour::TFTour(ClubSession& club, TourLobbySetup setup, Language language, int theme, QWidget* parent)
    : QDialog(parent), m_club(club), m_setup(std::move(setup)), m_language(language), m_theme(theme) {
    // When no address list is supplied, the machine's own addresses are used.
    if (!m_setup.ownAddresses) m_setup.ownAddresses = [] { return ListOwnAddresses(); };
    m_table = std::make_unique<TourTable>(m_club);
    connect(m_table.get(), &TourTable::stateChanged, this, &TFTour::TableStateChanged);
    connect(m_table.get(), &TourTable::opened, this, &TFTour::TableOpened);
    connect(m_table.get(), &TourTable::joining, this, &TFTour::TableJoining);
    connect(m_table.get(), &TourTable::failed, this, &TFTour::TableFailed);
    connect(m_table.get(), &TourTable::started, this, &TFTour::TableStarted);
    BuildControls();
}

// Ends every outstanding busy level, so the wait cursor pushed for them is popped.
TFTour::~TFTour() {
    while (m_busy > 0) EndBusy();
    // A table still waiting closes and leaves the club's list; the window hears nothing of it any more.
    m_table->disconnect(this);
    m_table.reset();
}

void TFTour::BuildControls() {
    setObjectName(QStringLiteral("TFTour"));
    setWindowTitle(LangText(kTxtStatistics, m_language));
    setFixedSize(kClientWidth, kClientHeight);
    setFont(LobbyFont(12, m_language));
    const TThemeColors& colours = ThemeColors(m_theme);
    const QColor first = ToQColor(colours.LabelColor);

    // The title strip: the theme's gradient and the title with its shadow.
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(0, 0, 800, 50);
    {
        // The strip is painted once into a pixmap: the theme gradient, then the title twice. The
        // first copy is a shadow one pixel right and down, in the colour with each channel halved;
        // the second is the title itself.
        QPixmap strip(Image2->size());
        QPainter p(&strip);
        GradientFill(p, strip.rect(), ToQColor(colours.ScreenGradientTop), ToQColor(colours.ScreenGradientBottom));
        const QString title = LangText(kTxtWorldOnlineTournament, m_language);
        // A longer language gets a smaller face rather than a cut heading.
        p.setFont(FittingLobbyFont(title, 40, strip.width() - 16, m_language, true));
        p.setPen(QColor(first.red() / 2, first.green() / 2, first.blue() / 2));
        p.drawText(QRect(1, 2, 800, 48), Qt::AlignHCenter | Qt::AlignTop, title);
        p.setPen(first);
        p.drawText(QRect(0, 1, 800, 48), Qt::AlignHCenter | Qt::AlignTop, title);
        // The painter is ended before the pixmap is handed to the label.
        p.end();
        Image2->setPixmap(strip);
    }
    Image3 = new QLabel(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setPixmap(QPixmap(PicturePath(QStringLiteral("Help48"))));
    Image3->setGeometry(826, 1, 48, 48);
    Image3->setToolTip(LangText(kTxtHelp, m_language));
    Image3->setCursor(Qt::PointingHandCursor);
    // A press on the help picture reaches `eventFilter`, which opens the help.
    Image3->installEventFilter(this);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setStyleSheet(QStringLiteral("background: %1;").arg(first.name()));
    Panel1->setGeometry(0, 51, kClientWidth, 2);

    const QFont big = LobbyFont(28, m_language, true);
    const QFont middle = LobbyFont(20, m_language, true);
    const QFont buttons = LobbyFont(24, m_language, true);
    auto makeLabel = [&](const char* name, const QString& text, const QFont& font, const QRect& where) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        StyleLabel(label, m_theme, font);
        label->setGeometry(where);
        return label;
    };
    auto makeButton = [&](const char* name, const QFont& font, const QRect& where) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(name));
        StyleButton(button, m_theme, font);
        button->setGeometry(where);
        button->setFocusPolicy(Qt::TabFocus);
        return button;
    };

    LabelTa = makeLabel("LabelTa", LangText(kTxtSitAtTable, m_language), big, QRect(10, 58, 300, 36));
    for (int i = 0; i < kTables; ++i) {
        // Object names get two digits, so i = 0 gives "ButtonT01". The buttons stack 32 px apart
        // from y 98 and stay disabled until a table list arrives.
        QPushButton* b = makeButton(qPrintable(QStringLiteral("ButtonT%1").arg(i + 1, 2, 10, QLatin1Char('0'))),
                                    buttons, QRect(10, 98 + 32 * i, 300, 30));
        b->setEnabled(false);
        connect(b, &QPushButton::clicked, this, [this, i] { SitAtTable(i + 1); });
        m_tableButtons[i] = b;
    }

    LabelWe = makeLabel(
        "LabelWe",
        LangText(kTxtTimeForReflection, m_language) + QStringLiteral("\n10 ") + LangText(kTxtMinutes, m_language), big,
        QRect(325, 58, 275, 76));
    // The announcement keeps to its column: a long translation takes a smaller size.
    for (QFont f = big; f.pixelSize() > 14; f.setPixelSize(f.pixelSize() - 1)) {
        LabelWe->setFont(f);
        if (QFontMetrics(f).horizontalAdvance(LangText(kTxtTimeForReflection, m_language)) <= LabelWe->width()) break;
    }
    LabelPort =
        makeLabel("LabelPort", LangText(kTxtPort, m_language) + QLatin1Char(':'), middle, QRect(325, 142, 90, 30));
    EditPort = new QLineEdit(this);
    EditPort->setObjectName(QStringLiteral("EditPort"));
    StyleEdit(EditPort, m_theme, LobbyFont(16, m_language));
    EditPort->setMaxLength(10);
    EditPort->setGeometry(420, 142, 170, 30);
    // Any non-digit, or more than 10 characters, puts back the stored port, so "80a" returns to
    // the previous value. Otherwise the shared port string is updated at once. An empty text
    // passes the pattern and is stored empty.
    connect(EditPort, &QLineEdit::textEdited, this, [this](const QString& text) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
        if (!digits.match(text).hasMatch() || text.size() > 10)
            EditPort->setText(Q(*m_setup.serverPort));
        else
            *m_setup.serverPort = text.toStdString();
    });
    LabelIP = makeLabel("LabelIP", LangText(kTxtMyIpAddresses, m_language) + QLatin1Char(':'), middle,
                        QRect(325, 180, 270, 30));
    for (int i = 0; i < 6; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("EditIP%1").arg(i + 1));
        box->setFont(LobbyFont(16, m_language));
        box->setReadOnly(true);
        // Two columns of three: i / 3 gives the column and i % 3 the row, so the fifth box (i = 4)
        // sits at x 460, y 248.
        box->setGeometry(325 + (i / 3) * 135, 214 + (i % 3) * 34, 130, 30);
        // A press on an address box selects it through `eventFilter`.
        box->installEventFilter(this);
        m_addressBoxes[i] = box;
    }
    // Stays hidden until a table waits or the list of tables is lost.
    LabelInf = makeLabel("LabelInf", QString(), middle, QRect(325, 320, 565, 60));
    LabelInf->setWordWrap(true);
    LabelInf->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(first.name()));
    LabelInf->hide();

    LabelPl = makeLabel("LabelPl", LangText(kTxtYou, m_language) + QLatin1Char(':'), big, QRect(605, 58, 285, 36));
    SG = new OwnRecordGrid(m_language, this);
    SG->setObjectName(QStringLiteral("SG"));
    SG->setGeometry(605, 98, 285, 6 * 34);

    ButtonNew = makeButton("ButtonNew", buttons, QRect(325, 400, 265, 48));
    ButtonUp = makeButton("ButtonUp", buttons, QRect(605, 400, 285, 48));
    ButtonAc = makeButton("ButtonAc", buttons, QRect(10, 459, 300, 48));
    ButtonTop = makeButton("ButtonTop", buttons, QRect(325, 459, 265, 48));
    ButtonOk = makeButton("ButtonOk", buttons, QRect(605, 459, 285, 48));
    ButtonNew->setText(LangText(kTxtCreateTable, m_language));
    ButtonUp->setText(LangText(kTxtRefresh, m_language));
    ButtonOk->setText(LangText(kTxtClose, m_language));
    ButtonAc->setText(LangText(kTxtCreateAnAccount, m_language));
    ButtonTop->setText(LangText(kTxtTop10, m_language));
    // Table creation waits until `AccountChecked` knows whether the participant is logged in.
    ButtonNew->setEnabled(false);
    connect(ButtonNew, &QPushButton::clicked, this, &TFTour::ToggleOwnTable);
    connect(ButtonUp, &QPushButton::clicked, this, &TFTour::RefreshClick);
    // Close goes through `reject`, so it is refused while a connection waits.
    connect(ButtonOk, &QPushButton::clicked, this, &TFTour::reject);
    connect(ButtonAc, &QPushButton::clicked, this, &TFTour::AccountClick);
    connect(ButtonTop, &QPushButton::clicked, this, &TFTour::TopClick);
}

void TFTour::Open() {
    // Address box 1 is selected by default.
    m_selectedAddress = 1;
    m_s.NetRole = RoleNumber(NetRoleCode::None);
    m_s.NetGame = false;
    m_s.StartConfirmed = false;
    m_s.GameSlot = kOnlineTournamentSlot;
    EditPort->setText(Q(*m_setup.serverPort));
    LabelInf->hide();
    ShowOwnAddresses();
    open();
    // `open` does not block, so this busy level, with its wait cursor, covers reading the
    // participant file after the window is shown.
    BeginBusy();
    ReadParticipantFile(m_club, m_setup.programFolder, this, [this](int code, const TVyxTour& record) {
        EndBusy();
        AccountChecked(code, record);
    });
}

void TFTour::AccountChecked(int code, const TVyxTour& record) {
    TourSeat& tour = m_club.Tour();
    // The record and the login flag live in the club's `TourSeat`, which the account window later
    // edits by reference.
    tour.OwnTourRecord = record;
    tour.TourLoggedIn = code == kTourConfirmed;
    ButtonAc->setText(LangText(tour.TourLoggedIn ? kTxtMyAccount : kTxtCreateAnAccount, m_language));
    // From here on `reject` refuses to close while a request runs; before this point the window
    // may be closed during the first read.
    m_opened = true;
    if (code == kTourNoAnswer) {
        Say(LangText(kTxtServerDoesNotRespond, m_language));
        // This calls the base `reject` directly, past this class's busy guard; `done` still runs
        // and cancels the table.
        QDialog::reject();
        return;
    }
    ButtonNew->setEnabled(tour.TourLoggedIn);
    ShowOwnTourRecord();
    RefreshTables(tour.TourLoggedIn);
}

void TFTour::ShowOwnTourRecord() {
    static const TLangText* const kLabels[kGridRows] = {&kTxtNick,          &kTxtRating,       &kTxtPlace,
                                                        &kTxtNumberOfGames, &kTxtRegistration, &kTxtLastGame};
    for (int row = 0; row < kGridRows; ++row) {
        // All value cells are cleared first, so a participant who is not logged in sees the labels
        // only.
        SG->text[row][0] = LangText(*kLabels[row], m_language) + QLatin1Char(':');
        SG->text[row][1].clear();
    }
    SG->update();
    const TourSeat& tour = m_club.Tour();
    if (!tour.TourLoggedIn) return;
    const TVyxTour& r = tour.OwnTourRecord;
    SG->text[0][1] = Q(r.Nick);
    SG->text[1][1] = RatingText(r.Rating);
    SG->text[3][1] = QString::number(r.Sessions);
    SG->text[4][1] = Q(r.Date1);
    SG->text[5][1] = Q(r.Date2);
    BeginBusy();
    // The place arrives in its own request and fills the third row when answered; a failed answer
    // shows its error text in that cell.
    m_club.ReadTourPlace(r.Nick, r.Key, this, [this](const ClubResult<std::uint64_t>& place) {
        EndBusy();
        SG->text[2][1] = place ? QString::number(place.value()) : place.Text(m_language);
        SG->update();
    });
}

void TFTour::RefreshTables(bool joiningAllowed) {
    BeginBusy();
    m_club.ReadTourTables(this, [this, joiningAllowed](const ClubResult<TourTablesRead>& answer) {
        EndBusy();
        // On a failed read, the first button shows the no-connection text and the other buttons
        // keep their earlier text and state. Tables from an answer that was not ok are kept all
        // the same.
        if (!answer || !answer->ok()) {
            if (answer) m_tables = answer->tables;
            m_tableButtons[0]->setText(LangText(kTxtNoConnect, m_language));
            return;
        }
        m_tables = answer->tables;
        const std::string& ownNick = m_club.Tour().OwnTourRecord.Nick;
        for (int i = 0; i < kTables; ++i) {
            const TVyxTable& t = m_tables[i];
            QPushButton* b = m_tableButtons[i];
            // A nick of "#" marks an empty seat, which gets a blank, disabled button.
            if (t.Nick == "#") {
                b->setText(QString());
                b->setEnabled(false);
                continue;
            }
            // The button reads "nick : rating".
            b->setText(Q(t.Nick) + QStringLiteral(" : ") + RatingText(t.Rating));
            // Nobody sits down at his own table (a second copy with the same account).
            b->setEnabled(joiningAllowed && t.Nick != ownNick);
        }
    });
}

void TFTour::ShowOwnAddresses() {
    // The machine's addresses first, then the public one, then loopback.
    const QStringList own = m_setup.ownAddresses().mid(0, 6);
    for (QLineEdit* box : m_addressBoxes) {
        box->clear();
        box->setToolTip(QString());
    }
    int n = 0;
    // Empty entries are skipped. With two addresses, boxes 1–2 hold them, box 3 the public
    // address, box 4 loopback, and boxes 5–6 stay empty. With six, neither the public address nor
    // loopback is shown.
    for (const QString& address : own)
        if (!address.isEmpty()) m_addressBoxes[n++]->setText(address);
    if (n < 6) {
        QLineEdit* publicBox = m_addressBoxes[n];
        publicBox->setToolTip(m_setup.clubSite);
        // The previous fetch is deleted, so its answer can no longer reach a box.
        delete m_fetch;
        m_fetch = new PublicAddressFetch(this);
        // The endpoint's answer ends with a line break; only the address itself reaches the box.
        connect(m_fetch, &PublicAddressFetch::finished, publicBox, [this, publicBox](const QString& address) {
            publicBox->setText(address.trimmed());
            MarkAddressBoxes();
        });
        // Without a valid endpoint the public box stays empty but still takes its place, so
        // loopback goes into the box after it.
        if (m_setup.publicAddressEndpoint.isValid()) m_fetch->Start(m_setup.publicAddressEndpoint);
        ++n;
    }
    if (n < 6) {
        m_addressBoxes[n]->setText(kLoopback);
        m_addressBoxes[n]->setToolTip(LangText(kTxtLoopAddress, m_language));
    }
    MarkAddressBoxes();
}

void TFTour::SelectAddress(int box) {
    // Boxes are numbered 1..6; an empty box cannot be chosen. While a connection waits, the
    // address a table was opened with stays selected.
    if (box < 1 || box > 6 || m_addressBoxes[box - 1]->text().isEmpty() || ConnectPending()) return;
    m_selectedAddress = box;
    MarkAddressBoxes();
}

void TFTour::MarkAddressBoxes() {
    const QString edit = ToQColor(ThemeColors(m_theme).EditColor).name();
    // The selected box is white and the others take the theme's edit colour.
    for (int i = 0; i < 6; ++i)
        m_addressBoxes[i]->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: black; }")
                                             .arg(i + 1 == m_selectedAddress ? QStringLiteral("white") : edit));
}

bool TFTour::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 6; ++i)
            if (watched == m_addressBoxes[i]) SelectAddress(i + 1);
        if (watched == Image3) HelpClick();
    }
    // The press is passed on to the base filter, so selecting an address does not stop the box
    // from getting it.
    return QDialog::eventFilter(watched, event);
}

void TFTour::EnableBrowsing(bool on) {
    const bool loggedIn = m_club.Tour().TourLoggedIn;
    for (QPushButton* b : {ButtonUp, ButtonOk, ButtonAc, ButtonTop}) b->setEnabled(on);
    EditPort->setEnabled(on);
    // Switching on restores table creation to the login state. Switching off leaves Create as it
    // is, so it can serve as Cancel while one's own table waits.
    ButtonNew->setEnabled(on ? loggedIn : ButtonNew->isEnabled());
    if (!on)
        for (QPushButton* b : m_tableButtons) b->setEnabled(false);
}

void TFTour::ToggleOwnTable() {
    if (busy()) return;
    // While one's own table waits, the same button cancels it, unlocks browsing and clears the
    // network role.
    if (m_table->state() == TourTableState::Waiting) {
        m_table->Cancel();
        EnableBrowsing(true);
        ButtonNew->setText(LangText(kTxtCreateTable, m_language));
        LabelInf->hide();
        m_s.NetRole = RoleNumber(NetRoleCode::None);
        m_s.NetGame = false;
        RefreshTables(true);
        return;
    }
    OpenTable();
}

void TFTour::OpenTable() {
    if (!m_club.Tour().TourLoggedIn) return;
    bool numeric = false;
    const int port = EditPort->text().toInt(&numeric);
    // The table listens at the address in the selected box and the port in the edit; a port
    // outside 1..65535 or text that is not a number is refused before `Open`.
    const std::string ip = m_addressBoxes[m_selectedAddress - 1]->text().trimmed().toStdString();
    // Port 0 would listen on a port nobody was told.
    if (!numeric || port < 1 || port > 65535 || !m_table->Open(static_cast<quint16>(port), ip))
        Say(LangText(kTxtCouldNotCreateTable, m_language));
}

void TFTour::SitAtTable(int table) {
    if (busy() || table < 1 || table > kTables || ConnectPending()) return;
    m_table->SitAt(table);
}

void TFTour::TableStateChanged(TourTableState state) {
    const bool waitsForClub = state == TourTableState::Opening || state == TourTableState::Finding;
    // `m_tableBusy` holds a single busy level across the whole span. Opening then Finding adds no
    // second level, and any later state ends it once.
    if (waitsForClub == m_tableBusy) return;
    m_tableBusy = waitsForClub;
    if (waitsForClub)
        BeginBusy();
    else
        EndBusy();
}

void TFTour::TableOpened() {
    EnableBrowsing(false);
    ButtonNew->setText(LangText(kTxtCancel, m_language));
    m_s.NetGame = true;
    m_s.NetRole = RoleNumber(NetRoleCode::Server);
    m_s.OpponentName = LangText(kTxtUnknownPlayer, m_language).toStdString();
    m_s.OwnName = m_table->ownName();
    *m_setup.playerName = m_table->ownName();
    LabelInf->setText(LangText(kTxtWaitingForContender, m_language));
    LabelInf->show();
    // The list is reloaded with joining off, so one's own table shows but nothing can be joined.
    RefreshTables(false);
}

void TFTour::TableJoining() {
    m_s.NetGame = true;
    m_s.NetRole = RoleNumber(NetRoleCode::Client);
    m_s.OpponentName = LangText(kTxtUnknownPlayer, m_language).toStdString();
    m_s.OwnName = m_table->ownName();
    LabelInf->setText(LangText(kTxtWaitingForContender, m_language));
    LabelInf->show();
    EnableBrowsing(false);
    // A joining player has no table to cancel, so Create is disabled as well.
    ButtonNew->setEnabled(false);
    *m_setup.playerName = m_table->ownName();
    RefreshTables(false);
}

void TFTour::TableFailed(TourTableFailure failure) {
    switch (failure) {
        case TourTableFailure::CannotListen:
        case TourTableFailure::NotRegistered: Say(LangText(kTxtCouldNotCreateTable, m_language)); return;
        case TourTableFailure::ListLost:
            // The own table keeps waiting; only the notice changes.
            LabelInf->setText(LangText(kTxtLostConnectionWithServer, m_language));
            LabelInf->show();
            return;
        case TourTableFailure::TableGone: Say(LangText(kTxtTableGoneOrConnectionLost, m_language)); return;
        // Browsing is unlocked and the network role cleared before the list is reloaded and the
        // message shown.
        case TourTableFailure::NoGame:
            EnableBrowsing(true);
            m_s.NetRole = RoleNumber(NetRoleCode::None);
            m_s.NetGame = false;
            LabelInf->hide();
            RefreshTables(true);
            Say(LangText(kTxtNoAccessibleGames, m_language));
            return;
    }
}

void TFTour::TableStarted(const QString& opponent) {
    m_s.NetGame = true;
    m_s.NetRole = RoleNumber(m_table->role());
    m_s.OwnName = m_table->ownName();
    m_s.OpponentName = opponent.toStdString();
    m_s.StartConfirmed = true;
    // Set before `accept`, so `done` leaves the table and its link in place for `TakeLink`.
    m_gameStarts = true;
    accept();
}

bool TFTour::ConnectPending() const { return m_table->ConnectPending(); }

quint16 TFTour::listeningPort() const { return m_table->listeningPort(); }

double TFTour::opponentRating() const { return m_table->opponentRating(); }

const TVyxTable& TFTour::ownTable() const { return m_table->ownTable(); }

std::unique_ptr<PeerLink> TFTour::TakeLink() { return m_table->TakeLink(); }

void TFTour::closeEvent(QCloseEvent* event) {
    // The close box is refused while a connection waits or any request runs, whether or not the
    // first read has finished.
    if (ConnectPending() || busy()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFTour::reject() {
    // Neither the close box, nor Escape, nor "Close" closes the lobby while a connection waits.
    if (ConnectPending() || (busy() && m_opened)) return;
    QDialog::reject();
}

void TFTour::done(int result) {
    // Every way of closing goes through `done`; without a starting game, the table is cancelled
    // and the network state cleared.
    if (!m_gameStarts) {
        m_table->Cancel();
        m_s.NetRole = RoleNumber(NetRoleCode::None);
        m_s.NetGame = false;
    }
    QDialog::done(result);
}

void TFTour::RefreshClick() {
    if (busy()) return;
    ShowOwnTourRecord();
    RefreshTables(true);
    // The addresses are read again, which also starts a new public-address fetch.
    ShowOwnAddresses();
}

void TFTour::AccountClick() {
    if (busy()) return;
    TourSeat& tour = m_club.Tour();
    const bool before = tour.TourLoggedIn;
    // The account window edits the club's record and login flag by reference. `m_accountRunner`
    // can show it in place of the modal `exec`.
    TFAcCreate window(m_club, m_setup.programFolder, tour.OwnTourRecord, tour.TourLoggedIn, m_language, m_theme, this);
    if (m_attention) window.setAttention(m_attention);
    if (m_accountRunner)
        m_accountRunner(window);
    else
        window.exec();
    ButtonAc->setText(LangText(tour.TourLoggedIn ? kTxtMyAccount : kTxtCreateAnAccount, m_language));
    // Only a fresh login unlocks table creation and reloads the record and the list.
    if (!before && tour.TourLoggedIn) {
        ButtonNew->setEnabled(true);
        ShowOwnTourRecord();
        RefreshTables(true);
    }
}

void TFTour::TopClick() {
    if (busy()) return;
    TFormTourTop10 window(m_club, m_language, m_theme, this);
    if (m_topTenRunner)
        m_topTenRunner(window);
    else
        window.exec();
}

void TFTour::HelpClick() {
    // Without a valid help address a click does nothing; `m_helpOpener` can replace the system
    // browser.
    if (!m_setup.routerHelp.isValid()) return;
    if (m_helpOpener)
        m_helpOpener(m_setup.routerHelp);
    else
        QDesktopServices::openUrl(m_setup.routerHelp);
}

void TFTour::Say(const QString& text) {
    if (m_attention)
        m_attention(text);
    else
        TFormLink::ShowAttention(this, m_language, text);
}

void TFTour::BeginBusy() {
    // The cursor is pushed only on the first level: 0 → 1 pushes it, and 1 → 2 does nothing.
    if (m_busy++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TFTour::EndBusy() {
    // An extra `EndBusy` at zero is ignored, and the cursor is popped when the last level ends.
    if (m_busy > 0 && --m_busy == 0) QApplication::restoreOverrideCursor();
}

QString TFTour::gridText(int row, int column) const { return SG->text[row][column]; }

void TFTour::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintLobbyBackground(p, this, m_theme);
}

}  // namespace korvel
