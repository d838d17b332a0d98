/*
 * The dialog that edits and registers the tournament participant. Each edit writes straight into
 * the caller's `TVyxTour` by reference, and `UpdateState` then recomputes the three lamps and
 * which controls are usable. The usable state comes from the shared logged-in flag and `m_busy`.
 * `CreateClick` sets `m_busy`, shows the wait cursor and hands the record to `CreateTourAccount`.
 * The answer's callback clears `m_busy` and, on success, replaces the record and sets the caller's
 * flag.
 */
#include "lobby/TFAcCreate.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QValidator>

#include <algorithm>

#include "club/ClubSession.h"
#include "club/CountryTables.h"
#include "club/ParticipantFile.h"
#include "club/TextChecks.h"
#include "lobby/LobbyStyle.h"
#include "lobby/TourAccount.h"
#include "presentation/AssetNames.h"
#include "presentation/widgets/CountryPicker.h"
#include "presentation/widgets/ThemePaint.h"
#include "presentation/widgets/WindowStyle.h"
#include "presentation/windows/TFormLink.h"

namespace korvel {

namespace {

// Refuses a typed character outside the allowed characters (Cyrillic letters pass).
class TourTypingFilter : public QValidator {
public:
    using QValidator::QValidator;
    // Each character is checked on its own; a `ValidateText` result of 1 is the refused value.
    // Returning Invalid makes the edit reject the whole change, so a pasted string with one bad
    // character inserts nothing.
    State validate(QString& input, int&) const override {
        for (const QChar c : input)
            if (ValidateText(QString(c).toStdString(), TextKind::Character) == 1) return Invalid;
        return Acceptable;
    }
};

QPixmap Lamp(int value) {
    static const char* const kLamps[] = {"LampR24", "LampY24", "LampG24"};
    // Lamp values 1..3 pick the first..third picture; `clamp` maps 0 or less to the first and
    // anything above 3 to the third.
    return QPixmap(PicturePath(QString::fromLatin1(kLamps[std::clamp(value, 1, 3) - 1])));
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TFAcCreate::TFAcCreate(ClubSession& club, const std::string& programFolder, TVyxTour& record, bool& loggedIn,
                       Language language, int theme, QWidget* parent)
    : QDialog(parent),
      m_club(club),
      m_programFolder(programFolder),
      m_record(record),
      m_loggedIn(loggedIn),
      m_language(language),
      m_theme(theme) {
    setObjectName(QStringLiteral("TFAcCreate"));
    setWindowTitle(LangText(kTxtMyAccount2, language));
    // Every control below is placed at fixed coordinates inside this 210×530 client area.
    setFixedSize(kClientWidth, kClientHeight);
    const TThemeColors& colours = ThemeColors(theme);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image1"));
    icon->setPixmap(QPixmap(PicturePath(QStringLiteral("Account48")))
                        .scaled(36, 36, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    icon->setGeometry(5, 5, 36, 36);
    auto* caption = new QLabel(LangText(kTxtMyAccount2, language), this);
    caption->setObjectName(QStringLiteral("Caption"));
    caption->setFont(LobbyFont(24, language, true));
    caption->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(ToQColor(colours.LabelColor).name()));
    caption->setGeometry(45, 5, kClientWidth - 50, 36);
    auto* line = new QWidget(this);
    line->setObjectName(QStringLiteral("Panel1"));
    line->setStyleSheet(QStringLiteral("background: rgb(255, 0, 0);"));
    line->setGeometry(5, 45, kClientWidth - 10, 2);

    const QFont labelFont = LobbyFont(16, language, true);
    const QFont editFont = LobbyFont(15, language);
    auto makeLabel = [&](const QString& text, int top) {
        auto* label = new QLabel(text, this);
        StyleLabel(label, theme, labelFont);
        label->setGeometry(8, top, kClientWidth - 16, 20);
        return label;
    };
    // The validator is parented to its edit, so it is deleted together with the edit.
    auto makeEdit = [&](const char* name, int top, int maxLength) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        StyleEdit(edit, theme, editFont);
        edit->setMaxLength(maxLength);
        edit->setGeometry(8, top, kClientWidth - 46, 26);
        edit->setValidator(new TourTypingFilter(edit));
        return edit;
    };
    auto makeBox = [&](const char* name, int top) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setFont(editFont);
        box->setGeometry(8, top, kClientWidth - 16, 26);
        return box;
    };
    // With a width of 210 the edits run from x 8 to 172, and their lamp sits at x 178 to 202 on
    // the same line, one pixel lower.
    auto makeLamp = [&](int field, QLineEdit* edit) {
        m_lamps[field] = new QLabel(this);
        m_lamps[field]->setObjectName(QStringLiteral("Lamp%1").arg(field + 1));
        m_lamps[field]->setGeometry(kClientWidth - 32, edit->y() + 1, 24, 24);
    };

    makeLabel(LangText(kTxtNick2, language) + QLatin1Char(':'), 52);
    m_nick = makeEdit("EditNick", 72, 12);
    makeLamp(0, m_nick);
    makeLabel(LangText(kTxtCountry, language) + QLatin1Char(':'), 102);
    m_picker = new CountryPicker(this, language);
    m_picker->setColors(ToQColor(colours.EditColor), ToQColor(colours.TextColor));
    m_continent = m_picker->continentBox();
    m_country = m_picker->countryBox();
    // The picker's combo boxes take the dialog's edit font and are then positioned here, under the
    // country label.
    for (QComboBox* box : {m_continent, m_country}) box->setFont(editFont);
    m_continent->setGeometry(8, 122, kClientWidth - 16, 26);
    m_country->setGeometry(8, 152, kClientWidth - 16, 26);
    makeLabel(LangText(kTxtCity, language) + QLatin1Char(':'), 182);
    m_city = makeEdit("EditCity", 202, 15);
    makeLamp(1, m_city);
    makeLabel(LangText(kTxtSex, language) + QLatin1Char(':'), 232);
    m_sex = makeBox("ComboSex", 252);
    // Index 0 is male and 1 female; the sex handler and `FillFromRecord` rely on this order to map
    // to 'M' and 'W'.
    m_sex->addItems({LangText(kTxtMale, language), LangText(kTxtFemale, language)});
    makeLabel(LangText(kTxtEMailColon, language), 282);
    m_email = makeEdit("EditEMail", 302, 15);
    makeLamp(2, m_email);
    makeLabel(LangText(kTxtKey, language) + QLatin1Char(':'), 332);
    m_key = new QLineEdit(this);
    m_key->setObjectName(QStringLiteral("EditKey"));
    // The key box is read-only and uses a smaller 11 px face than the 15 px edits.
    StyleEdit(m_key, theme, LobbyFont(11, language));
    m_key->setReadOnly(true);
    m_key->setGeometry(8, 352, kClientWidth - 16, 24);

    m_create = new QPushButton(LangText(kTxtCreate, language), this);
    m_create->setObjectName(QStringLiteral("ButtonCreate"));
    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("ButtonOk"));
    for (QPushButton* b : {m_create, m_ok}) StyleButton(b, theme, LobbyFont(22, language, true));
    m_create->setGeometry(8, 412, kClientWidth - 16, 45);
    m_ok->setGeometry(8, 470, kClientWidth - 16, 45);
    connect(m_create, &QPushButton::clicked, this, &TFAcCreate::CreateClick);
    // Ok only accepts; `UpdateState` disables it while a registration runs.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    // `textEdited` fires only for the user's typing, not for `setText`, so `FillFromRecord` does
    // not write the record back into itself.
    connect(m_nick, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_record.Nick = t.toStdString();
        UpdateState();
    });
    connect(m_city, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_record.City = t.toStdString();
        UpdateState();
    });
    connect(m_email, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_record.Email = t.toStdString();
        UpdateState();
    });
    // The country does not take part in any lamp, so it is only stored and `UpdateState` is not
    // called.
    connect(m_picker, &CountryPicker::flagCodeChanged, this,
            [this](const QString& code) { m_record.Country = code.toStdString(); });
    // `activated` fires only on the user's choice, so setting the index from the record does not
    // rewrite `Sex`.
    connect(m_sex, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { m_record.Sex.assign(1, index == 0 ? 'M' : 'W'); });

    // The key is drawn once, when the window opens for a player without an account.
    if (!m_loggedIn) m_record.Key = MakeParticipantKey(kKeyLength);
    // This runs after the key is drawn, so the key box shows the new key.
    FillFromRecord();
}

