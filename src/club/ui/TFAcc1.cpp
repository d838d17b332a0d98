/*
 * The club account dialog: it builds tabbed pages for the account, the player's results and the
 * club's top ten (and further pages), keeps their widgets in step with the session's user record
 * and login state, and runs the club's asynchronous reads. Typing writes straight into
 * `m_club.User()`, and `UpdateLamps` and `UpdateEnabling` then recompute lamps and enabled
 * controls from that record alone. Club calls are chained through callbacks between `BeginBusy`
 * and `EndBusy`, and each click handler that starts one first returns early while `busy()` holds.
 * The constructor builds every page, then relabels, fills from the user record, and only then
 * clears `m_building`.
 */
#include "club/ui/TFAcc1.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValidator>

#include "club/ClubRating.h"
#include "club/ClubSession.h"
#include "club/CountryTables.h"
#include "club/TextChecks.h"
#include "club/UserFile.h"
#include "club/WebPages.h"
#include "club/WireNumbers.h"
#include "club/ui/AccountPage.h"
#include "presentation/AssetNames.h"
#include "presentation/FramePlayer.h"
#include "presentation/widgets/CountryPicker.h"
#include "presentation/widgets/FlagPainting.h"
#include "presentation/widgets/WindowStyle.h"
#include "presentation/windows/TFormLink.h"
#include "texts/GuideTexts.h"

namespace korvel {

namespace {

// Refuses a typed character the field may not hold: for the nick and the city one outside the allowed
// characters, for the password and the e-mail also a Cyrillic letter.
class TypingFilter : public QValidator {
public:
    // `lowestAccepted` is the least `ValidateAccountText` rating a single character must get: the
    // nick and city fields pass 2, the password and e-mail fields pass 3.
    TypingFilter(int lowestAccepted, QObject* parent) : QValidator(parent), m_lowest(lowestAccepted) {}
    // Every character of the whole text is rated on its own, so one bad character refuses the
    // entire input, including a pasted one. The result is never Intermediate, and an empty text is
    // Acceptable.
    State validate(QString& input, int&) const override {
        for (const QChar c : input) {
            // The character is converted to UTF-8, so a Cyrillic letter reaches the check as a
            // two-byte string.
            const std::string one = QString(c).toStdString();
            if (ValidateAccountText(one, AccountTextKind::Character) < m_lowest) return Invalid;
        }
        return Acceptable;
    }

private:
    int m_lowest;
};

// Short conversions between the session's UTF-8 `std::string` fields and Qt text.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The value is clamped into 1..3 and picks red, yellow or green; any value below 1 draws red and
// any above 3 draws green. Club states are passed here as lamp values too.
QPixmap Lamp(int value) {
    static const char* const kLamps[] = {"LampR24", "LampY24", "LampG24"};
    return QPixmap(PicturePath(QString::fromLatin1(kLamps[std::clamp(value, 1, 3) - 1])));
}

}  // namespace

// Builds the fixed-size window: a header with the account icon and caption, the tab pages, and an
// Ok button that accepts the dialog.
TFAcc1::TFAcc1(ClubSession& club, const std::string& programFolder, bool ratedChoiceAllowed, Language language,
               QWidget* parent)
    : QDialog(parent),
      m_club(club),
      m_programFolder(programFolder),
      m_ratedChoiceAllowed(ratedChoiceAllowed),
      m_language(language) {
    setObjectName(QStringLiteral("TFAcc1"));
    setFixedSize(kClientWidth, kClientHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 10, 5);
    auto* header = new QHBoxLayout;
    header->setSpacing(7);
    m_headerIcon = new QLabel(this);
    m_headerIcon->setObjectName(QStringLiteral("ImageAccount"));
    m_headerIcon->setFixedSize(48, 48);
    header->addWidget(m_headerIcon);
    auto* caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("Caption"));
    caption->setFont(WindowFont(QStringLiteral("Comic Sans MS"), 28, language, true));
    // The caption lies over the background picture, shaded so that the yellow stays readable.
    caption->setStyleSheet(QStringLiteral("color: rgb(255, 255, 0); background: rgba(20, 20, 90, 150);"));
    caption->setAlignment(Qt::AlignCenter);
    caption->setFixedHeight(48);
    header->addWidget(caption, 1);
    layout->addLayout(header);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // `Relabel` sets tab texts 0 to 2 by index, so the account, results and top pages must stay
    // the first three tabs in this order.
    m_pages->addTab(BuildAccountPage(), QString());
    m_pages->addTab(BuildResultsPage(), QString());
    m_pages->addTab(BuildTopPage(), QString());
    m_pages->addTab(BuildVyxsPage(), QString());
    m_pages->addTab(BuildAboutPage(), QString());
    m_pages->addTab(BuildChairmanPage(), QString());
    layout->addWidget(m_pages, 1);
    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("ButtonOk"));
    m_ok->setFixedHeight(45);
    m_ok->setFont(WindowFont(QStringLiteral("Comic Sans MS"), 22, language, true));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(m_ok);
    // The pages and Ok are the controls `m_busy` governs between `BeginBusy` and `EndBusy`.
    m_busy.setControls({m_pages, m_ok});

    // Logged out, the profile fields fall back to their defaults before they are shown; the nick
    // and password are kept, so they stay ready for a login.
    if (m_club.ClubState() == kClubOut) {
        TVyxUser& u = m_club.User();
        u.City.clear();
        u.Country2 = std::string(kDefaultFlagCode);
        u.Country1.assign("Russia");
        u.Sex.assign(1, 'M');
        u.EMail.clear();
        u.DateR = std::string(kUnknownDate);
    }
    // `Relabel` runs before `FillFromUser`, and it ends by calling `ShowResults` and `ShowTop`,
    // which need the labels already built.
    Relabel();
    FillFromUser();
    // `m_building` is cleared only here, so a change signal raised while the widgets are being
    // filled does not enable Save.
    m_building = false;
    UpdateEnabling();
    UpdateHeaderIcon();
    UpdateStars();
}

