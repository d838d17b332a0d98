/*
 * Runs the welcome dialog in one of two modes, chosen by the constructor: entry of a local
 * tournament member (name, password, repeated password, checked by LocalTournament::ConfirmMember)
 * or setup of a network game (name, server address, port, server or client role, and a list of the
 * machine's own addresses). Both modes share BuildControls and reach Confirm from Ok or from
 * Return in any box. The local mode accepts at once when the tournament accepts the member. The
 * network mode builds a PeerLink, hosts or joins, and accepts only when HandshakeDone arrives; the
 * caller then takes the finished link with TakeLink. Cancel aborts a waiting attempt rather than
 * closing, and done stops the animation, any pending attempt and the timer whichever way the
 * dialog ends.
 */
#include "game/ui/TFormPw.h"
#include "presentation/widgets/ThemePaint.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "game/LocalTournament.h"
#include "game/ui/BoardPictures.h"
#include "net/OwnAddresses.h"
#include "net/PeerLink.h"
#include "presentation/FramePlayer.h"
#include "presentation/ThemeColors.h"
#include "presentation/widgets/ArmedButton.h"
#include "presentation/widgets/UiText.h"
#include "texts/GuideTexts.h"

namespace korvel {

namespace {

// The window's casual face in the character set of the interface language, so a Russian text is drawn in
// one face and not letter by letter from two.
QFont ComicFont(int pixelHeight) {
    // setPixelSize replaces the size 12 given to UiFont, so only the face it picks is kept.
    QFont f = UiFont(12);
    f.setPixelSize(pixelHeight);
    return f;
}

// Password boxes show "#" for each character typed.
class HashPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override {
        // The hint is returned as an int character code; every other hint falls through to the
        // wrapped style.
        if (hint == SH_LineEdit_PasswordCharacter) return '#';
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }
};

// Strips trailing whitespace only, keeping leading spaces; an all-space name becomes empty, which
// makes the constructors fall back to the player's name.
QString TrimmedRight(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace()) --n;
    return text.left(n);
}

}  // namespace

bool IsAddressText(const QString& text) {
    static const QRegularExpression address(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3}){3}$"));
    return address.match(text).hasMatch();
}

