#pragma once
// The Dedication window: five animations around the dedication text. Closed by its button or Escape.

#include <QDialog>

#include "presentation/widgets/ArmedButton.h"
#include "texts/Texts.h"

class QLabel;

namespace korvel {

class FramePlayer;

class TFormPapa : public QDialog {
    Q_OBJECT

public:
    TFormPapa(Language language, int theme, QWidget* parent = nullptr);

    FramePlayer* animation(int index) const { return m_animations[index]; }

    ArmedButton* okButton() const { return m_ok; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_theme;
    FramePlayer* m_animations[5] = {};
    QLabel* m_text = nullptr;
    ArmedButton* m_ok = nullptr;
};

}  // namespace korvel