// The background picture is loaded on every paint and stretched over the whole window.
void TFAcc1::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(rect(), QPixmap(PicturePath(QStringLiteral("BGAccount"))));
}

// Draws the 48 x 48 account picture with the lamp for the current club state and sets a tooltip
// that names that state.
void TFAcc1::UpdateHeaderIcon() {
    // The account picture with the club lamp in its lower right corner.
    QPixmap icon(PicturePath(QStringLiteral("Account48")));
    // Without the picture, a transparent square still carries the lamp.
    if (icon.isNull()) {
        icon = QPixmap(48, 48);
        icon.fill(Qt::transparent);
    }
    QPainter p(&icon);
    // A lamp drawn at (24, 24) fills the lower right quarter of the 48-pixel icon.
    p.drawPixmap(24, 24, Lamp(m_club.ClubState()));
    p.end();
    m_headerIcon->setPixmap(icon);
    m_headerIcon->setProperty("lamp", m_club.ClubState());
    m_headerIcon->setToolTip(LangText(m_club.ClubState() == kClubRated ? kTxtGameOnRating
                                      : m_club.ClubState() == kClubIn  ? kTxtLoggedIn
                                                                       : kTxtNotLoggedIn,
                                      m_language) +
                             QLatin1Char('\n') + LangText(kTxtClubLampKey, m_language));
}

// Every star shows the same animation, picked by the club state: green when rated, yellow when
// logged in, red otherwise.
void TFAcc1::UpdateStars() {
    const ClubLoginState state = m_club.ClubState();
    const QString name = QString::fromLatin1(state == kClubRated ? "StarG0" : state == kClubIn ? "StarY0" : "StarR0");
    for (FramePlayer* star : m_stars) {
        if (star == nullptr) continue;
        // The animation is reloaded only when its name changes, and the star takes the new frame
        // size only after a successful load.
        if (star->animationName() != name && star->load(name)) star->setFixedSize(star->frameSize());
        star->setLoop(false);
        star->setCurrentFrame(0);
        // Each call plays the animation once from its first frame, so every state change, save or
        // delete replays it.
        star->start();
    }
}

