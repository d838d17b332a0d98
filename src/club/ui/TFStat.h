#pragma once
// The statistics window: what the club counts about this game (starts, unique starts, likes and who liked
// it last, games against the computer and their results, network games), read from the club when the window
// opens, with "No Connect" when they cannot be read, and the "I like this game!" vote. A player votes once:
// the vote is kept in the configuration and the button stays off on later openings. A player without a
// passport nick is asked for one first; a nick the club refuses is asked for again, and a vote that did not
// reach the club leaves the button on.

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <optional>

#include "club/ClubRecords.h"
#include "texts/Texts.h"

class QLabel;
class QPushButton;

namespace korvel {

class ClubSession;
struct Configuration;

class TFStat : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 520;
    static constexpr int kClientHeight = 520;
    static constexpr int kRows = 11;

    // `configuration` holds the passport nick and `StatsVoted`; `writeConfiguration` keeps it on disk after
    // a vote.
    TFStat(ClubSession& club, Configuration& configuration, std::function<void()> writeConfiguration, Language language,
           int theme, QWidget* parent = nullptr);
    ~TFStat() override;

    // The statistics from the club; the rows show them when they arrive.
    void ReadOnOpening();
    // "I like this game!".
    void LikeClick();

    // Asks for a nick, the current one proposed; nothing when the player cancels. An input box unless
    // replaced (tests answer it).
    using NickPrompt = std::function<std::optional<QString>(const QString& proposed)>;
    void setNickPrompt(NickPrompt prompt) { m_askNick = std::move(prompt); }

    bool busy() const { return m_busy; }
    bool statsRead() const { return m_read; }
    const TVyxStat& stats() const { return m_stats; }
    // The value shown in row `row` (0..10).
    QString valueText(int row) const { return m_values[static_cast<std::size_t>(row)]; }
    QString labelText(int row) const;
    QPushButton* likeButton() const { return m_like; }

signals:
    void attention(const QString& line);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowValues();
    void SendLike(const std::string& nick);
    void SetBusy(bool on);
    void UpdateEnabling();

    ClubSession& m_club;
    Configuration& m_config;
    std::function<void()> m_writeConfiguration;
    Language m_language;
    int m_theme;
    NickPrompt m_askNick;

    TVyxStat m_stats;
    bool m_read = false;
    bool m_busy = false;
    std::array<QString, kRows> m_values;

    QLabel* m_since = nullptr;
    QPushButton* m_like = nullptr;
    QPushButton* m_ok = nullptr;
};

}  // namespace korvel
