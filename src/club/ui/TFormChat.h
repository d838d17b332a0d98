#pragma once
// The club chat: one board of the ten newest messages (the newest at the bottom), a message field and a
// send button. Messages go out under the player's passport (nick, city, country, sex), so the field is open
// only while the passport's nick and city are acceptable. The club numbers every message. The board is read
// when the window opens, after each message sent from it and on every tick of a 15-second timer, so what
// others write shows without sending; the tick also allows one message, shows the advert again and re-checks
// the passport. Requests run in the background: the window keeps painting, a reading on a tick leaves the
// field as it is (the player may be typing), only the newest reading is drawn, and an answer that arrives
// after the window closed is dropped.

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

#include "club/ClubCalls.h"
#include "club/ClubRecords.h"
#include "texts/Texts.h"

class QLineEdit;
class QPushButton;
class QTimer;

namespace korvel {

class ClubSession;
struct Configuration;
class ChatBoard;
class ChatAdvert;

class TFormChat : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 720;
    static constexpr int kClientHeight = 646;
    static constexpr int kTimerMs = 15000;

    // `configuration` holds the passport; `openPassport` opens the passport window (nothing when empty).
    TFormChat(ClubSession& club, const Configuration& configuration, std::function<void()> openPassport,
              Language language, int theme, QWidget* parent = nullptr);
    ~TFormChat() override;

    // Reads the board and redraws it.
    void DrawChat();
    // Sends the field's text (Enter in the field and the send button).
    void SendChatMessage();
    // One tick of the 15-second timer.
    void Timer1Timer();
    // "Passport": the passport window, then the field's enabling again.
    void PassportClick();

    bool busy() const { return m_busy > 0; }
    // A reading of the board is under way (on opening, after sending or on a tick).
    bool reading() const { return m_reading > 0; }
    bool boardRead() const { return m_boardRead; }
    const std::array<TVyxRecord, 10>& records() const { return m_records; }
    QLineEdit* messageEdit() const { return m_edit; }
    QPushButton* sendButton() const { return m_send; }
    QWidget* board() const;
    QWidget* advert() const;
    QTimer* timer() const { return m_timer; }

signals:
    void attention(const QString& line);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateEnabling();
    bool PassportValid() const;
    void BeginBusy();
    void EndBusy();
    void SendFailed(const ClubFailure& failure);
    // Reads the board; `quiet` leaves the field and the pointer alone (the timer's reading).
    void ReadBoard(bool quiet);

    ClubSession& m_club;
    const Configuration& m_config;
    std::function<void()> m_openPassport;
    Language m_language;
    int m_theme;
    int m_busy = 0;
    int m_reading = 0;
    // Answers of older readings are not drawn over a newer one.
    int m_readSerial = 0;
    bool m_sentThisTick = false;
    bool m_boardRead = false;
    std::array<TVyxRecord, 10> m_records{};

    ChatBoard* m_board = nullptr;
    ChatAdvert* m_advert = nullptr;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_passport = nullptr;
    QPushButton* m_close = nullptr;
    QTimer* m_timer = nullptr;
};

}  // namespace korvel