// Builds the account page: the profile fields with their lamps, the country picker, the hide and
// rated boxes, the four account buttons with stars beside them, the rated hint and the member
// count line.
QWidget* TFAcc1::BuildAccountPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PageAccount"));
    page->setAutoFillBackground(true);
    page->setStyleSheet(
        QStringLiteral("#PageAccount { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 rgb(100, 100, 255), stop:1 rgb(100, 255, 255)); }"));
    auto* grid = new QGridLayout(page);
    m_heading = new QLabel(page);
    m_heading->setObjectName(QStringLiteral("Heading"));
    m_heading->setStyleSheet(QStringLiteral("color: yellow;"));
    m_heading->setFont(WindowFont(QStringLiteral("Comic Sans MS"), 22, m_language, true));
    m_heading->setAlignment(Qt::AlignCenter);
    grid->addWidget(m_heading, 0, 0, 1, 6);

    const QFont editFont = WindowFont(QStringLiteral("Comic Sans MS"), 20, m_language, true);
    const QString editStyle = QStringLiteral("color: red; background: rgb(255, 255, 200);");
    // A `lowest` of 0 sets no typing filter; it is used for the two read-only fields. The filter
    // is parented to its edit and is deleted with it.
    const auto edit = [&](const char* name, int maxLength, int lowest) {
        auto* e = new QLineEdit(page);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(maxLength);
        e->setFont(editFont);
        e->setStyleSheet(editStyle);
        // Typing limits: nick 12, password 12, city 15 and e-mail 30 characters, as set below.
        if (lowest > 0) e->setValidator(new TypingFilter(lowest, e));
        return e;
    };
    // The nick and city refuse a character rated below 2, and the password and e-mail one rated
    // below 3.
    m_nick = edit("EditNick", 12, 2);
    m_password = edit("EditPassword", 12, 3);
    // A hidden password shows '#' for each character.
    m_password->setStyleSheet(editStyle + QStringLiteral(" lineedit-password-character: 35;"));
    m_city = edit("EditCity", 15, 2);
    m_email = edit("EditEmail", 30, 3);
    m_wireCountry = edit("EditCountryWire", 15, 0);
    m_wireCountry->setReadOnly(true);
    m_registration = edit("EditRegistration", 10, 0);
    m_registration->setReadOnly(true);
    m_picker = new CountryPicker(page, m_language);
    m_continent = m_picker->continentBox();
    m_country = m_picker->countryBox();
    m_picker->setColors(QColor(255, 255, 200), Qt::red);
    m_sex = new QComboBox(page);
    m_sex->setStyleSheet(QStringLiteral("QComboBox { color: red; background: rgb(255, 255, 200); }"));
    m_sex->setObjectName(QStringLiteral("ComboSex"));
    // Two empty items whose texts `Relabel` sets: index 0 is male and index 1 is female.
    m_sex->addItems({QString(), QString()});
    for (int i = 0; i < 4; ++i) {
        m_lamps[i] = new QLabel(page);
        m_lamps[i]->setFixedSize(24, 24);
        m_lamps[i]->setObjectName(QStringLiteral("Lamp%1").arg(i + 1));
    }
    // Seven field labels; `Relabel` gives index 4 the fixed text "E-Mail:".
    for (QLabel*& label : m_labels) {
        label = new QLabel(page);
        label->setFont(WindowFont(QStringLiteral("Comic Sans MS"), 16, m_language, true));
    }
    // Left: nick, password, country; right: city, e-mail, sex, registration.
    grid->addWidget(m_labels[0], 1, 0);
    grid->addWidget(m_nick, 1, 1);
    // The `m_lamps` indexes follow `UpdateLamps`' order (0 nick, 1 city, 2 password, 3 e-mail),
    // not the grid's order.
    grid->addWidget(m_lamps[0], 1, 2);
    grid->addWidget(m_labels[1], 2, 0);
    grid->addWidget(m_password, 2, 1);
    grid->addWidget(m_lamps[2], 2, 2);
    grid->addWidget(m_labels[2], 3, 0);
    grid->addWidget(m_continent, 3, 1);
    grid->addWidget(m_country, 4, 1);
    grid->addWidget(m_wireCountry, 5, 1);
    grid->addWidget(m_labels[3], 1, 3);
    grid->addWidget(m_city, 1, 4);
    grid->addWidget(m_lamps[1], 1, 5);
    grid->addWidget(m_labels[4], 2, 3);
    grid->addWidget(m_email, 2, 4);
    grid->addWidget(m_lamps[3], 2, 5);
    grid->addWidget(m_labels[5], 3, 3);
    grid->addWidget(m_sex, 3, 4);
    grid->addWidget(m_labels[6], 4, 3);
    grid->addWidget(m_registration, 4, 4);
    m_hide = new QCheckBox(page);
    m_hide->setObjectName(QStringLiteral("CheckHide"));
    // Checked at the start, matching the password echo mode set after the connections.
    m_hide->setChecked(true);
    m_rated = new QCheckBox(page);
    m_rated->setObjectName(QStringLiteral("CheckRated"));
    grid->addWidget(m_hide, 6, 1);
    grid->addWidget(m_rated, 6, 4);
    // `m_stars[4]` stands beside the rated box, and stars 0 to 3 beside Create, Login, Save and
    // Delete.
    for (std::size_t i = 0; i < m_stars.size(); ++i) {
        m_stars[i] = new FramePlayer(page);
        m_stars[i]->setObjectName(QStringLiteral("Star%1").arg(i + 1));
    }
    grid->addWidget(m_stars[4], 6, 5);
    const auto button = [&](const char* name) {
        auto* b = new QPushButton(page);
        b->setObjectName(QLatin1String(name));
        b->setFont(WindowFont(QStringLiteral("Comic Sans MS"), 18, m_language, true));
        b->setMinimumHeight(36);
        return b;
    };
    m_create = button("ButtonCreate");
    m_login = button("ButtonLogin");
    m_save = button("ButtonSave");
    m_delete = button("ButtonDelete");
    grid->addWidget(m_create, 7, 0, 1, 2);
    grid->addWidget(m_stars[0], 7, 2);
    grid->addWidget(m_login, 7, 3, 1, 2);
    grid->addWidget(m_stars[1], 7, 5);
    grid->addWidget(m_save, 8, 0, 1, 2);
    grid->addWidget(m_stars[2], 8, 2);
    grid->addWidget(m_delete, 8, 3, 1, 2);
    grid->addWidget(m_stars[3], 8, 5);
    m_ratedHint = new QLabel(page);
    m_ratedHint->setObjectName(QStringLiteral("LabelRatedHint"));
    m_ratedHint->setStyleSheet(QStringLiteral("color: rgb(0, 0, 110);"));
    m_ratedHint->setFont(WindowFont(QStringLiteral("Comic Sans MS"), 15, m_language, true));
    m_ratedHint->setAlignment(Qt::AlignCenter);
    m_ratedHint->setWordWrap(true);
    grid->addWidget(m_ratedHint, 9, 0, 1, 6);
    m_members = new QLabel(page);
    m_members->setObjectName(QStringLiteral("LabelMembers"));
    m_members->setStyleSheet(QStringLiteral("color: red;"));
    m_members->setFont(WindowFont(QStringLiteral("Comic Sans MS"), 16, m_language, true));
    m_members->setAlignment(Qt::AlignCenter);
    grid->addWidget(m_members, 10, 0, 1, 6);
    grid->setRowStretch(11, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);

    // Shared by every edit: after construction it enables Save, then refreshes the lamps and the
    // enabling. `UpdateEnabling` can disable Save again at once when logged out.
    const auto edited = [this] {
        if (!m_building) m_save->setEnabled(true);
        UpdateLamps();
        UpdateEnabling();
    };
    // `textEdited` fires only on the user's typing, not on `setText` in `FillFromUser`, so filling
    // the fields never writes them back into the record.
    connect(m_nick, &QLineEdit::textEdited, this, [this, edited](const QString& t) {
        m_club.User().Nick = S(t);
        edited();
    });
    connect(m_password, &QLineEdit::textEdited, this, [this, edited](const QString& t) {
        TVyxUser& u = m_club.User();
        u.Pw = S(t);
        // The encoded password is recomputed on every keystroke; `SaveClick` writes this encoded
        // form, not the plain one.
        u.PwC = EncodeWithKey(u.Pw, m_club.installation().ClubKey, m_club.installation());
        edited();
    });
    connect(m_city, &QLineEdit::textEdited, this, [this, edited](const QString& t) {
        m_club.User().City = S(t);
        edited();
    });
    connect(m_email, &QLineEdit::textEdited, this, [this, edited](const QString& t) {
        m_club.User().EMail = S(t);
        edited();
    });
    connect(m_hide, &QCheckBox::toggled, this,
            [this](bool on) { m_password->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal); });
    m_password->setEchoMode(QLineEdit::Password);
    // A code that does not parse falls back to a default-constructed `FlagCode`, and the entry for
    // that code gives the wire name.
    connect(m_picker, &CountryPicker::flagCodeChanged, this, [this, edited](const QString& code) {
        TVyxUser& u = m_club.User();
        u.Country2 = code.toStdString();
        // The wire name follows what the boxes show ("Unknown" once only a continent is chosen).
        const FlagCode chosen = ParseFlagCode(u.Country2).value_or(FlagCode{});
        u.Country1 = CountryEntry(chosen.continent, chosen.number).wireName;
        m_wireCountry->setText(Q(u.Country1));
        edited();
    });
    // `activated` fires only on the user's choice: index 1 stores 'W', any other index 'M'.
    connect(m_sex, qOverload<int>(&QComboBox::activated), this, [this, edited](int index) {
        m_club.User().Sex.assign(1, index == 1 ? 'W' : 'M');
        edited();
    });
    // Only moves between logged in and rated; in any other state nothing changes. `UpdateEnabling`
    // then sets the box back to the real state, so a click that changed nothing is undone on
    // screen.
    connect(m_rated, &QCheckBox::clicked, this, [this](bool on) {
        if (on && m_club.ClubState() == kClubIn) m_club.SetClubState(kClubRated);
        if (!on && m_club.ClubState() == kClubRated) m_club.SetClubState(kClubIn);
        UpdateEnabling();
        UpdateHeaderIcon();
        UpdateStars();
    });
    connect(m_create, &QPushButton::clicked, this, &TFAcc1::CreateAccount);
    connect(m_login, &QPushButton::clicked, this, &TFAcc1::LoginClick);
    connect(m_save, &QPushButton::clicked, this, &TFAcc1::SaveClick);
    connect(m_delete, &QPushButton::clicked, this, &TFAcc1::DeleteClick);
    // Save starts enabled only when logged in with no user file found yet.
    m_save->setEnabled(m_club.ClubState() > kClubOut && !m_club.UserFileFound());
    return page;
}

