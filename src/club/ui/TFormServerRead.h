#pragma once
// The world top ten: three lists of series scores (this game's players, the phone edition's players, the
// club's accounts), chosen by three icons under the list. For the chosen list the window shows its ten
// best rows, the number of games entered and the player's own two best rows, read from the club server
// each time the list is shown. "Passport" edits the player's passport and shows the list again.

#include <QDialog>
#include <QImage>

#include <array>
#include <optional>

#include "club/ClubRecords.h"
#include "texts/Texts.h"

class QPushButton;

namespace korvel {

struct Configuration;
class ClubSession;

class TFormServerRead : public QDialog {
    Q_OBJECT

public:
    static constexpr int kPictureWidth = 630;
    static constexpr int kPictureHeight = 500;
    // The list kinds: 1 this game, 2 the phone edition (read only), 3 the club's accounts.
    static constexpr int kListCount = 3;

    TFormServerRead(ClubSession& club, Configuration& configuration, Language language, int theme,
                    QWidget* parent = nullptr);
    ~TFormServerRead() override;

    // Opens the window modally over `parent` and returns when it is closed.
    static void ShowWorldTopTen(ClubSession& club, Configuration& configuration, Language language, int theme,
                                QWidget* parent);

    // The list shown, kept for the run of the program (1 at its start).
    static int WorldListKind();
    static void SetWorldListKind(int kind);
    // The club's number of a list kind: this game's number, + 100, + 300.
    static int ListNumber(int kind);

    // Reads the chosen list again and redraws the picture.
    void Redraw();
    // Chooses a list as a click on its icon does.
    void SelectList(int kind);
    // The icon rectangle of a list kind inside the picture.
    static QRect IconRect(int kind);

    bool busy() const { return m_busy > 0; }
    const QImage& picture() const { return m_picture; }
    const std::optional<std::array<TVyxRecord, 10>>& rows() const { return m_rows; }
    const std::optional<std::array<TVyxRecord, 10>>& ownRows() const { return m_own; }
    std::optional<std::uint64_t> count() const { return m_count; }
    QPushButton* passportButton() const { return m_passport; }
    QPushButton* okButton() const { return m_ok; }

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Paint();
    void BeginBusy();
    void EndBusy();
    void OpenPassport();

    ClubSession& m_club;
    Configuration& m_config;
    Language m_language;
    int m_theme;
    QWidget* m_canvas = nullptr;
    QPushButton* m_passport = nullptr;
    QPushButton* m_ok = nullptr;
    QImage m_picture;
    int m_busy = 0;
    bool m_shown = false;
    int m_generation = 0;
    // What the last reading gave; nothing while unread or when the read failed (`m_*Failed`).
    std::optional<std::array<TVyxRecord, 10>> m_rows;
    std::optional<std::array<TVyxRecord, 10>> m_own;
    std::optional<std::uint64_t> m_count;
    bool m_rowsFailed = false;
    bool m_ownFailed = false;
    // The nick and city the own rows were read for.
    QString m_ownNick;
    QString m_ownCity;
};

}  // namespace korvel
