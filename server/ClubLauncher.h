#pragma once
// Starts a real korvel-club process and waits for its "listening ADDRESS:PORT" line: how the tests and the
// benchmark reach a club server (port 0, so any number can run side by side). The server's output goes to
// files, not pipes, so a busy server never waits for its launcher to read its log.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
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
    // Asks the server to stop as a service manager does (SIGTERM) and waits; its exit code, or -1 when it
    // crashed, was killed or did not end in time. Its output stays readable.
    int terminate(int timeoutMs = 15000);

    quint16 port() const { return m_port; }
    qint64 processId() const { return m_process ? m_process->processId() : 0; }
    // What the server wrote to standard output (its log unless it was given --log) and to standard error.
    QString output() const;
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    QString errors() const;
    // What the process wrote to its standard output (the operator's log) since the last call, waiting up
    // to `waitMs` for something when nothing is there yet.
    QByteArray readOutput(int waitMs = 0);

private:
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QTemporaryDir> m_outputDir;
    qint64 m_outputRead = 0;  // of the output file, by readOutput()
    quint16 m_port = 0;
};

// Runs one statement on the maintenance database of the PostgreSQL server `server` names (a
// postgresql:// address), as the tests and the benchmark create and drop their own databases.
bool RunOnPostgresServer(const QString& server, const QString& statement);

}  // namespace korvel::club