// Builds the results page: 16 rows of a label column and a value column in alternating shades,
// with a refresh button in the foot between two framed pictures.
QWidget* TFAcc1::BuildResultsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PageResults"));
    page->setStyleSheet(
        QStringLiteral("#PageResults { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 rgb(100, 100, 255), stop:1 rgb(100, 255, 255)); }"));
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(0);
    const QFont font = WindowFont(QStringLiteral("Comic Sans MS"), 15, m_language, true);
    // Only the value cells get the names "Result1" to "Result16"; `resultText` reads these same
    // cells by row.
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 2; ++c) {
            auto* l = new QLabel(page);
            l->setFont(font);
            l->setFixedHeight(22);
            l->setAutoFillBackground(true);
            l->setStyleSheet(r % 2 ? QStringLiteral("background: rgba(255, 255, 255, 60);")
                                   : QStringLiteral("background: rgba(0, 0, 80, 40);"));
            grid->addWidget(l, r, c);
            m_resultRows[r][c] = l;
        }
        m_resultRows[r][1]->setObjectName(QStringLiteral("Result%1").arg(r + 1));
    }
    m_resultsRefresh = new QPushButton(page);
    m_resultsRefresh->setObjectName(QStringLiteral("ButtonResultsRefresh"));
    m_resultsRefresh->setFont(WindowFont(QStringLiteral("Comic Sans MS"), 16, m_language, true));
    // The foot: the two platforms the game runs on, framed in the lower corners, the refresh between them.
    auto* foot = new QHBoxLayout;
    // Makes a picture label with a gold ridge frame from the named asset.
    const auto framed = [page](const char* name) {
        auto* picture = new QLabel(page);
        picture->setObjectName(QStringLiteral("Framed") + QLatin1String(name));
        picture->setPixmap(QPixmap(PicturePath(QLatin1String(name))));
        picture->setStyleSheet(
            QStringLiteral("border: 3px ridge rgb(230, 190, 40); background: rgba(255, 255, 255, 90); padding: 2px;"));
        return picture;
    };
    foot->addWidget(framed("Windows"), 0, Qt::AlignLeft | Qt::AlignBottom);
    foot->addStretch(1);
    foot->addWidget(m_resultsRefresh, 0, Qt::AlignBottom);
    foot->addStretch(1);
    foot->addWidget(framed("Android"), 0, Qt::AlignRight | Qt::AlignBottom);
    grid->addLayout(foot, 17, 0, 1, 2);
    // A refresh is ignored while logged out or busy, and the busy state ends once the record and
    // the member count have both been read.
    connect(m_resultsRefresh, &QPushButton::clicked, this, [this] {
        if (m_club.ClubState() == kClubOut || busy()) return;
        BeginBusy();
        ReadRecordAndCount([this] { EndBusy(); });
    });
    // Rows 0 to 15 hold the results; the stretch in row 16 pushes the foot in row 17 to the
    // bottom.
    grid->setRowStretch(16, 1);
    return page;
}

