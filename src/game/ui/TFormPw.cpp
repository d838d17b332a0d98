#include "game/ui/TFormPw.h"
#include "presentation/ThemePaint.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <algorithm>

#include "game/LocalTournament.h"
#include "game/ui/ArmedButton.h"
#include "game/ui/BoardPictures.h"
#include "game/ui/UiText.h"
#include "presentation/FramePlayer.h"
#include "presentation/ThemeColors.h"

namespace korvel {

namespace {

// The window's casual face in the character set of the interface language, so a Russian text is drawn in
// one face and not letter by letter from two.
QFont ComicFont(int pixelHeight) {
    QFont f = UiFont(12);
    f.setPixelSize(pixelHeight);
    return f;
}

// Password boxes show "#" for each character typed.
class HashPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '#';
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }
};

QString TrimmedRight(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace()) --n;
    return text.left(n);
}

}  // namespace

TFormPw::TFormPw(GameState& s, LocalTournament& tournament, std::string& playerName, int theme, QWidget* parent)
    : QDialog(parent), m_s(s), m_tournament(tournament), m_playerName(playerName), m_theme(theme) {
    setObjectName(QStringLiteral("FormPw"));
    setModal(true);
    setWindowTitle(Tx("Welcome!"));
    const TThemeColors& colours = ThemeColors(theme);

    auto makeLabel = [this, &colours](const char* name, int top) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setFont(ComicFont(20));
        label->setGeometry(10, top, 235, 30);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(ToQColor(colours.TextColor).name()));
        return label;
    };
    auto makeEdit = [this, &colours](const char* name, int top) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setFont(ComicFont(16));
        edit->setGeometry(250, top, 150, 30);
        edit->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(ToQColor(colours.EditColor).name()));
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

    CButton1 = new ArmedButton(Tx("Ok"), this);
    CButton1->setObjectName(QStringLiteral("CButton1"));
    CButton2 = new ArmedButton(Tx("Cancel"), this);
    CButton2->setObjectName(QStringLiteral("CButton2"));
    for (ArmedButton* b : {CButton1, CButton2}) {
        b->setFonts(ComicFont(24), ComicFont(24));
        b->setColours(ToQColor(colours.ButtonColor), ToQColor(colours.ButtonFontColor),
                      ToQColor(colours.ButtonHotColor), ToQColor(colours.ButtonHotFontColor));
    }
    connect(CButton1, &QPushButton::clicked, this, &TFormPw::Confirm);
    connect(CButton2, &QPushButton::clicked, this, &QDialog::reject);

    RxGIFAn1 = new FramePlayer(this);
    RxGIFAn1->setObjectName(QStringLiteral("RxGIFAn1"));
    RxGIFAn1->load(QStringLiteral("GWelcome"));
    RxGIFAn1->move(kClientWidth - 10 - RxGIFAn1->width(), 10);

    // The local-member role.
    Label1->setText(Tx("Enter your name:"));
    Label2->setText(Tx("Enter your password:"));
    Label3->setText(Tx("And still time for check..."));
    Edit1->setMaxLength(20);
    auto* passwordStyle = new HashPasswordStyle;
    passwordStyle->setParent(this);
    for (QLineEdit* edit : {Edit2, Edit3}) {
        edit->setMaxLength(5);
        edit->setStyle(passwordStyle);
        edit->setEchoMode(QLineEdit::Password);

        edit->clear();
    }
    Label4->setGeometry(10, 155, kClientWidth - 20, 20);
    CButton1->setGeometry(kClientWidth / 2 - 130, 115, 120, 34);
    CButton2->setGeometry(kClientWidth / 2 + 10, 115, 120, 34);
    setFixedSize(kClientWidth, kLocalClientHeight);

    const int slot = s.GameSlot;
    const QString slotName = slot >= 1 && slot <= kClubAccountSlot
                                 ? TrimmedRight(QString::fromStdString(tournament.slot(slot).Name))
                                 : QString();
    Edit1->setText(!slotName.isEmpty() ? slotName : QString::fromStdString(playerName));
    const bool newMember = slot == kNewMemberSlot;
    Edit1->setEnabled(newMember);
    Edit2->setEnabled(true);
    Edit3->setEnabled(newMember);
    Label3->setEnabled(newMember);
    FitLabels();
}

void TFormPw::FitLabels() {
    // The three labels keep one size, their own or the largest at which the longest of them (the French
    // "Encore une fois pour vérifier...") ends clear of its box.
    constexpr int kLabelPixels = 20;
    constexpr int kSmallestPixels = 12;
    constexpr int kGapToBox = 4;
    QFont font = ComicFont(kLabelPixels);
    auto widest = [this](const QFont& f) {
        int w = 0;
        for (const QLabel* label : {Label1, Label2, Label3})
            w = std::max(w, QFontMetrics(f).horizontalAdvance(label->text()));
        return w;
    };
    while (font.pixelSize() > kSmallestPixels && widest(font) > Label1->width() - kGapToBox)
        font.setPixelSize(font.pixelSize() - 1);
    for (QLabel* label : {Label1, Label2, Label3}) label->setFont(font);
}

void TFormPw::showEvent(QShowEvent* event) {
    Label4->hide();
    m_s.StartConfirmed = false;
    RxGIFAn1->start();
    QDialog::showEvent(event);
    (m_s.GameSlot == kNewMemberSlot ? Edit1 : Edit2)->setFocus();
}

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

void TFormPw::Confirm() {
    const QString name = Edit1->text();
    if (name.trimmed().isEmpty()) {
        ShowMessage(Tx("Incorrect name!"), Edit1);
        return;
    }
    switch (m_tournament.ConfirmMember(m_s, name.toStdString(), Edit2->text().toStdString(),
                                       Edit3->text().toStdString(), Tx("Computer").toStdString())) {
        case MemberEntry::EmptyName: ShowMessage(Tx("Incorrect name!"), Edit1); return;
        case MemberEntry::WrongPassword: ShowMessage(Tx("The incorrect password!"), Edit2); return;
        case MemberEntry::PasswordsDiffer: ShowMessage(Tx("Passwords do not coincide!"), Edit2); return;
        case MemberEntry::Accepted: break;
    }
    m_playerName = name.left(10).toStdString();
    m_s.StartConfirmed = true;
    accept();
}

void TFormPw::done(int result) {
    RxGIFAn1->stop();
    RxGIFAn1->clear();
    QDialog::done(result);
}

}  // namespace korvel
