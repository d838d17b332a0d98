#pragma once
// The Dedication window: five animations around the dedication text. Closed by its button or Escape.

#include <QDialog>

#include "texts/Texts.h"

class QLabel;
class QPushButton;

namespace korvel {

class FramePlayer;

class TFormPapa : public QDialog {
    Q_OBJECT

public:
    TFormPapa(Language language, int theme, QWidget* parent = nullptr);

    FramePlayer* animation(int index) const { return m_animations[index]; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_theme;
    FramePlayer* m_animations[5] = {};
    QLabel* m_text = nullptr;
    QPushButton* m_ok = nullptr;
};

}  // namespace korvel