// Builds the top-ten page: a head row and ten member rows of six cells, with a refresh button
// under them.
QWidget* TFAcc1::BuildTopPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PageTop"));
    page->setStyleSheet(
        QStringLiteral("#PageTop { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 rgb(100, 100, 255), stop:1 rgb(100, 255, 255)); }"));
    auto* grid = new QGridLayout(page);
    const QFont font = WindowFont(QStringLiteral("Comic Sans MS"), 15, m_language, true);
    // Row 0 is the yellow head. In rows 1 to 10, column 1 holds the nick as a link; columns 2 and
    // 3 get flag and face pictures.
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 6; ++c) {
            auto* l = new QLabel(page);
            l->setFont(font);
            l->setFixedHeight(30);
            if (r == 0) l->setStyleSheet(QStringLiteral("color: yellow;"));
            if (r > 0 && c == 1) {
                // A member's nick opens his page on the club's site in the browser.
                l->setObjectName(QStringLiteral("TopNick%1").arg(r));
                l->setTextFormat(Qt::RichText);
                l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
                connect(l, &QLabel::linkActivated, this, [this](const QString& link) {
                    const QUrl url(link);
                    // Only http and https addresses are opened. When `m_openLink` is set, it
                    // receives the address instead of the desktop browser.
                    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) return;
                    if (m_openLink) return m_openLink(url);
                    QDesktopServices::openUrl(url);
                });
            }
            grid->addWidget(l, r, c);
            m_topRows[r][c] = l;
        }
    m_topRefresh = new QPushButton(page);
    m_topRefresh->setObjectName(QStringLiteral("ButtonTopRefresh"));
    m_topRefresh->setFont(WindowFont(QStringLiteral("Comic Sans MS"), 16, m_language, true));
    grid->addWidget(m_topRefresh, 12, 4, 1, 2, Qt::AlignRight);
    connect(m_topRefresh, &QPushButton::clicked, this, [this] {
        if (busy()) return;
        BeginBusy();
        // On a failed read the old list is kept, but `m_topRead` is false, so `ShowTop` shows "No
        // Connect" in every row.
        m_club.ReadClubTopTen(this, [this](const ClubResult<std::array<TVyxTop10, 10>>& top) {
            m_topRead = top.ok();
            if (top) m_top10 = top.value();
            ShowTop();
            EndBusy();
        });
    });
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(11, 1);
    return page;
}

// Puts every fixed text in the window's language, then refills the result and top tables, whose
// cells also hold language texts.
void TFAcc1::Relabel() {
    const Language l = m_language;
    setWindowTitle(LangText(kTxtClubTitle, l));
    // Relies on the caption label made in the constructor under the name "Caption".
    findChild<QLabel*>(QStringLiteral("Caption"))->setText(LangText(kTxtClubTitle, l));
    m_pages->setTabText(0, LangText(kTxtMyAccount2, l));
    m_pages->setTabText(1, LangText(kTxtMyResults, l));
    m_pages->setTabText(2, LangText(kTxtTop10, l));
    m_heading->setText(LangText(kTxtYourAccountInformation, l));
    // The null entry marks the e-mail label, which takes a fixed text in every language.
    const TLangText* labels[7] = {&kTxtNick2, &kTxtPassword, &kTxtCountry2,     &kTxtCity2,
                                  nullptr,    &kTxtSex2,     &kTxtRegistration2};
    for (int i = 0; i < 7; ++i)
        m_labels[i]->setText(labels[i] ? LangText(*labels[i], l) + QLatin1Char(':') : QStringLiteral("E-Mail:"));
    m_sex->setItemText(0, LangText(kTxtMale, l));
    m_sex->setItemText(1, LangText(kTxtFemale, l));
    m_hide->setText(LangText(kTxtHidePassword, l));
    m_rated->setText(LangText(kTxtPlayGlobalRating, l));
    m_create->setText(LangText(kTxtCreateAnAccount2, l));
    m_save->setText(LangText(kTxtSave2, l));
    m_delete->setText(LangText(kTxtDelete, l));
    const TLangText* rows[16] = {&kTxtGame2,
                                 &kTxtPlayer,
                                 &kTxtRating2,
                                 &kTxtPlace2,
                                 &kTxtMyBestScore,
                                 &kTxtPlayedCycles,
                                 &kTxtInTotalRounds,
                                 &kTxtInTotalOfPrizes,
                                 &kTxtInTotalOfPenalties,
                                 &kTxtInTotalOfDrawnGames,
                                 &kTxtGeneralScore,
                                 &kTxtRoundsInCycle,
                                 &kTxtPrizesInCycle,
                                 &kTxtPenaltiesInCycle,
                                 &kTxtDrawnGamesInCycle,
                                 &kTxtScoreInCycle};
    for (int r = 0; r < 16; ++r) {
        QString text = LangText(*rows[r], l);
        // Only the first six rows (game, player, rating, place, best score and played cycles) end
        // with a colon.
        if (r < 6) text += QLatin1Char(':');
        m_resultRows[r][0]->setText(text);
    }
    // Head texts for the six top columns; column 2 holds each member's flag picture.
    const QString head[6] = {QStringLiteral("\u2116"), LangText(kTxtNick2, l), QStringLiteral("C"),
                             LangText(kTxtSex2, l),    LangText(kTxtCity2, l), LangText(kTxtRating2, l)};
    for (int c = 0; c < 6; ++c) m_topRows[0][c]->setText(head[c]);
    RelabelPages();
    m_resultsRefresh->setText(LangText(kTxtRefresh2, l));
    m_topRefresh->setText(LangText(kTxtRefresh2, l));
    ShowResults();
    ShowTop();
}

