// The account window's pages of the currency, the own profile and the chairman.

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QValidator>

#include <algorithm>
#include <climits>

#include "club/ClubSession.h"
#include "club/TextChecks.h"
#include "club/ui/AccountPage.h"
#include "club/ui/MemberPhoto.h"
#include "club/ui/TFAcc1.h"
#include "club/ui/TFAcc2.h"
#include "presentation/AssetNames.h"
#include "presentation/FramePlayer.h"
#include "presentation/widgets/WindowStyle.h"
#include "presentation/windows/TFormLink.h"

namespace korvel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A nick as the account's nick field takes it: letters of the allowed set, no Cyrillic, no spaces.
class NickFilter : public QValidator {
public:
    using QValidator::QValidator;
    // Each character is checked on its own with ValidateAccountText as a Character. A result below
    // 2 for any one of them makes the whole input Invalid, so the typed or pasted text is refused.
    // There is no Intermediate state, and an empty input is Acceptable.
    State validate(QString& input, int&) const override {
        for (const QChar c : input)
            if (ValidateAccountText(QString(c).toStdString(), AccountTextKind::Character) < 2) return Invalid;
        return Acceptable;
    }
};

// Row shades picked by row parity (i % 2): a see-through dark blue and a see-through white, so
// neighbouring rows alternate.
const QBrush kRowShade[2] = {QColor(0, 0, 80, 40), QColor(255, 255, 255, 60)};

// The balance's font height and how much lower it is drawn, by its number of digits.
std::pair<int, int> BalanceFont(int digits) {
    // The digit count is clamped to 1..7, so step runs 0..6. One digit gives height 48 and no
    // drop. Five digits give step 4: height 32, drawn 8 pixels lower. Seven or more digits all get
    // 24 and 12.
    const int step = std::clamp(digits, 1, 7) - 1;
    return {48 - 4 * step, 2 * step};
}

// A photo (or the picture for no photo) at `at`, in the frame that surrounds it by 20 pixels.
void DrawPhoto(QPainter& p, QPoint at, const std::optional<QImage>& photo, bool woman) {
    // A photo is scaled into kMemberPhotoSize. Without one, the no-photo picture is chosen by
    // `woman`. The frame is drawn last, 20 pixels up and left, so it lies over the photo's edges.
    if (photo) {
        p.drawImage(QRect(at, kMemberPhotoSize), *photo);
    } else {
        p.drawPixmap(at, QPixmap(PicturePath(woman ? QStringLiteral("GAcNoF") : QStringLiteral("GAcNoM"))));
    }
    p.drawPixmap(at - QPoint(20, 20), QPixmap(PicturePath(QStringLiteral("GAcFrame"))));
}

// Shaded rows of 31 pixels with a 27 x 27 icon and a text each.
void DrawRows(QPainter& p, QRect area, const QStringList& icons, const QStringList& texts, const QFont& font) {
    // The number of rows follows `icons`, not `texts`. texts.value(i) yields an empty string past
    // the list's end, so an empty list draws the icons over blank rows. The logged-out About page
    // and the unread chairman use this.
    p.setFont(font);
    for (int i = 0; i < icons.size(); ++i) {
        const QRect row(area.left(), area.top() + 31 * i, area.width(), 31);
        p.fillRect(row, kRowShade[i % 2]);
        p.drawPixmap(QRect(row.left() + 4, row.top() + 2, 27, 27), QPixmap(PicturePath(icons[i])));
        // The text starts 38 pixels in, past the 27-pixel icon, and is elided to the row's width
        // so a long entry never runs over the shade.
        const QRect textRect = row.adjusted(38, 0, -4, 0);
        p.setPen(QColor(20, 20, 90));
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(texts.value(i), Qt::ElideRight, textRect.width()));
    }
}

// The profile's texts in the order the pages show them.
QStringList ProfileTexts(const TInfo14& i) {
    // Entry i is paired with kProfileIcons[i] in DrawRows. The chairman's page drops the first two
    // entries (the names), so chairman row r shows entry r + 2.
    QStringList t;
    for (const std::string* s : {&i.Name1, &i.Name2, &i.About, &i.Telephone, &i.EMailO, &i.WebSite, &i.Skype, &i.OK,
                                 &i.VK, &i.Telegram, &i.FaceBook, &i.Twitter, &i.Instagramm, &i.YouTube})
        t << Q(*s);
    return t;
}

