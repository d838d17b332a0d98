/*
 * Edits the passport kept in the configuration: each edit is checked at once, stored only while
 * both the nick and the city pass, and shown by a red, yellow or green lamp beside its field. The
 * constructor loads the fields from the configuration and runs Revalidate before connecting any
 * signal, so the lamps and "Ok" match the stored passport from the start. NickEdited and
 * CityEdited revalidate and store; the country and the sex are stored as soon as they are picked.
 * done keeps the window open until both checks pass, whichever way it is closed.
 */
#include "club/ui/TFormServerInfo.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QValidator>

#include "club/TextChecks.h"
#include "presentation/AssetNames.h"
#include "presentation/widgets/ArmedButton.h"
#include "presentation/widgets/CountryPicker.h"
#include "presentation/widgets/TVyxLabel.h"
#include "presentation/widgets/ThemePaint.h"
#include "presentation/widgets/WindowStyle.h"
#include "storage/Configuration.h"

namespace korvel {

namespace {

const QString kFamily = QStringLiteral("Comic Sans MS");

// Refuses a text holding a character the club does not allow in a nick or a city (a typed character or a
// pasted text); deleting always passes.
class PassportCharacters : public QValidator {
public:
    using QValidator::QValidator;
    // Each character is checked on its own with the Character kind, and a result of 1 means
    // refused. An empty text has no characters, so it is Acceptable here and is left to the Nick
    // and City checks in Revalidate.
    State validate(QString& input, int&) const override {
        for (const QChar c : input) {
            if (ValidateText(QString(c).toStdString(), TextKind::Character) == 1) return Invalid;
        }
        return Acceptable;
    }
};

// 3 or more gives green, 2 gives yellow, and anything else gives red, including 0.
QString LampName(int state) {
    return state >= 3 ? QStringLiteral("LampG24") : state == 2 ? QStringLiteral("LampY24") : QStringLiteral("LampR24");
}

QString Css(const QColor& c) { return c.name(); }

// Cuts by QString characters before converting to UTF-8. For example, a city typed as
// "Novosibirsk" (11 characters, allowed by kCityTyped) is stored as "Novosibirs" (kCityStored is
// 10). The nick field's maxLength is already kNickStored, so its cut never shortens anything.
std::string CutCharacters(const QString& text, int count) { return text.left(count).toStdString(); }

}  // namespace

TFormServerInfo::TFormServerInfo(Configuration& configuration, Language language, int theme, QWidget* parent)
    : QDialog(parent), m_config(configuration), m_language(language), m_theme(theme) {
    setObjectName(QStringLiteral("TFormServerInfo"));
    setFixedSize(kClientWidth, kClientHeight);
    setWindowTitle(LangText(kTxtPassport, language));
    const TThemeColors& colors = ThemeColors(theme);
    const QColor edit = ToQColor(colors.EditColor), text = ToQColor(colors.TextColor);
    const QFont font = WindowFont(kFamily, 18, language);

    const auto label = [&](const TLangText& caption, int y) {
        auto* l = new QLabel(LangText(caption, language) + QLatin1Char(':'), this);
        l->setFont(font);
        l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Css(text)));
        l->setGeometry(5, y, 200, 20);
        return l;
    };
    const QString fieldStyle = QStringLiteral("background: %1; color: %2;").arg(Css(edit), Css(text));
    const auto field = [&](const char* name, int y, int maxLength) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setFont(font);
        e->setStyleSheet(fieldStyle);
        e->setMaxLength(maxLength);
        e->setValidator(new PassportCharacters(e));
        e->setGeometry(5, y, 170, 26);
        return e;
    };

    // The y values put each label 20 pixels above its field, and the lamps in paintEvent sit one
    // pixel below the top of their field.
    label(kTxtNick, 62);
    m_nick = field("EditNick", 82, kNickStored);
    label(kTxtCountry, 110);
    m_picker = new CountryPicker(this, language);
    m_picker->setColors(edit, text);
    for (QComboBox* box :
         {static_cast<QComboBox*>(m_picker->continentBox()), static_cast<QComboBox*>(m_picker->countryBox())}) {
        box->setFont(font);
    }
    m_picker->continentBox()->setGeometry(5, 130, 200, 26);
    m_picker->countryBox()->setGeometry(5, 158, 200, 26);
    label(kTxtCity, 186);
    // The city field accepts up to kCityTyped characters, but CityEdited stores only the first
    // kCityStored of them.
    m_city = field("EditCity", 206, kCityTyped);
    label(kTxtSex, 234);
    m_sex = new QComboBox(this);
    m_sex->setObjectName(QStringLiteral("ComboSex"));
    m_sex->setFont(font);
    m_sex->addItems({LangText(kTxtMale, language), LangText(kTxtFemale, language)});
    m_sex->setGeometry(5, 254, 200, 26);
    {
        QPalette palette = m_sex->palette();
        palette.setColor(QPalette::Base, edit);
        palette.setColor(QPalette::Button, edit);
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::ButtonText, text);
        m_sex->setPalette(palette);
    }
    auto* caption = new TVyxLabel(this);
    caption->setObjectName(QStringLiteral("CaptionLabel"));
    caption->setFont(WindowFont(kFamily, 28, language, true, true));
    caption->setAlign(TVyxLabel::DCenter);
    caption->setFontColor(ToQColor(colors.LabelColor));
    caption->setGeometry(55, 5, 150, 48);
    caption->setCaption(LangText(kTxtPassport, language));
    FitCaption(caption);
    auto* ok = new ArmedButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("ButtonOk"));
    const QFont okFont = WindowFont(kFamily, 24, language, true, true);
    ok->setFonts(okFont, okFont);
    ok->setThemeColours(colors);
    m_ok = ok;
    m_ok->setGeometry(5, kClientHeight - 35, 200, 30);

    m_nick->setText(QString::fromStdString(m_config.TopTenNick));
    m_city->setText(QString::fromStdString(m_config.TopTenCity));
    m_picker->fill(m_config.TopTenCountry);
    // Only "M" selects Male. Any other stored value, including an empty one, shows Female.
    m_sex->setCurrentIndex(m_config.TopTenSex == "M" ? 0 : 1);
    // Sets the lamps, m_valid and "Ok" from the loaded text before the user types anything.
    Revalidate();

    connect(m_nick, &QLineEdit::textEdited, this, &TFormServerInfo::NickEdited);
    connect(m_city, &QLineEdit::textEdited, this, &TFormServerInfo::CityEdited);
    connect(m_picker, &CountryPicker::flagCodeChanged, this,
            [this](const QString& code) { m_config.TopTenCountry = code.toStdString(); });
    connect(m_sex, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { m_config.TopTenSex.assign(1, index == 0 ? 'M' : 'W'); });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