// Local-member mode. m_playerName refers to the caller's string and is written only when Confirm
// succeeds.
TFormPw::TFormPw(GameSetup setup, LocalTournament& tournament, std::string& playerName, int theme, QWidget* parent)
    : QDialog(parent), m_s(std::move(setup)), m_tournament(&tournament), m_playerName(playerName), m_theme(theme) {
    BuildControls();

    // The local-member role.
    Label1->setText(Tx(kTxtEnterYourName));
    Label2->setText(Tx(kTxtEnterYourPassword));
    Label3->setText(Tx(kTxtAndStillTimeForCheck));
    Edit1->setMaxLength(20);
    // QWidget::setStyle takes no ownership, so the proxy style is parented to the dialog and lives
    // as long as both password boxes that share it.
    auto* passwordStyle = new HashPasswordStyle;
    passwordStyle->setParent(this);
    for (QLineEdit* edit : {Edit2, Edit3}) {
        edit->setMaxLength(5);
        edit->setStyle(passwordStyle);
        edit->setEchoMode(QLineEdit::Password);

        edit->clear();
    }
    // The local layout is shorter than the network one: the message line sits under the two
    // buttons, which are centred on the client width.
    Label4->setGeometry(10, 155, kClientWidth - 20, 20);
    CButton1->setGeometry(kClientWidth / 2 - 130, 115, 120, 34);
    CButton2->setGeometry(kClientWidth / 2 + 10, 115, 120, 34);
    setFixedSize(kClientWidth, kLocalClientHeight);

    // Only slots 1 to kClubAccountSlot are read from the tournament; any other slot leaves the
    // name empty, so the box falls back to the player's name.
    const int slot = m_s.GameSlot;
    const QString slotName = slot >= 1 && slot <= kClubAccountSlot
                                 ? TrimmedRight(QString::fromStdString(tournament.slot(slot).Name))
                                 : QString();
    Edit1->setText(!slotName.isEmpty() ? slotName : QString::fromStdString(playerName));
    // Only a new member may type a name and repeat the password. A known member's name is fixed,
    // and only the password box is open.
    const bool newMember = slot == kNewMemberSlot;
    Edit1->setEnabled(newMember);
    Edit2->setEnabled(true);
    Edit3->setEnabled(newMember);
    Label3->setEnabled(newMember);
    // The boxes hold a name of up to 20 letters and passwords of 5: a long label (the French "Encore une
    // fois pour vérifier...") may take some of their width before it takes a smaller size.
    constexpr int kLastBoxLeft = 290;
    int widest = 0;
    for (const QLabel* label : {Label1, Label2, Label3})
        widest = std::max(widest, QFontMetrics(label->font()).horizontalAdvance(label->text()));
    // Example: with Label1 at x 10 and the widest text 300 px, 325 is clamped to 290; with the
    // widest 180 px, 205 is raised to Edit1's left of 250. The boxes keep their right edge (250 +
    // 150 = 400), so their width becomes 400 minus boxLeft.
    const int boxLeft = std::clamp(Label1->x() + widest + 15, Edit1->x(), kLastBoxLeft);
    const int boxRight = Edit1->geometry().right() + 1;
    for (QLineEdit* edit : {Edit1, Edit2, Edit3})
        edit->setGeometry(boxLeft, edit->y(), boxRight - boxLeft, edit->height());
    // Each label now ends 15 px before the boxes, and FitLabels then shrinks their shared font to
    // that width.
    for (QLabel* label : {Label1, Label2, Label3}) label->resize(boxLeft - 15 - label->x(), label->height());
    FitLabels();
}