void TFAcc1::FillCountries() { m_picker->fill(m_club.User().Country2); }

// Copies the user record into the fields, refills the country picker and lamps, and writes the
// member count line.
void TFAcc1::FillFromUser() {
    const TVyxUser& u = m_club.User();
    m_nick->setText(Q(u.Nick));
    m_password->setText(Q(u.Pw));
    m_city->setText(Q(u.City));
    m_email->setText(Q(u.EMail));
    m_wireCountry->setText(Q(u.Country1));
    m_sex->setCurrentIndex(u.Sex == "W" ? 1 : 0);
    // The registration date is shown only while logged in; logged out, the unknown date is shown
    // instead.
    m_registration->setText(m_club.ClubState() > kClubOut ? Q(u.DateR) : Q(std::string(kUnknownDate)));
    FillCountries();
    UpdateLamps();
    // A count of 0 or more is shown even when a later read failed. Only a negative count (-1 after
    // a failed login) with a failed read gives "No Connect", and otherwise the line is empty.
    m_members->setText(m_memberCount >= 0 ? LangText(kTxtClubMembers, m_language) + QString::number(m_memberCount)
                       : m_memberCountFailed
                           ? LangText(kTxtClubMembers, m_language) + LangText(kTxtNoConnect, m_language)
                           : QString());
}

// Rates the nick, city, password and e-mail, in that order, and gives each lamp its colour, a
// "lamp" property and a tooltip.
void TFAcc1::UpdateLamps() {
    const TVyxUser& u = m_club.User();
    const int values[4] = {
        ValidateAccountText(u.Nick, AccountTextKind::Nick), ValidateAccountText(u.City, AccountTextKind::City),
        ValidateAccountText(u.Pw, AccountTextKind::Password), ValidateAccountText(u.EMail, AccountTextKind::EMail)};
    const TLangText* meaning[3] = {&kTxtFieldLampRed, &kTxtFieldLampYellow, &kTxtFieldLampGreen};
    for (int i = 0; i < 4; ++i) {
        m_lamps[i]->setPixmap(Lamp(values[i]));
        m_lamps[i]->setProperty("lamp", values[i]);
        // The lamp's own colour first, then the other two.
        const int own = std::clamp(values[i], 1, 3) - 1;
        QString hint = LangText(*meaning[own], m_language);
        for (int k = 0; k < 3; ++k)
            if (k != own) hint += QLatin1Char('\n') + LangText(*meaning[k], m_language);
        m_lamps[i]->setToolTip(hint);
    }
}

// Works from the user record and the club state alone, so it can run after any change. Later steps
// override earlier ones, and the rated-game lock at the end overrides everything.
void TFAcc1::UpdateEnabling() {
    const TVyxUser& u = m_club.User();
    const int state = m_club.ClubState();
    const bool out = state == kClubOut;
    const int nick = ValidateAccountText(u.Nick, AccountTextKind::Nick);
    const int city = ValidateAccountText(u.City, AccountTextKind::City);
    const int pw = ValidateAccountText(u.Pw, AccountTextKind::Password);
    const int email = ValidateAccountText(u.EMail, AccountTextKind::EMail);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_nick, m_password, m_city, m_email, m_continent, m_country, m_sex})
        w->setEnabled(out);
    // Creating an account needs green lamps for the nick, password and e-mail, and at least yellow
    // for the city.
    m_create->setEnabled(out && nick == 3 && city >= 2 && pw == 3 && email == 3);
    m_login->setText(LangText(out ? kTxtLoginToAccount : kTxtSignOut, m_language));
    // Logged out, the button logs in and needs at least a yellow nick and a green password; logged
    // in, it signs out and is always enabled.
    m_login->setEnabled(out ? nick >= 2 && pw == 3 : true);
    // Rated play may be chosen wherever the window is opened while logged in; the line under the buttons
    // says how the rated game then starts.
    m_rated->setEnabled(!out);
    // The box always shows the real state, so `setChecked` here does not raise `clicked`.
    m_rated->setChecked(state == kClubRated);
    const TLangText& how = out ? kTxtRatedLogIn : m_ratedChoiceAllowed ? kTxtRatedHere : kTxtRatedFromMenu;
    m_ratedHint->setText(LangText(how, m_language));
    m_rated->setToolTip(LangText(how, m_language));
    // Delete depends only on whether a user file exists.
    m_delete->setEnabled(m_club.UserFileFound());
    // Logged out, "Save" stores the typed nick and password for the automatic login; it needs both.
    if (out && (nick < 2 || pw != 3)) m_save->setEnabled(false);
    // While a rated game is under way or its result is being saved, the account cannot change.
    if (m_club.RatedSaved() || m_club.RatedGameOpen()) {
        // The lock covers every account control, the rated box and all four buttons.
        for (QWidget* w : std::initializer_list<QWidget*>{m_nick, m_password, m_city, m_email, m_continent, m_country,
                                                          m_sex, m_rated, m_create, m_login, m_save, m_delete})
            w->setEnabled(false);
    }
    m_resultsRefresh->setEnabled(!out);
    UpdateVyxsEnabling();
}

