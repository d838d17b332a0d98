#pragma once
// The world top-ten submission: after a club member's complete series of ten games the player may enter
// the series score into this game's world list under the passport. "Send" enters it once; the window
// shows the place reached. The first time it is shown with the passport nick still "Incognito", the
// passport window opens at once.

#include <QDialog>
#include <QImage>

#include "texts/Texts.h"

class QPushButton;

namespace korvel {

struct Configuration;
class ClubSession;

class TFormServerWrite : public QDialog {
    Q_OBJECT

public:
    static constexpr int kPictureWidth = 315;
    static constexpr int kPictureHeight = 400;

    TFormServerWrite(ClubSession& club, Configuration& configuration, int worldScore, Language language, int theme,
                     QWidget* parent = nullptr);
    ~TFormServerWrite() override;

    // Opens the window modally over `parent` for a series score and returns when it is closed.
    static void ShowWorldSubmission(ClubSession& club, Configuration& configuration, int worldScore, Language language,
                                    int theme, QWidget* parent);

    int WorldScore() const { return m_score; }
    int WorldPlace() const { return m_place; }
    bool WorldSent() const { return m_sent; }
    bool busy() const { return m_busy; }
    const QImage& picture() const { return m_picture; }
    QPushButton* sendButton() const { return m_send; }
    QPushButton* passportButton() const { return m_passport; }
    QPushButton* closeButton() const { return m_close; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Send();
    void OpenPassport();
    void UpdateSend();
    void PaintSummary();

    ClubSession& m_club;
    Configuration& m_config;
    Language m_language;
    int m_theme;
    int m_score;
    int m_place = -1;
    bool m_sent = false;
    bool m_busy = false;
    bool m_shownOnce = false;
    QImage m_picture;
    QPushButton* m_send = nullptr;
    QPushButton* m_passport = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace korvel