TFormServerInfo::~TFormServerInfo() = default;

void TFormServerInfo::ShowPassport(Configuration& configuration, Language language, int theme, QWidget* parent) {
    TFormServerInfo window(configuration, language, theme, parent);
    // Nothing is read back after exec, because every accepted edit has already been written into
    // the configuration.
    window.exec();
}

void TFormServerInfo::Revalidate() {
    m_nickLamp = ValidateText(m_nick->text().toStdString(), TextKind::Nick);
    m_cityLamp = ValidateText(m_city->text().toStdString(), TextKind::City);
    // Yellow is enough: a field passes when its lamp is 2 or 3.
    m_valid = m_nickLamp >= 2 && m_cityLamp >= 2;
    m_ok->setEnabled(m_valid);
    // Repaints so that paintEvent draws the new lamp states.
    update();
}

void TFormServerInfo::NickEdited() {
    Revalidate();
    // While either field fails, nothing is stored, so the configuration keeps the last nick typed
    // while both passed. The same rule holds for CityEdited.
    if (m_valid) m_config.TopTenNick = CutCharacters(m_nick->text(), kNickStored);
}

void TFormServerInfo::CityEdited() {
    Revalidate();
    if (m_valid) m_config.TopTenCity = CutCharacters(m_city->text(), kCityStored);
}

void TFormServerInfo::done(int result) {
    // "Ok", Escape and the close button all end here: the window stays while the passport is not valid.
    if (!m_valid) {
        (m_nickLamp == 1 ? m_nick : m_city)->setFocus();
        return;
    }
    QDialog::done(result);
}

void TFormServerInfo::paintEvent(QPaintEvent*) {
    const TThemeColors& colors = ThemeColors(m_theme);
    QPainter p(this);
    DialogBackground(p, rect(), colors);
    p.drawPixmap(5, 5, QPixmap(PicturePath(QStringLiteral("Earth48"))));
    const QColor caption = ToQColor(colors.LabelColor);
    // The bar under the caption takes the label colour and spans the width of the fields.
    p.fillRect(QRect(5, 54, 200, 6), caption);
    p.drawPixmap(180, 83, QPixmap(PicturePath(LampName(m_nickLamp))));
    p.drawPixmap(180, 207, QPixmap(PicturePath(LampName(m_cityLamp))));
}

}  // namespace korvel