// If the window is destroyed while a registration runs, the pushed wait cursor is popped here. The
// callback pops it only while `m_busy` is still set, so it is popped once.
TFAcCreate::~TFAcCreate() {
    if (m_busy) QApplication::restoreOverrideCursor();
}

void TFAcCreate::reject() {
    // Closing waits for the answer of a registration under way.
    if (!m_busy) QDialog::reject();
}

void TFAcCreate::FillFromRecord() {
    m_nick->setText(Q(m_record.Nick));
    m_city->setText(Q(m_record.City));
    m_email->setText(Q(m_record.Email));
    m_key->setText(Q(m_record.Key));
    m_key->setCursorPosition(0);
    // Any value other than "M", an empty one included, shows the second entry.
    m_sex->setCurrentIndex(m_record.Sex == "M" ? 0 : 1);
    FillCountries();
    UpdateState();
}

void TFAcCreate::FillCountries() { m_picker->fill(m_record.Country); }

// Create needs the nick and the city at lamp 2 or 3, with Cyrillic allowed, but the e-mail exactly
// at 3. A nick "Иван" at 2 passes, while an e-mail at 2 keeps Create disabled.
void TFAcCreate::UpdateState() {
    m_lampValues[0] = ValidateText(m_record.Nick, TextKind::Nick);
    m_lampValues[1] = ValidateText(m_record.City, TextKind::City);
    m_lampValues[2] = ValidateText(m_record.Email, TextKind::EMail);
    for (int i = 0; i < 3; ++i) m_lamps[i]->setPixmap(Lamp(m_lampValues[i]));
    // Inputs are open only before an account exists and while no request runs. After a successful
    // registration everything stays read-only.
    const bool open = !m_loggedIn && !m_busy;
    for (QWidget* w : std::initializer_list<QWidget*>{m_nick, m_city, m_email, m_continent, m_country, m_sex})
        w->setEnabled(open);
    m_create->setEnabled(open && m_lampValues[0] >= 2 && m_lampValues[1] >= 2 && m_lampValues[2] == 3);
    m_ok->setEnabled(!m_busy);
}