const QStringList kProfileIcons = {
    QStringLiteral("GAcName1"),      QStringLiteral("GAcName2"),    QStringLiteral("GAcAbout"),
    QStringLiteral("GAcTelephone"),  QStringLiteral("GAcEMail"),    QStringLiteral("GAcWebSite"),
    QStringLiteral("GAcSkype"),      QStringLiteral("GAcOK"),       QStringLiteral("GAcVK"),
    QStringLiteral("GAcTelegram"),   QStringLiteral("GAcFaceBook"), QStringLiteral("GAcTwitter"),
    QStringLiteral("GAcInstagramm"), QStringLiteral("GAcYouTube")};

// Chairman rows (About .. YouTube) whose text is a link; the others are copied.
constexpr bool kChairmanLinkRow[12] = {false, false, false, true, false, true, true, false, true, true, true, true};

// The text is drawn twice: a shadow one pixel down and right in see-through dark blue, then yellow
// on top.
void DrawHeading(QPainter& p, QRect r, const QString& text, Language language, int height = 22) {
    p.setFont(WindowFont(QStringLiteral("Comic Sans MS"), height, language, true));
    p.setPen(QColor(0, 0, 90, 120));
    p.drawText(r.translated(1, 1), Qt::AlignCenter, text);
    p.setPen(Qt::yellow);
    p.drawText(r, Qt::AlignCenter, text);
}

}  // namespace

// Rows are 31 pixels high from y 40, so row 11 spans y 381 to 411. Drawing, the hand area and hit
// testing all use this one function, which keeps them in step.
QRect TFAcc1::ChairmanRow(int row) { return {260, 40 + 31 * row, 440, 31}; }

// The name line joins Name1 and Name2 even when the chairman's profile has not been read.
// DrawChairman leaves that line out unless m_chairmanRead is set.
QStringList TFAcc1::chairmanLines() const {
    if (!m_topRead) return {LangText(kTxtNoConnect, m_language)};
    const TVyxTop10& first = m_top10[0];
    if (first.Nick.empty()) return {};  // nobody has played a rated game yet: the club has no chairman
    return {Q(m_chairmanInfo.Name1) + QLatin1Char(' ') + Q(m_chairmanInfo.Name2), Q(first.Nick), Q(first.City)};
}

std::optional<std::int64_t> TFAcc1::balance() const { return m_club.Balance(); }