const TVyxGame& TFAcc1::game() const { return m_club.Game(); }

// Rows count from 1 to 16; any other row gives an empty text.
QString TFAcc1::resultText(int row) const {
    return row >= 1 && row <= 16 ? m_resultRows[row - 1][1]->text() : QString();
}

QString TFAcc1::memberCountText() const { return m_members->text(); }

// Row 0 always shows the game's title. Rows 1 to 15 show values only when logged in and the record
// was read; logged in without a record they show "No Connect", and logged out they stay empty.
void TFAcc1::ShowResults() {
    m_resultRows[0][1]->setText(LangText(kTxtGameTitle, m_language));
    const bool shown = m_club.ClubState() > kClubOut && m_gameRead;
    const TVyxGame& g = game();
    // No place before the first rated game; "No Connect" when it could not be read.
    const QString place = g.Place >= 1   ? QString::number(g.Place)
                          : g.Place == 0 ? QString()
                                         : LangText(kTxtNoConnect, m_language);
    // `values[i]` fills row i + 1. Played cycles use integer division, so 37 rounds show 3 cycles.
    const QString values[15] = {Q(m_club.User().Nick),   Q(FormatRating3(g.Rating)),  place,
                                QString::number(g.Best), QString::number(g.Kon / 10), QString::number(g.Kon),
                                QString::number(g.Win),  QString::number(g.Won),      QString::number(g.Nih),
                                QString::number(g.Sco),  QString::number(g.KonL),     QString::number(g.WinL),
                                QString::number(g.WonL), QString::number(g.NihL),     QString::number(g.ScoL)};
    // Logged out, every value cell is emptied, even when a record was read earlier.
    for (int r = 1; r < 16; ++r)
        m_resultRows[r][1]->setText(shown                           ? values[r - 1]
                                    : m_club.ClubState() > kClubOut ? LangText(kTxtNoConnect, m_language)
                                                                    : QString());
}

// Fills top rows 1 to 10 from `m_top10`.
void TFAcc1::ShowTop() {
    for (int r = 1; r <= 10; ++r) {
        const TVyxTop10& t = m_top10[r - 1];
        // A row is drawn only when the list was read and that entry has a nick. When the read
        // failed, every row shows its number with "No Connect".
        const bool row = m_topRead && !t.Nick.empty();
        m_topRows[r][0]->setText(row || !m_topRead ? QString::number(r) + QLatin1Char('.') : QString());
        // The nick is HTML-escaped before it goes into the label's rich text. The link takes the
        // label's own text colour, and it is made only when `MemberPageAddress` gives an address.
        QString nick = (!m_topRead ? LangText(kTxtNoConnect, m_language) : row ? Q(t.Nick) : QString()).toHtmlEscaped();
        if (row) {
            if (const auto page = MemberPageAddress(m_club.addresses().AccountsScript, t.Nick))
                nick = QStringLiteral("<a href=\"%1\" style=\"color: %2; text-decoration: none;\">%3</a>")
                           .arg(QString::fromStdString(*page).toHtmlEscaped(),
                                m_topRows[r][1]->palette().color(QPalette::WindowText).name(), nick);
        }
        m_topRows[r][1]->setText(nick);
        // Clearing removes earlier pictures, so a row that is now empty shows no stale flag or
        // face.
        m_topRows[r][2]->clear();
        m_topRows[r][3]->clear();
        if (row) {
            m_topRows[r][2]->setPixmap(FlagPixmap(t.Country));
            QPixmap face(16, 16);
            face.fill(Qt::transparent);
            QPainter painter(&face);
            DrawFace(painter, t.Sex, 0, 0);
            painter.end();
            m_topRows[r][3]->setPixmap(face);
        }
        m_topRows[r][4]->setText(row ? Q(t.City) : QString());
        m_topRows[r][5]->setText(row ? Q(FormatRating3(t.Rating)) : QString());
    }
}

void TFAcc1::Say(const TLangText& text) { emit attention({LangText(text, m_language)}); }

// The `m_news` callback, when set, takes the text in place of the news window.
void TFAcc1::SayNews(const TLangText& text) {
    if (m_news) return m_news(LangText(text, m_language));
    TFormLink::ShowNews(this, m_language, LangText(text, m_language));
}

void TFAcc1::BeginBusy() { m_busy.begin(); }

void TFAcc1::EndBusy() { m_busy.end(); }