// Network mode. The tournament may be null, and net.playerName is dereferenced at once, so it must
// point to a string.
TFormPw::TFormPw(GameSetup setup, LocalTournament* tournament, NetConnectionSetup net, int theme, QWidget* parent)
    : QDialog(parent),
      m_s(std::move(setup)),
      m_tournament(tournament),
      m_playerName(*net.playerName),
      m_theme(theme),
      m_net(true),
      m_netSetup(std::move(net)) {
    BuildControls();
    const TThemeColors& colours = ThemeColors(theme);
    const QString textColour = QStringLiteral("color: %1;").arg(ToQColor(colours.TextColor).name());
    const QString editColour = ToQColor(colours.EditColor).name();

    Label1->setText(Tx(kTxtEnterYourName));
    Label2->setText(Tx(kTxtEnterIpOfServer));
    Label3->setText(Tx(kTxtEnterPortOfServer));
    Edit1->setMaxLength(20);
    Edit2->setMaxLength(15);
    Edit3->setMaxLength(9);

    Label5 = new QLabel(Tx(kTxtServerClient), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setFont(ComicFont(20));
    Label5->setStyleSheet(textColour);
    Label5->setGeometry(10, 118, 235, 30);
    RadioGroup1 = new QGroupBox(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(250, 112, kClientWidth - 260, 52);
    RadioGroup1->setStyleSheet(
        QStringLiteral("QGroupBox { background: %1; border: 1px solid %2; margin: 0; padding: 0; }")
            .arg(editColour, ToQColor(colours.TextColor).name()));
    m_serverItem = new QRadioButton(Tx(kTxtServerCreatesGame), RadioGroup1);
    m_clientItem = new QRadioButton(Tx(kTxtClientEntersGame), RadioGroup1);
    m_serverItem->setObjectName(QStringLiteral("RadioServer"));
    m_clientItem->setObjectName(QStringLiteral("RadioClient"));
    auto* items = new QVBoxLayout(RadioGroup1);
    items->setContentsMargins(6, 2, 6, 2);
    items->setSpacing(0);
    // An item's text that does not fit the group (German, French) gets a smaller font rather than being cut.
    const int room = RadioGroup1->width() - 12 - style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) -
                     style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) - 4;
    int itemHeight = 16;
    // The loop for the second item starts from the height the first one left, so the final height
    // fits the longer of the two texts, but never goes below 10.
    for (QRadioButton* item : {m_serverItem, m_clientItem})
        while (itemHeight > 10 && QFontMetrics(ComicFont(itemHeight)).horizontalAdvance(item->text()) > room)
            --itemHeight;
    for (QRadioButton* item : {m_serverItem, m_clientItem}) {
        item->setFont(ComicFont(itemHeight));
        items->addWidget(item);
    }
    // Role 1 is the server and role 2 the client, as everywhere else in this dialog.
    connect(m_serverItem, &QRadioButton::clicked, this, [this] { ChooseRole(1); });
    connect(m_clientItem, &QRadioButton::clicked, this, [this] { ChooseRole(2); });

    CButton3 = new ArmedButton(Tx(kTxtMyIpAddresses), this, false);
    CButton3->setObjectName(QStringLiteral("CButton3"));
    CButton3->setFonts(ComicFont(20), ComicFont(20));
    CButton3->setColours(ToQColor(colours.ButtonColor), ToQColor(colours.ButtonFontColor),
                         ToQColor(colours.ButtonHotColor), ToQColor(colours.ButtonHotFontColor));
    connect(CButton3, &QPushButton::clicked, this, &TFormPw::ShowOwnAddresses);

    Label4->setGeometry(10, 168, kClientWidth - 20, 24);
    // "Abbrechen" needs the wider button.
    CButton1->setGeometry(10, 200, 96, 34);
    CButton2->setGeometry(112, 200, 132, 34);
    CButton3->setGeometry(250, 200, kClientWidth - 260, 34);
    // Three captioned boxes per row, with rows 54 px apart. Example: i = 4 is column 1 of row 1,
    // so its caption is at y 298 and its box at y 316, both at x 20 + width.
    for (int i = 0; i < kOwnAddressBoxes; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("EditIP%1").arg(i + 1));
        box->setReadOnly(true);
        box->setFont(ComicFont(16));
        box->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(editColour));
        const int width = (kClientWidth - 40) / 3;
        // Each box has a caption above it saying which network the address is for.
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("LabelIP%1").arg(i + 1));
        label->setFont(ComicFont(12));
        label->setStyleSheet(QStringLiteral("color: %1;").arg(ToQColor(colours.TextColor).name()));
        label->setGeometry(10 + (i % 3) * (width + 10), 244 + (i / 3) * 54, width, 18);
        label->hide();
        m_addressLabels[i] = label;
        box->setGeometry(10 + (i % 3) * (width + 10), 262 + (i / 3) * 54, width, 30);
        box->hide();
        m_addressBoxes[i] = box;
    }
    // The address boxes lie below this height and stay hidden until ShowOwnAddresses enlarges the
    // dialog.
    setFixedSize(kClientWidth, kNetClientHeight);

    // Typing rules: the address takes digits and points, the port digits; a refused keystroke puts the
    // last accepted text back.
    static const QRegularExpression addressChars(QStringLiteral("^[0-9.]*$"));
    static const QRegularExpression portChars(QStringLiteral("^[0-9]*$"));
    // A refused keystroke restores the stored address, not the previous box text. An accepted text
    // is stored only in the client role and only when not empty. Any edit hides the message line.
    connect(Edit2, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!addressChars.match(text).hasMatch()) {
            Edit2->setText(QString::fromStdString(*m_netSetup.serverAddress));
        } else if (m_s.NetRole == 2 && !text.isEmpty()) {
            *m_netSetup.serverAddress = text.toStdString();
        }
        Label4->hide();
    });
    // Unlike the address, an accepted port is always stored, including an empty one.
    connect(Edit3, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!portChars.match(text).hasMatch())
            Edit3->setText(QString::fromStdString(*m_netSetup.serverPort));
        else
            *m_netSetup.serverPort = text.toStdString();
    });

    // Started only when a client joins. Each second it polls for a socket error, a second route to
    // JoinFailed beside the socketError signal.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFormPw::Timer1Timer);

    const int slot = m_s.GameSlot;
    const QString slotName = tournament && slot >= 1 && slot <= kClubAccountSlot
                                 ? TrimmedRight(QString::fromStdString(tournament->slot(slot).Name))
                                 : QString();
    Edit1->setText(!slotName.isEmpty() ? slotName : QString::fromStdString(m_playerName));
    Edit1->setEnabled(true);
    // The address box is filled by ChooseRole, not here. The role defaults to server unless the
    // stored role is 2.
    Edit3->setText(QString::fromStdString(*m_netSetup.serverPort));
    ChooseRole(m_netSetup.role && *m_netSetup.role == 2 ? 2 : 1);
    // Stays false until a handshake finishes, so closing the dialog before then reports no start.
    m_s.StartConfirmed = false;
    FitLabels();
}