// The left column holds the top-up button and the coin animation. The right column (x 485, width
// 210) holds the transfer controls over the four shaded bands DrawVyxs paints.
QWidget* TFAcc1::BuildVyxsPage() {
    m_vyxsPage = new AccountPage("PageVyxs");
    m_vyxsPage->draw = [this](QPainter& p) { DrawVyxs(p); };
    const QFont buttonFont = WindowFont(QStringLiteral("Comic Sans MS"), 18, m_language, true);
    m_addVyxs = new QPushButton(m_vyxsPage);
    m_addVyxs->setObjectName(QStringLiteral("ButtonAddVyxs"));
    m_addVyxs->setFont(buttonFont);
    m_addVyxs->setGeometry(20, 160, 395, 44);
    m_coin = new FramePlayer(m_vyxsPage);
    m_coin->setObjectName(QStringLiteral("GVyxsGIF"));
    if (m_coin->load(QStringLiteral("GVyxsGIF"))) {
        const QSize size = m_coin->frameSize();
        // The coin is centred in the 395-pixel column and in the 225-pixel band below y 215, but
        // never placed above 215. A 195 x 125 frame lands at (120, 265).
        m_coin->move(20 + (395 - size.width()) / 2, 215 + std::max(0, (225 - size.height()) / 2));
        m_coin->start();
    }
    const int x = 485, w = 210;
    m_amount = new QSpinBox(m_vyxsPage);
    m_amount->setObjectName(QStringLiteral("SpinTransferAmount"));
    m_amount->setFont(WindowFont(QStringLiteral("Comic Sans MS"), 20, m_language, true));
    m_amount->setGeometry(x + 5, 56, w - 10, 38);
    // The range stays 0..0 until UpdateVyxsEnabling sets the maximum from the balance that has
    // been read.
    m_amount->setRange(0, 0);
    m_amount->setStyleSheet(QStringLiteral("color: red; background: rgb(255, 255, 200);"));
    m_target = new QLineEdit(m_vyxsPage);
    m_target->setObjectName(QStringLiteral("EditTransferNick"));
    m_target->setFont(WindowFont(QStringLiteral("Comic Sans MS"), 20, m_language, true));
    m_target->setStyleSheet(QStringLiteral("color: red; background: rgb(255, 255, 200);"));
    m_target->setMaxLength(12);
    m_target->setValidator(new NickFilter(m_target));
    m_target->setGeometry(x + 5, 106, w - 10, 38);
    m_transfer = new QPushButton(m_vyxsPage);
    m_transfer->setObjectName(QStringLiteral("ButtonTransfer"));
    m_transfer->setFont(buttonFont);
    m_transfer->setGeometry(x + 5, 154, w - 10, 40);
    m_vyxsRefresh = new QPushButton(m_vyxsPage);
    m_vyxsRefresh->setObjectName(QStringLiteral("ButtonVyxsRefresh"));
    m_vyxsRefresh->setFont(buttonFont);
    m_vyxsRefresh->setGeometry(x + 5, 204, w - 10, 40);

    // These first values are set before the signals are connected, so they reach neither the
    // session's fields nor UpdateVyxsEnabling.
    m_amount->setValue(0);
    m_target->setText(Q(m_club.TransferNick));
    // The session holds the last amount and nick. UpdateVyxsEnabling and TransferClick read them
    // from there, so every edit is written back at once.
    connect(m_amount, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        m_club.TransferAmount = value;
        UpdateVyxsEnabling();
    });
    connect(m_target, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_club.TransferNick = text.toStdString();
        UpdateVyxsEnabling();
    });
    connect(m_addVyxs, &QPushButton::clicked, this, &TFAcc1::AddVyxsClick);
    connect(m_transfer, &QPushButton::clicked, this, &TFAcc1::TransferClick);
    connect(m_vyxsRefresh, &QPushButton::clicked, this, &TFAcc1::RefreshVyxs);
    return m_vyxsPage;
}

QWidget* TFAcc1::BuildAboutPage() {
    m_aboutPage = new AccountPage("PageAbout");
    m_aboutPage->draw = [this](QPainter& p) { DrawAbout(p); };
    m_aboutRefresh = new QPushButton(m_aboutPage);
    m_aboutRefresh->setObjectName(QStringLiteral("ButtonAboutRefresh"));
    m_aboutRefresh->setFont(WindowFont(QStringLiteral("Comic Sans MS"), 18, m_language, true));
    m_aboutRefresh->setGeometry(10, 340, 240, 44);
    connect(m_aboutRefresh, &QPushButton::clicked, this, &TFAcc1::AboutRefreshClick);
    return m_aboutPage;
}

QWidget* TFAcc1::BuildChairmanPage() {
    m_chairmanPage = new AccountPage("PageChairman");
    m_chairmanPage->draw = [this](QPainter& p) { DrawChairman(p); };
    m_chairmanPage->handArea = QRect(ChairmanRow(0).topLeft(), ChairmanRow(11).bottomRight());
    // Rows are tested in order and the first that holds the point is handled. A click between or
    // outside the rows does nothing.
    m_chairmanPage->clicked = [this](QPoint at) {
        for (int r = 0; r < 12; ++r)
            if (ChairmanRow(r).contains(at)) return ChairmanRowClick(r);
    };
    return m_chairmanPage;
}

// The tab indexes are the Page values, so the pages must sit in the tab widget in that order.
void TFAcc1::RelabelPages() {
    const Language l = m_language;
    m_pages->setTabText(PageVyxs, LangText(kTxtVyxs, l));
    m_pages->setTabText(PageAbout, LangText(kTxtAboutMe, l));
    m_pages->setTabText(PageChairman, LangText(kTxtTheChairman, l));
    m_addVyxs->setText(LangText(kTxtAddVyxsToAccount, l));
    m_amount->setToolTip(LangText(kTxtTransferAmount, l));
    m_target->setToolTip(LangText(kTxtTransferTargetNick, l));
    m_target->setPlaceholderText(LangText(kTxtNick2, l));
    m_transfer->setText(LangText(kTxtTransferVyxs, l));
    m_vyxsRefresh->setText(LangText(kTxtRefresh2, l));
    m_aboutRefresh->setText(LangText(kTxtRefresh2, l));
}

