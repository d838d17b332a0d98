#pragma once
// Starts a real korvel-club process and waits for its "listening ADDRESS:PORT" line: how the tests and the
// benchmark reach a club server (port 0, so any number can run side by side).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

#include "storage/Result.h"

namespace korvel::club {

class ClubLauncher {
public:
    ClubLauncher() = default;
    ~ClubLauncher();
    ClubLauncher(const ClubLauncher&) = delete;
    ClubLauncher& operator=(const ClubLauncher&) = delete;

    // Runs `program` with `arguments` plus "--port 0" and waits up to `timeoutMs` for the line.
    Result<void> start(const QString& program, const QStringList& arguments, int timeoutMs = 15000);
    void stop();

    quint16 port() const { return m_port; }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    QString errors() const;
    // What the process wrote to its standard output (the operator's log) since the last call, waiting up
    // to `waitMs` for something when nothing is there yet.
    QByteArray readOutput(int waitMs = 0);

private:
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
};

}  // namespace korvel::club