// Ownership of a link still held is handed to DisposeLater instead of being deleted here.
TFormPw::~TFormPw() {
    if (m_link) m_link.release()->DisposeLater();
}

// All the labels are measured against Label1's width, Label5 included in network mode. The font
// shrinks one pixel at a time from 20, stopping at the first size that leaves 4 px clear or at 12.
void TFormPw::FitLabels() {
    // The labels before the boxes keep one size, their own or the largest at which the longest of them (the
    // French "Encore une fois pour vérifier...") ends clear of its box.
    constexpr int kLabelPixels = 20;
    constexpr int kSmallestPixels = 12;
    constexpr int kGapToBox = 4;
    QList<QLabel*> labels{Label1, Label2, Label3};
    if (Label5 != nullptr) labels << Label5;
    QFont font = ComicFont(kLabelPixels);
    auto widest = [&labels](const QFont& f) {
        int w = 0;
        for (const QLabel* label : labels) w = std::max(w, QFontMetrics(f).horizontalAdvance(label->text()));
        return w;
    };
    while (font.pixelSize() > kSmallestPixels && widest(font) > Label1->width() - kGapToBox)
        font.setPixelSize(font.pixelSize() - 1);
    for (QLabel* label : labels) label->setFont(font);
}

// Builds the controls both modes share: three labels and boxes at tops 10, 45 and 80, the message
// line, Ok and Cancel, and the animation. Each constructor then lays them out for its mode.
void TFormPw::BuildControls() {
    setObjectName(QStringLiteral("FormPw"));
    setModal(true);
    setWindowTitle(Tx(kTxtWelcome));
    const TThemeColors& colours = ThemeColors(m_theme);

    auto makeLabel = [this, &colours](const char* name, int top) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setFont(ComicFont(20));
        label->setGeometry(10, top, 235, 30);
        // A label whose box cannot be used (the server's address in the server's role) reads as greyed.
        label->setStyleSheet(QStringLiteral("QLabel { color: %1; } QLabel:disabled { color: #808080; }")
                                 .arg(ToQColor(colours.TextColor).name()));
        return label;
    };
    auto makeEdit = [this, &colours](const char* name, int top) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setFont(ComicFont(16));
        edit->setGeometry(250, top, 150, 30);
        const QColor editColour = ToQColor(colours.EditColor);
        // A box that cannot be used is the edit colour faded towards grey.
        const QColor faded((editColour.red() + 212) / 2, (editColour.green() + 208) / 2, (editColour.blue() + 200) / 2);
        edit->setStyleSheet(QStringLiteral("QLineEdit { background: %1; } QLineEdit:disabled { background: %2; }")
                                .arg(editColour.name(), faded.name()));
        // Return in any of the three boxes confirms, just like Ok.
        connect(edit, &QLineEdit::returnPressed, this, &TFormPw::Confirm);
        return edit;
    };
    Label1 = makeLabel("Label1", 10);
    Label2 = makeLabel("Label2", 45);
    Label3 = makeLabel("Label3", 80);
    Edit1 = makeEdit("Edit1", 10);
    Edit2 = makeEdit("Edit2", 45);
    Edit3 = makeEdit("Edit3", 80);
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFont(ComicFont(16));
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setStyleSheet(QStringLiteral("color: %1;").arg(ToQColor(colours.LabelColor).name()));

    CButton1 = new ArmedButton(QStringLiteral("Ok"), this);
    CButton1->setObjectName(QStringLiteral("CButton1"));
    CButton2 = new ArmedButton(Tx(kTxtCancel), this);
    CButton2->setObjectName(QStringLiteral("CButton2"));
    for (ArmedButton* b : {CButton1, CButton2}) {
        b->setFonts(ComicFont(24), ComicFont(24));
        b->setColours(ToQColor(colours.ButtonColor), ToQColor(colours.ButtonFontColor),
                      ToQColor(colours.ButtonHotColor), ToQColor(colours.ButtonHotFontColor));
    }
    connect(CButton1, &QPushButton::clicked, this, &TFormPw::Confirm);
    connect(CButton2, &QPushButton::clicked, this, &TFormPw::Cancel);

    RxGIFAn1 = new FramePlayer(this);
    RxGIFAn1->setObjectName(QStringLiteral("RxGIFAn1"));
    RxGIFAn1->load(QStringLiteral("GWelcome"));
    // The frames are loaded before the move, because the widget's width comes from them; this
    // places the animation 10 px from the top-right corner.
    RxGIFAn1->move(kClientWidth - 10 - RxGIFAn1->width(), 10);
}