void TFAcc1::UpdateVyxsEnabling() {
    // This can be called before BuildVyxsPage has made the controls; it does nothing until they
    // exist.
    if (m_amount == nullptr) return;
    const bool in = m_club.ClubState() > kClubOut;
    const auto funds = balance();
    // Paying needs a logged-in state and a balance that was read and is at least 1. A failed read
    // leaves `funds` empty and turns the transfer controls off.
    const bool canPay = in && funds && *funds >= 1;
    m_addVyxs->setEnabled(in);
    m_vyxsRefresh->setEnabled(in);
    m_aboutRefresh->setEnabled(in);
    m_amount->setEnabled(canPay);
    m_target->setEnabled(canPay);
    // The spin box holds an int, so a balance above INT_MAX is capped there.
    const int most = canPay ? static_cast<int>(std::min<std::int64_t>(*funds, INT_MAX)) : 0;
    if (m_amount->maximum() != most) {
        // `wanted` is taken before setMaximum because lowering the maximum clamps the value, and
        // the value signal rewrites TransferAmount. That signal calls this method again, but the
        // maximum then already matches, so it stops. With balance 50 and a stored 80, the maximum
        // and the value become 50.
        const int wanted = std::clamp(m_club.TransferAmount, 0, most);
        m_amount->setMaximum(most);
        m_amount->setValue(wanted);
    }
    const std::string& target = m_club.TransferNick;
    // A transfer needs an amount of at least 1 and a non-empty target that is not the own nick.
    m_transfer->setEnabled(canPay && m_club.TransferAmount >= 1 && !target.empty() && target != m_club.User().Nick);
    // The balance is painted by the page, so it is repainted whenever the enabling is worked out
    // again.
    if (m_vyxsPage) m_vyxsPage->update();
}

void TFAcc1::DrawVyxs(QPainter& p) {
    p.drawPixmap(20, 20, QPixmap(PicturePath(QStringLiteral("GVyxs128"))));
    p.drawPixmap(287, 5, QPixmap(PicturePath(QStringLiteral("GVyxsT128"))));
    const auto funds = balance();
    // A read balance is drawn as a number over the GVyxsT128 picture. A logged-in state without
    // one shows "No Connect" at height 20 and no drop. Logged out with nothing read, the box stays
    // empty.
    if (funds || m_club.ClubState() > kClubOut) {
        const QString text = funds ? QString::number(*funds) : LangText(kTxtNoConnect, m_language);
        const auto [height, lower] = funds ? BalanceFont(static_cast<int>(text.size())) : std::pair{20, 0};
        p.setFont(WindowFont(QStringLiteral("Comic Sans MS"), height, m_language, true));
        const QRect box(287, 5 + lower, 128, 128);
        p.setPen(QColor(90, 50, 0));
        p.drawText(box.translated(2, 2), Qt::AlignCenter, text);
        p.setPen(Qt::yellow);
        p.drawText(box, Qt::AlignCenter, text);
    }
    DrawHeading(p, QRect(485, 8, 210, 40), LangText(kTxtTransfer, m_language), m_language);
    // The four bands lie at y 50, 100, 150 and 200, behind the amount, the nick, Transfer and
    // Refresh.
    for (int i = 0; i < 4; ++i) p.fillRect(QRect(485, 50 + 50 * i, 210, 50), kRowShade[i % 2]);
}

void TFAcc1::DrawAbout(QPainter& p) {
    const TVyxUser& u = m_club.User();
    const bool in = m_club.ClubState() > kClubOut;
    DrawHeading(p, QRect(10, 2, 240, 26), LangText(kTxtAboutMe, m_language), m_language);
    // Logged out, the own photo is not shown. Any Sex other than "M" takes the female no-photo
    // picture, an empty value included.
    DrawPhoto(p, QPoint(30, 50), in ? m_ownPhoto : std::nullopt, u.Sex != "M");
    p.setFont(WindowFont(QStringLiteral("Comic Sans MS"), 16, m_language, true));
    if (in) {
        // The lower page is light: its lines are dark.
        p.setPen(QColor(20, 20, 110));
        p.drawText(QRect(10, 395, 240, 26), Qt::AlignCenter, Q(u.Nick));
    }
    const QFont font = WindowFont(QStringLiteral("Comic Sans MS"), 15, m_language, true);
    // The rows area is 14 rows of 31 pixels. Logged out, only the icons show.
    DrawRows(p, QRect(260, 6, 440, 14 * 31), kProfileIcons, in ? ProfileTexts(u.Info) : QStringList(), font);
}

