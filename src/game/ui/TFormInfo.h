#pragma once
// The information window: ten ruled rows under a caption, in three kinds: 1 the champions (the local top
// ten), 2 the history of network games, 3 one player's score (all games and the current series). Every
// row's text is drawn twice, in the theme's colour and one pixel lower and to the right in a colour that
// darkens row by row. Modal; its one button "Ok" acts only when armed, Escape closes it too.

#include <QDialog>
#include <QList>
#include <QString>

#include <array>

#include "storage/MembersFile.h"
#include "storage/NetHistory.h"

namespace korvel {

class ArmedButton;
class TVyxLabel;

class TFormInfo : public QDialog {
    Q_OBJECT

public:
    enum Kind { Champions = 1, NetworkHistory = 2, PlayerScore = 3 };

    // One ruled row: text at the left, text in the middle column, and text right-aligned at x 445.
    struct Row {
        QString left;
        QString middle;
        QString right;
        bool operator==(const Row&) const = default;
    };

    static constexpr int kClientWidth = 480;
    static constexpr int kClientHeight = 360;
    static constexpr int kRowHeight = 25;
    static constexpr int kPanelTop = 60;
    static constexpr int kRightEdge = 445;

    TFormInfo(int kind, const QString& caption, const QList<Row>& rows, int theme, QWidget* parent = nullptr);

    static TFormInfo* ForChampions(const std::array<LocalTopTenEntry, 10>& topTen, int theme, QWidget* parent);
    static TFormInfo* ForNetworkHistory(const NetHistory& history, int theme, QWidget* parent);
    static TFormInfo* ForPlayer(const TPlayerSlot& player, int theme, QWidget* parent);

    static QList<Row> ChampionRows(const std::array<LocalTopTenEntry, 10>& topTen);
    static QList<Row> NetworkHistoryRows(const NetHistory& history);
    static QList<Row> PlayerRows(const TPlayerSlot& player);
    // The caption's point size for a player's name: smaller as the name grows.
    static int CaptionPointSize(const QString& name);
    // The two colours a row is drawn in: the theme's colour, and the darkening second copy.
    static QColor TextColour(int theme);
    static QColor ShadowColour(int theme, int row);

    int kind() const { return m_kind; }
    QString caption() const;
    const QList<Row>& rows() const { return m_rows; }
    ArmedButton* okButton() const { return m_ok; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_kind;
    int m_theme;
    QList<Row> m_rows;
    TVyxLabel* m_caption = nullptr;
    ArmedButton* m_ok = nullptr;
};

}  // namespace korvel