// The chain on opening reads the top ten first. If the club does not answer, it stops. Otherwise,
// logged in, it reads the record and member count; logged out, the count only. Then comes the own
// photo and info, then the chairman. Each path ends in `EndBusy`.
void TFAcc1::ReadOnOpening() {
    BeginBusy();
    m_club.ReadClubTopTen(this, [this](const ClubResult<std::array<TVyxTop10, 10>>& top) {
        m_topRead = top.ok();
        if (top) m_top10 = top.value();
        ShowTop();
        if (!top && top.failure().kind == ClubFailureKind::NoAnswer) {
            // The club does not answer: the rest is not asked (each would wait as long again), and every
            // value shows "No Connect" at once.
            m_gameRead = false;
            m_memberCountFailed = true;
            FillFromUser();
            ShowResults();
            m_chairmanPage->update();
            return EndBusy();
        }
        // The common tail of both paths, run in sequence through the callbacks.
        const auto rest = [this] { ReadOwnPhotoAndInfo([this] { ReadChairman([this] { EndBusy(); }); }); };
        // Logged in, `ReadRecordAndCount` also reads the member count, so it is not asked a second
        // time.
        if (m_club.ClubState() > kClubOut) return ReadRecordAndCount(rest);
        m_club.ReadMemberCount(this, [this, rest](const ClubResult<std::int64_t>& count) {
            if (count) m_memberCount = count.value();
            m_memberCountFailed = !count.ok();
            FillFromUser();
            rest();
        });
    });
}

// Reads the own record and then the member count, one after the other. It then refreshes the
// fields, the results and the enabling before calling `then`.
void TFAcc1::ReadRecordAndCount(std::function<void()> then) {
    m_club.ReadOwnRecord(this, [this, then](const ClubResult<TVyxGame>& record) {
        // A record that could not be read leaves the one the window holds.
        m_gameRead = record.ok();
        m_club.ReadMemberCount(this, [this, then](const ClubResult<std::int64_t>& count) {
            if (count) m_memberCount = count.value();
            m_memberCountFailed = !count.ok();
            // A failed count leaves `m_memberCount` as it was, only raising the failure flag.
            FillFromUser();
            ShowResults();
            UpdateEnabling();
            then();
        });
    });
}

// Works only while logged out and not busy. On success it reads the record and count, then the
// profile, before the busy state ends.
void TFAcc1::CreateAccount() {
    if (m_club.ClubState() != kClubOut || busy()) return;
    BeginBusy();
    m_club.CreateAccount(this, [this](const ClubResult<>& created) {
        if (created) {
            SayNews(kTxtAccountHasBeenCreated);
        } else {
            Say(*created.failure().told);
        }
        UpdateHeaderIcon();
        UpdateStars();
        if (!created) {
            FillFromUser();
            UpdateEnabling();
            return EndBusy();
        }
        // The new login can be saved only when no user file exists yet.
        m_save->setEnabled(!m_club.UserFileFound());
        m_ownPhoto.reset();  // a new account has no photo yet
        ReadRecordAndCount([this] {
            // The profile's result is not used here; the read only comes before the last enabling
            // and `EndBusy`.
            m_club.ReadProfile(m_club.User().Nick, this, [this](const ClubResult<TInfo14>&) {
                UpdateEnabling();
                EndBusy();
            });
        });
    });
}

// Signs out at once while logged in; no club call waits, so there is no busy state. Logged out, it
// logs in with the typed nick and password.
void TFAcc1::LoginClick() {
    if (busy()) return;
    if (m_club.ClubState() != kClubOut) {
        // Signing out forgets the server's session too (and the balance and reserved numbers).
        m_club.Logout();
        m_gameRead = false;
        m_ownPhoto.reset();
        FillFromUser();
        ShowResults();
        UpdateEnabling();
        UpdateHeaderIcon();
        UpdateStars();
        return;
    }
    // A copy, so the nick and password sent stay fixed while the call runs.
    const TVyxUser typed = m_club.User();
    BeginBusy();
    m_club.Login(typed.Nick, typed.Pw, this, [this](const ClubResult<TVyxUser>& user) {
        if (!user) {
            m_gameRead = false;
            // -1 marks the member count as unknown for the next `FillFromUser`.
            m_memberCount = -1;
            Say(*user.failure().told);
            return EndBusy();
        }
        m_save->setEnabled(!m_club.UserFileFound());
        FillFromUser();
        UpdateEnabling();
        UpdateHeaderIcon();
        UpdateStars();
        ReadRecordAndCount([this] { ReadOwnPhotoAndInfo([this] { ReadChairman([this] { EndBusy(); }); }); });
    });
}

// Writes the nick and the encoded password to the user file in the program folder. On a failure
// only the message is shown, and Save stays enabled.
void TFAcc1::SaveClick() {
    const TVyxUser& u = m_club.User();
    // `PwC` is the key-encoded password kept current by the password field, never the plain text.
    const auto written = WriteUserFile(UserFilePath(m_programFolder), {u.Nick, u.PwC});
    if (!written) {
        emit attention({Q(written.error())});
        return;
    }
    m_club.SetUserFileFound(true);
    m_save->setEnabled(false);
    UpdateEnabling();
    UpdateStars();
}

// Removes the user file. After a successful delete, Save is enabled again so the login can be
// stored anew.
void TFAcc1::DeleteClick() {
    const auto deleted = DeleteUserFile(UserFilePath(m_programFolder));
    if (!deleted) emit attention({Q(deleted.error())});
    // The file counts as still found only when the delete failed; `UpdateEnabling` then enables or
    // disables Delete to match.
    m_club.SetUserFileFound(!deleted.ok());
    m_save->setEnabled(deleted.ok());
    UpdateEnabling();
    UpdateStars();
}

}  // namespace korvel