void TFAcc1::DrawChairman(QPainter& p) {
    DrawHeading(p, QRect(0, 2, width(), 34),
                LangText(kTxtChairmanOfClub, m_language) + QStringLiteral(" \"") + LangText(kTxtGameTitle, m_language) +
                    QLatin1Char('"'),
                m_language, 20);
    // A chairman exists only once the top ten is read and its first nick is not empty. Without
    // one, the male no-photo picture is used.
    const TVyxTop10* first = m_topRead && !m_top10[0].Nick.empty() ? &m_top10[0] : nullptr;
    DrawPhoto(p, QPoint(30, 60), m_chairmanPhoto, first != nullptr && first->Sex != "M");
    p.setFont(WindowFont(QStringLiteral("Comic Sans MS"), 16, m_language, true));
    p.setPen(QColor(20, 20, 110));
    const auto line = [&](int y, const QString& text) {
        p.drawText(QRect(5, y, 250, 24), Qt::AlignCenter, p.fontMetrics().elidedText(text, Qt::ElideRight, 250));
    };
    const QStringList lines = chairmanLines();
    // One line means the "No Connect" case, drawn lower at y 360. Three lines mean a chairman, and
    // the name line appears only after the profile was read. No lines means the club has no rated
    // player.
    if (lines.size() == 1) line(360, lines[0]);
    if (lines.size() == 3) {
        if (m_chairmanRead) line(352, lines[0]);
        line(378, lines[1]);
        line(404, lines[2]);
    }
    QStringList texts;
    // The two names are shown under the photo, so the rows start with About. Until the profile is
    // read they are blank.
    if (m_chairmanRead) texts = ProfileTexts(m_chairmanInfo).mid(2);
    const QFont font = WindowFont(QStringLiteral("Comic Sans MS"), 15, m_language, true);
    DrawRows(p, QRect(ChairmanRow(0).topLeft(), ChairmanRow(11).bottomRight()), kProfileIcons.mid(2), texts, font);
}

// No request is made, so the window is not marked busy.
void TFAcc1::AddVyxsClick() {
    if (m_club.ClubState() == kClubOut) return;
    // The clipboard gets the nick, '#' and the refill text, and the two attention lines follow.
    QGuiApplication::clipboard()->setText(Q(m_club.User().Nick) + QLatin1Char('#') + LangText(kTxtRefill, m_language));
    emit attention(
        {LangText(kTxtAddCommentWhenYouPay, m_language), LangText(kTxtVyxsCreditedWithin24Hours, m_language)});
    // An empty top-up address opens nothing. Otherwise the address is opened with "100" appended,
    // through the link handler when one is set.
    const QUrl page = m_club.topUpPage();
    if (!page.isEmpty()) {
        const QUrl withAmount(page.toString() + QStringLiteral("100"));
        if (m_openLink) {
            m_openLink(withAmount);
        } else {
            QDesktopServices::openUrl(withAmount);
        }
    }
}

void TFAcc1::RefreshVyxs() {
    if (m_club.ClubState() == kClubOut || busy()) return;
    BeginBusy();
    // The answer itself is not looked at. balance() reads the session again, which holds the new
    // value or nothing after a failure.
    m_club.ReadBalance(this, [this](const ClubResult<std::int64_t>&) {
        UpdateVyxsEnabling();
        EndBusy();
    });
}

