#pragma once
// The online tournament's top ten: the ten best participants as the club server lists them (place, flag,
// sex, nick, city, rating) on the scroll, and the number of participants. Read-only; the two requests run
// in the background and the picture is drawn again as each answer arrives. The picture button in the
// corner hides when clicked and comes back with the next tick of its ten-second timer.

#include <QDialog>

#include <array>
#include <optional>

#include "club/ClubRecords.h"
#include "texts/Texts.h"

class QLabel;
class QPushButton;
class QTimer;

namespace korvel {

class ClubSession;

class TFormTourTop10 : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 640;
    static constexpr int kClientHeight = 605;
    static constexpr int kPictureWidth = 630;
    static constexpr int kPictureHeight = 500;

    TFormTourTop10(ClubSession& club, Language language, int theme, QWidget* parent = nullptr);

    // Both answers have arrived (or failed).
    bool loaded() const { return m_topDone && m_countDone; }
    const std::optional<std::array<TVyxTour, 10>>& topTen() const { return m_top; }
    const std::optional<std::uint64_t>& playerCount() const { return m_count; }
    // The drawing area as it is shown.
    QImage picture() const { return m_picture; }
    QLabel* pictureButton() const { return Image3; }
    QPushButton* okButton() const { return Button1; }
    void Timer1Timer();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Redraw();
    void ShowButtonPicture(const QString& name, bool shifted);

    ClubSession& m_club;
    Language m_language;
    int m_theme;
    bool m_topDone = false;
    bool m_countDone = false;
    std::optional<std::array<TVyxTour, 10>> m_top;
    std::optional<std::uint64_t> m_count;
    QImage m_picture;

    QLabel* Image1 = nullptr;
    QLabel* m_caption = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QPushButton* Button1 = nullptr;
    QTimer* Timer1 = nullptr;
};

}  // namespace korvel
