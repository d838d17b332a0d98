#include "ClubLauncher.h"

#include <QElapsedTimer>

namespace korvel::club {

ClubLauncher::~ClubLauncher() { stop(); }

Result<void> ClubLauncher::start(const QString& program, const QStringList& arguments, int timeoutMs) {
    stop();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->start(program, arguments + QStringList{QStringLiteral("--port"), QStringLiteral("0")});
    if (!m_process->waitForStarted(timeoutMs)) return Result<void>::Fail("cannot start " + program.toStdString());
    QElapsedTimer clock;
    clock.start();
    QByteArray line;
    while (clock.elapsed() < timeoutMs) {
        if (m_process->canReadLine()) {
            line = m_process->readLine().trimmed();
            break;
        }
        if (m_process->state() == QProcess::NotRunning) break;
        m_process->waitForReadyRead(100);
    }
    const int colon = line.lastIndexOf(':');
    if (!line.startsWith("listening ") || colon < 0)
        return Result<void>::Fail("the club server did not start: " + errors().toStdString());
    m_port = static_cast<quint16>(line.mid(colon + 1).toUInt());
    return m_port != 0 ? Result<void>::Ok() : Result<void>::Fail("no port in: " + line.toStdString());
}

void ClubLauncher::stop() {
    if (!m_process) return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    m_process.reset();
    m_port = 0;
}

QByteArray ClubLauncher::readOutput(int waitMs) {
    if (!m_process) return {};
    if (waitMs > 0 && m_process->bytesAvailable() == 0) m_process->waitForReadyRead(waitMs);
    return m_process->readAllStandardOutput();
}

QString ClubLauncher::errors() const {
    return m_process ? QString::fromUtf8(m_process->readAllStandardError()) : QString();
}

}  // namespace korvel::club