void TFAcc1::TransferClick() {
    if (m_club.ClubState() == kClubOut || busy()) return;
    const int amount = m_amount->value();
    const std::string target = m_target->text().toStdString();
    // The amount and nick are stored before any check, so they stay in the session even when the
    // transfer is refused or declined.
    m_club.TransferAmount = amount;
    m_club.TransferNick = target;
    // The session's refusal is checked before the question, so an invalid transfer is never asked
    // about.
    if (const TLangText* refusal = m_club.TransferRefusal(amount, target)) return Say(*refusal);
    const QString question = LangText(kTxtReallyTransferToMember, m_language) + QStringLiteral(" \"") + Q(target) +
                             QStringLiteral("\" ") + QString::number(amount) + QLatin1Char(' ') +
                             LangText(kTxtVyxs, m_language) + QLatin1Char('?');
    const bool yes = m_confirm ? m_confirm(question) : TFormLink::AskYesNo(this, m_language, question);
    if (!yes) return;
    BeginBusy();
    // On failure the session's own text for it is shown. On success the good-news window is used.
    m_club.Transfer(target, amount, this, [this](const ClubResult<>& sent) {
        EndBusy();
        UpdateVyxsEnabling();
        if (sent) return SayNews(kTxtTransferSuccessful);
        Say(*sent.failure().told);
    });
}

void TFAcc1::FetchPhoto(const std::string& nick, std::function<void(std::optional<QImage>)> done) {
    FetchMemberPhoto(m_club, nick, this, std::move(done));
}

void TFAcc1::ReadOwnPhotoAndInfo(std::function<void()> then) {
    // Logged out, nothing is read and `then` runs at once.
    if (m_club.ClubState() == kClubOut) return then();
    // The nick is copied so the profile read after the photo is for the same nick, even if User()
    // changes meanwhile.
    const std::string nick = m_club.User().Nick;
    FetchPhoto(nick, [this, nick, then](std::optional<QImage> photo) {
        m_ownPhoto = std::move(photo);
        // The profile's result is not used here. DrawAbout paints from the session's user record.
        m_club.ReadProfile(nick, this, [this, then](const ClubResult<TInfo14>&) {
            m_aboutPage->update();
            then();
        });
    });
}

void TFAcc1::ReadChairman(std::function<void()> then) {
    const std::string nick = m_topRead ? m_top10[0].Nick : std::string();
    // With no chairman the old photo and read flag are cleared and `then` runs at once.
    if (nick.empty()) {
        m_chairmanRead = false;
        m_chairmanPhoto.reset();
        m_chairmanPage->update();
        return then();
    }
    // The photo is fetched even when the profile read fails. Failure empties m_chairmanInfo and
    // clears m_chairmanRead, so no profile row shows or reacts to clicks.
    m_club.ReadProfile(nick, this, [this, nick, then](const ClubResult<TInfo14>& read) {
        m_chairmanRead = read.ok();
        m_chairmanInfo = read ? read.value() : TInfo14{};
        FetchPhoto(nick, [this, then](std::optional<QImage> photo) {
            m_chairmanPhoto = std::move(photo);
            m_chairmanPage->update();
            then();
        });
    });
}

void TFAcc1::AboutRefreshClick() {
    if (m_club.ClubState() == kClubOut || busy()) return;
    // The profile window starts with the current own photo. Its attention lines are passed on
    // through this window's signal.
    TFAcc2 profile(m_club, m_programFolder, m_language, m_ownPhoto, this);
    connect(&profile, &TFAcc2::attention, this, &TFAcc1::attention);
    if (m_profileRunner) {
        m_profileRunner(profile);
    } else {
        profile.exec();
    }
    // The photo is taken back after the profile window returns, since it may have uploaded a new
    // one.
    m_ownPhoto = profile.ownPhoto();
    m_aboutPage->update();
    BeginBusy();
    // The window stays busy until the chairman's profile and photo are read again; the callback
    // releases it.
    ReadChairman([this] { EndBusy(); });
}

void TFAcc1::ChairmanRowClick(int row) {
    // Clicks do nothing until the chairman's profile is read.
    if (!m_chairmanRead || row < 0 || row >= 12) return;
    // Chairman row r is profile entry r + 2. Row 3, for example, is the website entry.
    const QString text = ProfileTexts(m_chairmanInfo).value(row + 2);
    if (text.isEmpty()) return;
    // Only link rows whose text WebLink accepts are opened. Any other non-empty text, including a
    // link row that is not a valid address, is copied.
    if (kChairmanLinkRow[row]) {
        if (const auto link = WebLink(text)) {
            if (m_openLink) {
                m_openLink(*link);
            } else {
                QDesktopServices::openUrl(*link);
            }
            return;
        }
    }
    QGuiApplication::clipboard()->setText(text);
    SayNews(kTxtCopiedToClipboard);
}

}  // namespace korvel
