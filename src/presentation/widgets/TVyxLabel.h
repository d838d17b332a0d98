#pragma once
// The program's caption control: one line of text with a raised or sunken three-layer look (a light copy,
// a shadow copy and the text itself, each one pixel apart), optionally rotated by any angle from -180 to
// 180 degrees and optionally filled with a colour gradient running from the text's colours to `ColorTo`.
// The game screen uses it for the names, the clocks, the search time; the message window for its captions.

#include <QColor>
#include <QString>
#include <QWidget>

namespace korvel {

class TVyxLabel;

// A caption longer than its label takes a smaller point size (down to 8) rather than being cut; the label
// draws its text 4 pixels wider than the text itself.
void FitCaption(TVyxLabel* label);

class TVyxLabel : public QWidget {
    Q_OBJECT

public:
    enum TAlign { DLeft, DCenter, DRight };

    explicit TVyxLabel(QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    int angle() const { return m_angle; }
    void setAngle(int angle);  // degrees counter-clockwise, clamped to -180..180
    int angleGrad() const { return m_angleGrad; }
    void setAngleGrad(int angle);  // direction of the gradient; 0 is top to bottom
    TAlign align() const { return m_align; }
    void setAlign(TAlign align);
    bool down() const { return m_down; }
    void setDown(bool down);
    bool grad() const { return m_grad; }
    void setGrad(bool grad);
    QColor colorTo() const { return m_colorTo; }
    void setColorTo(const QColor& color);
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& color);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

    // The colours of the two outer layers for a font colour: half of each channel for the shadow, four
    // fifths of the way to white for the light.
    static QColor ShadowColor(const QColor& c);
    static QColor LightColor(const QColor& c);

    int paintCount() const { return m_paintCount; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateSize();
    QPoint textOrigin(int textWidth, int textHeight) const;

    int m_angle = 0;
    int m_angleGrad = 0;
    QString m_caption;
    TAlign m_align = DLeft;
    bool m_down = false;
    bool m_grad = false;
    QColor m_colorTo = Qt::white;
    QColor m_fontColor = QColor(0x80, 0x80, 0x80);
    bool m_autoSize = false;
    int m_paintCount = 0;
};

}  // namespace korvel
