#include "presentation/FramePlayer.h"

#include <QMouseEvent>
#include <QPainter>

#include "presentation/AssetNames.h"

namespace korvel {

namespace {

constexpr int kDefaultDelayMs = 100;

}  // namespace

FramePlayer::FramePlayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &FramePlayer::advance);
}

bool FramePlayer::load(const QString& name) {
    const QString path = name.contains(QLatin1Char('/')) ? name : AnimationPath(name);
    QImage strip(path);
    bool ok = false;
    const int count = strip.text(QStringLiteral("Frames")).toInt(&ok);
    if (strip.isNull() || !ok || count <= 0 || strip.width() % count != 0) {
        clear();
        return false;
    }
    const int width = strip.width() / count;
    QList<QImage> frames;
    frames.reserve(count);
    for (int i = 0; i < count; ++i) {
        frames.append(strip.copy(i * width, 0, width, strip.height()));
    }
    QList<int> delays;
    const QStringList parts = strip.text(QStringLiteral("Delays")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        delays.append(part.trimmed().toInt());
    }
    return setFrames(frames, delays, name);
}

bool FramePlayer::setFrames(const QList<QImage>& frames, const QList<int>& delaysMs, const QString& name) {
    stop();
    if (frames.isEmpty()) {
        clear();
        return false;
    }
    const QSize size = frames.first().size();
    for (const QImage& f : frames) {
        if (f.size() != size) {
            clear();
            return false;
        }
    }
    m_name = name;
    m_frames.clear();
    for (const QImage& f : frames) {
        m_frames.append(f.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    m_delays.clear();
    for (int i = 0; i < frames.size(); ++i) {
        const int d = i < delaysMs.size() ? delaysMs[i] : kDefaultDelayMs;
        m_delays.append(d > 0 ? d : kDefaultDelayMs);
    }
    m_current = 0;
    resize(size);
    update();
    emit frameChanged(0);
    return true;
}

void FramePlayer::clear() {
    stop();
    m_name.clear();
    m_frames.clear();
    m_delays.clear();
    m_current = 0;
    update();
}

QSize FramePlayer::frameSize() const { return m_frames.isEmpty() ? QSize() : m_frames.first().size(); }

QImage FramePlayer::frame(int index) const {
    return index >= 0 && index < m_frames.size() ? m_frames[index] : QImage();
}

int FramePlayer::frameDelay(int index) const {
    return index >= 0 && index < m_delays.size() ? m_delays[index] : kDefaultDelayMs;
}

void FramePlayer::setCurrentFrame(int index) {
    if (m_frames.isEmpty() || index < 0 || index >= m_frames.size() || index == m_current) {
        return;
    }
    m_current = index;
    update();
    emit frameChanged(m_current);
}

void FramePlayer::start() {
    if (m_frames.size() < 2) {
        return;
    }
    m_stopAt = -1;
    if (!m_loop && m_current == m_frames.size() - 1) {
        setCurrentFrame(0);
    }
    m_running = true;
    scheduleNext();
}

void FramePlayer::playTo(int frame) {
    if (frame < 0 || frame >= m_frames.size() || m_frames.size() < 2) {
        return;
    }
    if (!m_running && frame == m_current) {
        return;
    }
    m_stopAt = frame;
    m_running = true;
    scheduleNext();
}

void FramePlayer::stop() {
    m_timer.stop();
    m_running = false;
    m_stopAt = -1;
}

void FramePlayer::advance() {
    if (m_frames.size() < 2) {
        return;
    }
    int next = m_current + 1;
    if (next >= m_frames.size()) {
        next = 0;
    }
    m_current = next;
    update();
    emit frameChanged(m_current);
    if (!m_running) {
        return;
    }
    if (m_stopAt == m_current || (m_stopAt < 0 && !m_loop && m_current == m_frames.size() - 1)) {
        finish();
        return;
    }
    scheduleNext();
}

void FramePlayer::scheduleNext() { m_timer.start(frameDelay(m_current)); }

void FramePlayer::finish() {
    stop();
    emit stopped();
}

void FramePlayer::paintEvent(QPaintEvent*) {
    if (m_frames.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_frames[m_current]);
}

void FramePlayer::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace korvel