// Each show resets the message and the confirmation. Focus goes to the name for a new member; in
// network mode it goes to the port while Ok is usable, otherwise to the name; for a known local
// member it goes to the password.
void TFormPw::showEvent(QShowEvent* event) {
    Label4->hide();
    m_s.StartConfirmed = false;
    RxGIFAn1->start();
    QDialog::showEvent(event);
    if (m_net)
        (m_s.GameSlot == kNewMemberSlot ? Edit1 : CButton1->isEnabled() ? Edit3 : Edit1)->setFocus();
    else
        (m_s.GameSlot == kNewMemberSlot ? Edit1 : Edit2)->setFocus();
}

// The whole client area is repainted with the theme's dialog gradient.
void TFormPw::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TThemeColors& colours = ThemeColors(m_theme);
    GradientFill(p, rect(), ToQColor(colours.DialogGradientTop), ToQColor(colours.DialogGradientBottom));
}

void TFormPw::ShowMessage(const QString& text, QLineEdit* focus) {
    Label4->setText(text);
    Label4->show();
    focus->setFocus();
}

// A blank or all-space name is refused in both modes before anything else is checked.
void TFormPw::Confirm() {
    const QString name = Edit1->text();
    if (name.trimmed().isEmpty()) {
        ShowMessage(Tx(kTxtIncorrectName), Edit1);
        return;
    }
    if (m_net) {
        ConfirmNetwork(name);
        return;
    }
    // Each refusal shows its message, focuses the box at fault and leaves the dialog open for
    // another try.
    switch (m_tournament->ConfirmMember(m_s, name.toStdString(), Edit2->text().toStdString(),
                                        Edit3->text().toStdString(), Tx(kTxtComputer).toStdString())) {
        case MemberEntry::EmptyName: ShowMessage(Tx(kTxtIncorrectName), Edit1); return;
        case MemberEntry::WrongPassword: ShowMessage(Tx(kTxtIncorrectPassword), Edit2); return;
        case MemberEntry::PasswordsDiffer: ShowMessage(Tx(kTxtPasswordsDoNotCoincide), Edit2); return;
        case MemberEntry::Accepted: break;
    }
    // The stored name is cut to 10 characters, though the box takes 20.
    m_playerName = name.left(10).toStdString();
    m_s.StartConfirmed = true;
    accept();
}