void TFAcCreate::Say(const QString& text) {
    if (m_attention)
        m_attention(text);
    else
        TFormLink::ShowAttention(this, m_language, text);
}

void TFAcCreate::CreateClick() {
    // Guards against a second click or a programmatic call while a request runs, after login, or
    // while the fields are still refused.
    if (m_busy || m_loggedIn || !m_create->isEnabled()) return;
    m_busy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // `m_busy` is set before this call, so the inputs, Create and Ok are all disabled for the time
    // of the request.
    UpdateState();
    CreateTourAccount(m_club, m_programFolder, m_record, this,
                      [this](TourCreateResult result, const TVyxTour& participant) {
                          // The cursor is restored only if `m_busy` is still set, which keeps the
                          // destructor and this callback from popping it twice.
                          if (m_busy) QApplication::restoreOverrideCursor();
                          m_busy = false;
                          switch (result) {
                              case TourCreateResult::Created:
                                  // The server's participant replaces the caller's record, and the
                                  // caller's logged-in flag is set. `UpdateState` then locks every
                                  // input and disables Create.
                                  m_record = participant;
                                  m_loggedIn = true;
                                  UpdateState();
                                  if (m_news)
                                      m_news(LangText(kTxtAccountWasCreated, m_language));
                                  else
                                      TFormLink::ShowNews(this, m_language, LangText(kTxtAccountWasCreated, m_language),
                                                          QString(), m_theme);
                                  return;
                              // Builds the message from the translated words around the quoted
                              // participant file name. `UpdateState` reopens the inputs because
                              // `m_busy` is already false.
                              case TourCreateResult::FileExists:
                                  UpdateState();
                                  Say(LangText(kTxtFile, m_language) + QStringLiteral(" \"") +
                                      QString::fromLatin1(kParticipantFileName.data(),
                                                          static_cast<qsizetype>(kParticipantFileName.size())) +
                                      QStringLiteral("\" ") + LangText(kTxtAlreadyExists, m_language));
                                  return;
                              case TourCreateResult::DiskFailed:
                                  UpdateState();
                                  Say(LangText(kTxtFailedToCreateAccountOnDisk, m_language));
                                  return;
                              case TourCreateResult::ServerFailed:
                                  UpdateState();
                                  Say(LangText(kTxtFailedToCreateAccountOnServer, m_language));
                                  return;
                          }
                      });
}

void TFAcCreate::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintLobbyBackground(p, this, m_theme);
}

}  // namespace korvel
