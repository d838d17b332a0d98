/*
 * Builds and paints the information window. The three factories turn the champions list, the
 * network history or one player's slot into rows through the static row builders, create the
 * window through the shared constructor and then set the caption's font; the caller owns the
 * returned window. paintEvent draws a fixed panel of ten ruled rows and places each row's left,
 * optional middle and right-aligned texts, each drawn twice.
 */
#include "game/ui/TFormInfo.h"
#include "presentation/widgets/ThemePaint.h"

#include <QFontMetrics>
#include <QPainter>

#include "game/ui/BoardPictures.h"
#include "presentation/ThemeColors.h"
#include "presentation/widgets/ArmedButton.h"
#include "presentation/widgets/TVyxLabel.h"
#include "presentation/widgets/UiText.h"

namespace korvel {

namespace {

// QString::fromStdString reads the stored std::string bytes as UTF-8.
QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

constexpr int kPanelLeft = 10;
// The panel keeps a 10-pixel margin on both sides: 480 - 2 × 10 = 460 pixels wide.
constexpr int kPanelWidth = TFormInfo::kClientWidth - 2 * kPanelLeft;
constexpr int kRows = 10;
constexpr int kLeftColumn = 20;
// The middle column's x for each kind: champions 60, network history 125; 0 for the player's score
// and for index 0 means no middle text is drawn.
constexpr int kMiddleColumn[4] = {0, 60, 125, 0};

}  // namespace

TFormInfo::TFormInfo(int kind, const QString& caption, const QList<Row>& rows, int theme, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_theme(theme), m_rows(rows) {
    setObjectName(QStringLiteral("FormInfo"));
    setModal(true);
    setWindowTitle(caption);
    // The size is fixed because the panel, the columns and the button are laid out in absolute
    // pixels.
    setFixedSize(kClientWidth, kClientHeight);
    const TThemeColors& colours = ThemeColors(theme);

    m_caption = new TVyxLabel(this);
    m_caption->setObjectName(QStringLiteral("VyxLabelCaption"));
    m_caption->setAlign(TVyxLabel::DCenter);
    m_caption->setFontColor(ToQColor(colours.LabelColor));
    m_caption->setGeometry(kPanelLeft, 5, kPanelWidth, 50);
    m_caption->setCaption(caption);

    m_ok = new ArmedButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("CButton1"));
    // The button is centred horizontally: (480 - 120) / 2 = 180, and 42 pixels above the bottom
    // edge, at y 318.
    m_ok->setGeometry((kClientWidth - 120) / 2, kClientHeight - 42, 120, 32);
    m_ok->setColours(ToQColor(colours.ButtonColor), ToQColor(colours.ButtonFontColor), ToQColor(colours.ButtonHotColor),
                     ToQColor(colours.ButtonHotFontColor));
    m_ok->setFonts(UiFont(12), UiFont(12));
    // The "Ok" button only closes the window, through accept.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

TFormInfo* TFormInfo::ForChampions(const std::array<LocalTopTenEntry, 10>& topTen, int theme, QWidget* parent) {
    auto* form = new TFormInfo(Champions, Tx(kTxtChampions), ChampionRows(topTen), theme, parent);
    form->m_caption->setFont(UiFont(24));
    return form;
}

TFormInfo* TFormInfo::ForNetworkHistory(const NetHistory& history, int theme, QWidget* parent) {
    auto* form =
        new TFormInfo(NetworkHistory, Tx(kTxtHistoryOfNetworkGames), NetworkHistoryRows(history), theme, parent);
    form->m_caption->setFont(UiFont(20));
    return form;
}

TFormInfo* TFormInfo::ForPlayer(const TPlayerSlot& player, int theme, QWidget* parent) {
    // The name is trimmed so the padding of the stored name neither shows in the caption nor
    // counts towards its size.
    const QString name = FromUtf8(player.Name).trimmed();
    auto* form = new TFormInfo(PlayerScore, Tx(kTxtInformationAboutPlayer) + name, PlayerRows(player), theme, parent);
    // A name in letters the interface language's face lacks takes a face that has them.
    QFont f =
        GameFontForText(FontRole::Casual, CaptionPointSize(name), static_cast<Language>(UiLanguage()), form->caption());
    // A long name may still not fit the caption at that size: the caption shrinks until it does (the label
    // draws its text 4 pixels wider than the text itself).
    while (f.pointSize() > 8 && QFontMetrics(f).horizontalAdvance(form->caption()) + 4 > form->m_caption->width())
        f.setPointSize(f.pointSize() - 1);
    form->m_caption->setFont(f);
    return form;
}

QList<TFormInfo::Row> TFormInfo::ChampionRows(const std::array<LocalTopTenEntry, 10>& topTen) {
    // Rows are numbered from 1: the entry at index 0 becomes "1.".
    QList<Row> rows;
    for (std::size_t i = 0; i < topTen.size(); ++i)
        rows.append(
            {QString::number(i + 1) + QLatin1Char('.'), FromUtf8(topTen[i].Name), QString::number(topTen[i].Score)});
    return rows;
}

QList<TFormInfo::Row> TFormInfo::NetworkHistoryRows(const NetHistory& history) {
    QList<Row> rows;
    for (const NetHistoryEntry& e : history.Entries) {
        // An empty history entry still takes its line as a blank row, so the remaining entries
        // keep their places.
        if (e.Empty) {
            rows.append(Row{});
            continue;
        }
        // The right column shows both players' wins, e.g. 3 and 2 become "3:2".
        rows.append({FromUtf8(e.Date), FromUtf8(e.OwnName) + QStringLiteral(" / ") + FromUtf8(e.OpponentName),
                     QString::number(e.OwnWins) + QLatin1Char(':') + QString::number(e.OpponentWins)});
    }
    return rows;
}

QList<TFormInfo::Row> TFormInfo::PlayerRows(const TPlayerSlot& p) {
    // Ten label and value pairs in display order, five for all games and five for the current
    // series; the values are pointers into p, read only while the rows are built.
    const std::pair<const TLangText*, const std::string*> fields[] = {{&kTxtInTotalRounds, &p.GamesText},
                                                                      {&kTxtInTotalOfPrizes, &p.WinsText},
                                                                      {&kTxtInTotalOfPenalties, &p.LossesText},
                                                                      {&kTxtInTotalOfDrawnGames, &p.DrawsText},
                                                                      {&kTxtGeneralScore, &p.ScoreText},
                                                                      {&kTxtRoundsInCycle, &p.SeriesGamesText},
                                                                      {&kTxtPrizesInCycle, &p.SeriesWinsText},
                                                                      {&kTxtPenaltiesInCycle, &p.SeriesLossesText},
                                                                      {&kTxtDrawnGamesInCycle, &p.SeriesDrawsText},
                                                                      {&kTxtScoreInCycle, &p.SeriesScoreText}};
    QList<Row> rows;
    // The middle text stays empty because the player's-score kind draws no middle column.
    for (const auto& [label, value] : fields) rows.append({Tx(*label), QString(), FromUtf8(*value).trimmed()});
    return rows;
}

// A 12-letter name is longer than 10 and so gets 16 points; an 8-letter one gets 20; 7 letters or
// fewer get 24.
int TFormInfo::CaptionPointSize(const QString& name) {
    const auto n = name.size();
    if (n > 16) return 12;
    if (n > 13) return 14;
    if (n > 10) return 16;
    if (n > 7) return 20;
    return 24;
}

// Theme 1 draws in red, every other theme in blue.
QColor TFormInfo::TextColour(int theme) { return theme == 1 ? QColor(0xFA, 0, 0) : QColor(0, 0, 0xFA); }

QColor TFormInfo::ShadowColour(int theme, int row) {
    // Row 0 uses 100 and 255, row 9 uses 55 and 210: the shadow darkens by 5 per row, reddish for
    // theme 1 and bluish otherwise.
    const int dark = 100 - 5 * row, light = 255 - 5 * row;
    return theme == 1 ? QColor(light, dark, dark) : QColor(dark, dark, light);
}

QString TFormInfo::caption() const { return m_caption->caption(); }

void TFormInfo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TThemeColors& colours = ThemeColors(m_theme);
    GradientFill(p, rect(), ToQColor(colours.DialogGradientTop), ToQColor(colours.DialogGradientBottom));

    // The ruled panel: a light field with a line under every row.
    const QRect panel(kPanelLeft, kPanelTop, kPanelWidth, kRows * kRowHeight);
    // White with alpha 150, so the gradient shows through the panel.
    p.fillRect(panel, QColor(255, 255, 255, 150));
    p.setPen(ToQColor(colours.ButtonColor));
    // Shrinking the rectangle by one pixel keeps the outline's right and bottom edges inside the
    // panel.
    p.drawRect(panel.adjusted(0, 0, -1, -1));
    // Nine inner lines split the 250-pixel panel into ten rows of 25 pixels.
    for (int i = 1; i < kRows; ++i)
        p.drawLine(panel.left(), kPanelTop + i * kRowHeight, panel.right(), kPanelTop + i * kRowHeight);

    QFont font = UiFont(12);
    font.setBold(true);
    p.setFont(font);
    const QFontMetrics metrics(font);
    // A kind outside 0 to 3 falls back to index 0, which draws no middle column.
    const int middle = kMiddleColumn[m_kind >= 0 && m_kind <= 3 ? m_kind : 0];
    // Rows beyond ten are not drawn; with fewer rows the rest of the panel stays as empty ruled
    // lines.
    for (int row = 0; row < kRows && row < m_rows.size(); ++row) {
        const Row& r = m_rows[row];
        // The baseline centres the text in its row: with ascent 15 and descent 4 it lies (25 + 15
        // - 4) / 2 = 18 pixels below the row's top.
        const int baseline = kPanelTop + row * kRowHeight + (kRowHeight + metrics.ascent() - metrics.descent()) / 2;
        // The right text ends at x 445 whatever its width.
        const int rightX = kRightEdge - metrics.horizontalAdvance(r.right);
        // Copy 0 is drawn in the theme colour at the exact position, copy 1 one pixel right and
        // lower in the shadow colour, on top of the first.
        for (int copy = 0; copy < 2; ++copy) {
            p.setPen(copy == 0 ? TextColour(m_theme) : ShadowColour(m_theme, row));
            const int d = copy;
            p.drawText(kLeftColumn + d, baseline + d, r.left);
            if (middle > 0) p.drawText(middle + d, baseline + d, r.middle);
            p.drawText(rightX + d, baseline + d, r.right);
        }
    }
}

}  // namespace korvel