void TFormPw::ConfirmNetwork(const QString& name) {
    // Ignored while a handshake is waiting or while Ok is disabled, so a second Return cannot
    // start a second link.
    if (ConnectPending() || !CButton1->isEnabled()) return;
    const std::string ownName = name.left(10).toStdString();
    // The opponent is "Unknown" until HandshakeDone supplies the real name.
    m_s.OpponentName = "Unknown";
    m_s.OwnName = ownName;
    const bool client = m_s.NetRole == 2;
    const QString address = Edit2->text();
    // The address is checked only for a client; a server ignores Edit2.
    if (client && !IsAddressText(address)) {
        ShowMessage(Tx(kTxtIncorrectIpAddress), Edit2);
        return;
    }
    // A port is a number from 1 to 65535; anything else, or a port that cannot be listened on, is refused.
    bool numeric = false;
    const int port = Edit3->text().toInt(&numeric);
    if (!numeric || port < 1 || port > 65535) {
        ShowMessage(Tx(kTxtIncorrectPort), Edit3);
        return;
    }
    SessionSetup setup;
    setup.role = client ? NetRoleCode::Client : NetRoleCode::Server;
    setup.ownName = ownName;
    m_link = std::make_unique<PeerLink>(setup);
    connect(m_link.get(), &PeerLink::started, this, &TFormPw::HandshakeDone);
    // A client reaches JoinFailed either through the socketError signal or through the timer's
    // poll. A server fails at once when Host returns false, and its link is then dropped.
    if (client) {
        connect(m_link.get(), &PeerLink::socketError, this, &TFormPw::JoinFailed);
        m_link->Join(address, static_cast<quint16>(port));
        Timer1->start();
    } else if (!m_link->Host(static_cast<quint16>(port))) {
        m_link.reset();
        ShowMessage(Tx(kTxtIncorrectPort), Edit3);
        return;
    }
    // From here Ok stays disabled until the attempt fails or is cancelled. The address (client
    // only) and the port are saved to the caller's settings, and loadNetHistory runs only when it
    // is set.
    Label4->setText(Tx(kTxtWaitingForContender));
    Label4->show();
    CButton1->setEnabled(false);
    if (client) *m_netSetup.serverAddress = address.toStdString();
    *m_netSetup.serverPort = Edit3->text().toStdString();
    m_playerName = ownName;
    if (m_netSetup.loadNetHistory) m_netSetup.loadNetHistory();
}

// The role is stored both in the game setup and, when given, the caller's setting. The server role
// disables and empties the address box; the client role refills it from the stored address.
void TFormPw::ChooseRole(int role) {
    m_s.NetRole = role;
    if (m_netSetup.role) *m_netSetup.role = role;
    (role == 1 ? m_serverItem : m_clientItem)->setChecked(true);
    Label2->setEnabled(role == 2);
    Edit2->setEnabled(role == 2);
    Edit2->setText(role == 2 ? QString::fromStdString(*m_netSetup.serverAddress) : QString());
}

// Pending means a link exists and its handshake is still Waiting; once the link is released or
// reset, this is false.
bool TFormPw::ConnectPending() const { return m_link && m_link->HandshakeState() == HandshakeStage::Waiting; }

quint16 TFormPw::listeningPort() const { return m_link ? m_link->listeningPort() : 0; }

// Gives up the link only once the handshake is Done, and first disconnects its signals from this
// dialog. In any other state it returns null and the dialog keeps the link.
std::unique_ptr<PeerLink> TFormPw::TakeLink() {
    if (!m_link || m_link->HandshakeState() != HandshakeStage::Done) return nullptr;
    m_link->disconnect(this);
    return std::move(m_link);
}

