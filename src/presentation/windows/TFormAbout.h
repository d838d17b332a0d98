#pragma once
// The About window: the caption picture, the logo, the maker's picture and credit lines that fade in and
// out one after another (the game's title and version, the release date, the club). Closed by its button
// or Escape. The caller plays "WAbout" when it opens.

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include "presentation/widgets/ArmedButton.h"
#include "texts/Texts.h"

class QLabel;

namespace korvel {

class FramePlayer;

class TFormAbout : public QDialog {
    Q_OBJECT

public:
    static constexpr int kFadeStepMs = 40;
    static constexpr int kStepsPerLine = 75;  // fade in, hold, fade out

    TFormAbout(Language language, int theme, QWidget* parent = nullptr);

    QStringList creditLines() const { return m_lines; }
    int currentLine() const { return m_line; }
    int currentAlpha() const { return m_alpha; }
    // One step of the fading, as the timer does.
    void FadeStep();

    ArmedButton* okButton() const { return m_ok; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Language m_language;
    int m_theme;
    QStringList m_lines;
    int m_line = 0;
    int m_step = 0;
    int m_alpha = 0;
    QLabel* m_fader = nullptr;
    FramePlayer* m_maker = nullptr;
    ArmedButton* m_ok = nullptr;
    QTimer m_timer;
};

}  // namespace korvel
