#include "game/ui/TFormTable.h"
#include "presentation/widgets/ThemePaint.h"

#include <QPainter>

#include <memory>

#include "game/LocalTournament.h"
#include "game/ui/BoardPictures.h"
#include "game/ui/TFormInfo.h"
#include "game/ui/TFormPw.h"
#include "presentation/FramePlayer.h"
#include "presentation/ThemeColors.h"
#include "presentation/widgets/ArmedButton.h"
#include "presentation/widgets/UiText.h"

namespace korvel {

namespace {

constexpr int kSlotWidth = 270;
constexpr int kButtonHeight = 30;

}  // namespace

TFormTable::TFormTable(GameState& s, LocalTournament& tournament, std::string& playerName, int theme, QWidget* parent)
    : QDialog(parent), m_s(s), m_tournament(tournament), m_playerName(playerName), m_theme(theme) {
    setObjectName(QStringLiteral("FormTable"));
    setModal(true);
    setFixedSize(kClientWidth, kClientHeight);
    const TThemeColors& colours = ThemeColors(theme);
    const QFont font = UiFont(12);
    auto makeButton = [&](const QString& name, const QRect& geometry) {
        auto* b = new ArmedButton(QString(), this);
        b->setObjectName(name);
        b->setGeometry(geometry);
        b->setFonts(font, font);
        b->setColours(ToQColor(colours.ButtonColor), ToQColor(colours.ButtonFontColor),
                      ToQColor(colours.ButtonHotColor), ToQColor(colours.ButtonHotFontColor));
        return b;
    };
    for (int k = 1; k <= 5; ++k) {
        const int top = 5 + (k - 1) * kButtonHeight;
        m_slot[k - 1] = makeButton(QStringLiteral("ButtonSlot%1").arg(k), QRect(5, top, kSlotWidth, kButtonHeight));
        m_info[k - 1] =
            makeButton(QStringLiteral("ButtonInfo%1").arg(k), QRect(5 + kSlotWidth + 2, top, 30, kButtonHeight));
        m_info[k - 1]->setText(QStringLiteral("?"));
        connect(m_slot[k - 1], &QPushButton::clicked, this, [this, k] { SlotClick(k); });
        connect(m_info[k - 1], &QPushButton::clicked, this, [this, k] { InfoClick(k); });
    }
    m_new = makeButton(QStringLiteral("ButtonNew"), QRect(55, 225, 200, kButtonHeight));
    m_cancel = makeButton(QStringLiteral("ButtonCancel"), QRect(55, 255, 200, kButtonHeight));
    connect(m_new, &QPushButton::clicked, this, &TFormTable::NewPlayerClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_welcome = new FramePlayer(this);
    m_welcome->setObjectName(QStringLiteral("RxGIFAnWelcome"));
    m_welcome->load(QStringLiteral("GWelcome"));
    m_welcome->move(105, 160);
    Refresh();
}

void TFormTable::Refresh() {
    setWindowTitle(Tx(kTxtMembersOfClub));
    m_new->setText(Tx(kTxtNewPlayer));
    m_cancel->setText(Tx(kTxtCancel));
    for (int k = 1; k <= 5; ++k) {
        const bool inUse = m_tournament.IsMember(k);
        const QString caption = inUse ? QString::fromStdString(m_tournament.slot(k).Name).trimmed() : Tx(kTxtFreey);
        // A name in letters the interface language's face lacks takes a face that has them.
        const QFont font = GameFontForText(FontRole::Casual, 12, static_cast<Language>(UiLanguage()), caption);
        m_slot[k - 1]->setFonts(font, font);
        m_slot[k - 1]->setText(caption);
        m_slot[k - 1]->setEnabled(inUse);
        m_info[k - 1]->setEnabled(inUse);
    }
}

void TFormTable::showEvent(QShowEvent* event) {
    Refresh();
    for (ArmedButton* b : findChildren<ArmedButton*>()) b->disarm();
    m_welcome->start();
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TFormTable::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TThemeColors& colours = ThemeColors(m_theme);
    GradientFill(p, rect(), ToQColor(colours.DialogGradientTop), ToQColor(colours.DialogGradientBottom));
}

void TFormTable::done(int result) {
    m_welcome->stop();
    m_welcome->clear();
    QDialog::done(result);
}

void TFormTable::AskMember(int slot) {
    m_s.GameSlot = slot;
    TFormPw pw(m_s, m_tournament, m_playerName, m_theme, this);
    pw.exec();
    if (m_s.StartConfirmed) accept();
}

void TFormTable::SlotClick(int k) {
    if (!m_tournament.IsMember(k)) return;
    AskMember(k);
}

void TFormTable::InfoClick(int k) {
    if (!m_tournament.IsMember(k)) return;
    std::unique_ptr<TFormInfo> info(TFormInfo::ForPlayer(m_tournament.slot(k), m_theme, this));
    info->exec();
}

void TFormTable::NewPlayerClick() { AskMember(kNewMemberSlot); }

}  // namespace korvel