// Afterwards m_link is null, so ConnectPending turns false and a later JoinFailed returns at once.
void TFormPw::StopAttempt() {
    Timer1->stop();
    if (m_link) m_link.release()->DisposeLater();
}

// During a waiting network attempt, Cancel only aborts the attempt and re-enables Ok; a second
// Cancel closes the dialog.
void TFormPw::Cancel() {
    if (!m_net || !ConnectPending()) {
        reject();
        return;
    }
    StopAttempt();
    CButton1->setEnabled(true);
    Label4->hide();
}

// The poll's route to the same failure handling as the socketError signal.
void TFormPw::Timer1Timer() {
    if (m_link && m_link->SocketErrorSeen()) JoinFailed();
}

// Both routes can fire for one failure; the null check makes the second call do nothing.
void TFormPw::JoinFailed() {
    if (!m_link) return;
    // The attempt is over: Ok is enabled at once, and the name, the role, the address and the port stay as
    // they were, so the player can try again.
    StopAttempt();
    Label4->setText(Tx(kTxtNoAccessibleGames));
    Label4->show();
    CButton1->setEnabled(true);
}

// The link stays in m_link for the caller's TakeLink. The rating arguments are not used.
void TFormPw::HandshakeDone(const QString& opponent, bool /*hasRating*/, double /*rating*/) {
    Timer1->stop();
    m_s.OpponentName = opponent.toStdString();
    m_s.StartConfirmed = true;
    accept();
}

// Two boxes are held back from the local list, so the public and loopback boxes at n and n + 1
// always exist. Every box is cleared and hidden first, so repeated clicks do not stack.
void TFormPw::ShowOwnAddresses() {
    // Up to four of the machine's addresses, then the public one, then loopback.
    const QStringList own = ListOwnAddresses().mid(0, kOwnAddressBoxes - 2);
    for (int i = 0; i < kOwnAddressBoxes; ++i) {
        m_addressBoxes[i]->clear();
        m_addressBoxes[i]->setToolTip(QString());
        m_addressBoxes[i]->hide();
        m_addressLabels[i]->hide();
    }
    const auto showBox = [this](int i, const TLangText& caption) {
        m_addressLabels[i]->setText(Tx(caption));
        m_addressLabels[i]->show();
        m_addressBoxes[i]->show();
    };
    int n = 0;
    for (const QString& address : own) {
        m_addressBoxes[n]->setText(address);
        showBox(n++, kTxtIpAddressLocal);
    }
    QLineEdit* publicBox = m_addressBoxes[n];
    publicBox->setToolTip(m_netSetup.clubSite);
    showBox(n, kTxtIpAddressInternet);
    m_addressBoxes[n + 1]->setText(QStringLiteral("127.0.0.1"));
    m_addressBoxes[n + 1]->setToolTip(QStringLiteral("Loop"));
    showBox(n + 1, kTxtIpAddressLoop);
    // The dialog grows to show the rows of address boxes.
    setFixedSize(kClientWidth, kNetAddressesHeight);
    // Deleting the previous fetch also removes its connection, so only the newest result can fill
    // the public box. With an invalid endpoint no fetch starts, and the box stays empty with only
    // its tooltip.
    delete m_fetch;
    m_fetch = new PublicAddressFetch(this);
    connect(m_fetch, &PublicAddressFetch::finished, publicBox,
            [publicBox](const QString& address) { publicBox->setText(address); });
    if (m_netSetup.publicAddressEndpoint.isValid()) m_fetch->Start(m_netSetup.publicAddressEndpoint);
}

// Runs for both accept and reject. Timer1 is null in local mode, which never creates it, hence the
// check; StopAttempt runs only for a network attempt still waiting.
void TFormPw::done(int result) {
    RxGIFAn1->stop();
    RxGIFAn1->clear();
    if (m_net && ConnectPending()) StopAttempt();
    if (Timer1) Timer1->stop();
    QDialog::done(result);
}

}  // namespace korvel
