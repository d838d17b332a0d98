/*
 * Launches a club server as a child process, learns the port it chose from its log, and later
 * stops it. start() sends standard output and standard error to two files in a fresh temporary
 * directory. It then polls the output file until a line beginning "listening " appears and takes
 * the number after that line's last colon as the port. stop() and terminate() end the process but
 * keep the directory, so output(), errors() and readOutput() still read after the process is gone,
 * until the next start() or the launcher's destruction. RunOnPostgresServer is independent: it
 * opens a one-off Qt SQL connection from a postgresql address.
 */
#include "ClubLauncher.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

namespace korvel::club {

ClubLauncher::~ClubLauncher() { stop(); }

Result<void> ClubLauncher::start(const QString& program, const QStringList& arguments, int timeoutMs) {
    // A launcher holds at most one process: any earlier one is stopped first. Its output directory
    // is then replaced, so the earlier output can no longer be read.
    stop();
    m_outputDir = std::make_unique<QTemporaryDir>();
    m_outputRead = 0;
    m_process = std::make_unique<QProcess>();
    m_process->setStandardOutputFile(m_outputDir->filePath(QStringLiteral("out")));
    m_process->setStandardErrorFile(m_outputDir->filePath(QStringLiteral("err")));
    // Port 0 is appended after the caller's arguments, so the server binds any free port and
    // reports it in its listening line.
    m_process->start(program, arguments + QStringList{QStringLiteral("--port"), QStringLiteral("0")});
    if (!m_process->waitForStarted(timeoutMs)) return Result<void>::Fail("cannot start " + program.toStdString());
    QElapsedTimer clock;
    clock.start();
    QByteArray line;
    // Polls in 20 ms steps, rereading the whole output file each pass and keeping the last
    // listening line found. A process that has already ended still gets this one last read, so a
    // line written just before it exited is seen.
    while (clock.elapsed() < timeoutMs && line.isEmpty()) {
        const bool ended = m_process->state() == QProcess::NotRunning;
        for (const QByteArray& written : output().toUtf8().split('\n'))
            if (written.startsWith("listening ")) line = written.trimmed();
        if (ended) break;
        if (line.isEmpty()) m_process->waitForFinished(20);
    }
    const int colon = line.lastIndexOf(':');
    if (!line.startsWith("listening ") || colon < 0)
        return Result<void>::Fail("the club server did not start: " + errors().toStdString());
    // toUInt gives 0 for text that is not a number, and the next line reports that as a failure.
    m_port = static_cast<quint16>(line.mid(colon + 1).toUInt());
    return m_port != 0 ? Result<void>::Ok() : Result<void>::Fail("no port in: " + line.toStdString());
}

void ClubLauncher::stop() {
    if (!m_process) return;
    // SIGTERM first, giving the server 5 s to finish; then a kill and another wait of up to 5 s.
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    // Only the process is dropped; m_outputDir stays, so its files remain readable.
    m_process.reset();
    m_port = 0;
}

namespace {

QString ReadAll(const QString& path) {
    QFile file(path);
    // A missing or unreadable file reads as empty text.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

int ClubLauncher::terminate(int timeoutMs) {
    if (!m_process) return -1;
    m_process->terminate();
    const bool ended = m_process->waitForFinished(timeoutMs);
    // Only a normal exit within the wait gives the exit code; a crash or a timeout gives -1, and
    // stop() then kills a process that is still running.
    const int code = ended && m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
    stop();
    return code;
}

QByteArray ClubLauncher::readOutput(int waitMs) {
    if (!m_outputDir) return {};
    QElapsedTimer clock;
    clock.start();
    QByteArray fresh;
    for (;;) {
        QFile file(m_outputDir->filePath(QStringLiteral("out")));
        // The file is opened again on each pass because the server keeps appending to it; the seek
        // skips what earlier calls already returned.
        if (file.open(QIODevice::ReadOnly) && file.seek(m_outputRead)) fresh = file.readAll();
        if (!fresh.isEmpty() || clock.elapsed() >= waitMs) break;
        // Waits in 10 ms steps only while the process runs; once it has ended nothing more can
        // arrive, so one read suffices.
        if (m_process && m_process->state() != QProcess::NotRunning)
            m_process->waitForFinished(10);
        else
            break;
    }
    // The offset advances by exactly what was returned, so the next call starts where this one
    // stopped.
    m_outputRead += fresh.size();
    return fresh;
}

QString ClubLauncher::errors() const {
    return m_outputDir ? ReadAll(m_outputDir->filePath(QStringLiteral("err"))) : QString();
}

QString ClubLauncher::output() const {
    return m_outputDir ? ReadAll(m_outputDir->filePath(QStringLiteral("out"))) : QString();
}

bool RunOnPostgresServer(const QString& server, const QString& statement) {
    // A fixed connection name; the inner scope destroys the QSqlDatabase handle before
    // removeDatabase, which Qt expects when a connection is removed.
    static const QString kConnection = QStringLiteral("postgres-maintenance");
    const QUrl url(server);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kConnection);
        // A "host" query item, if present, takes the place of the address's host part.
        const QString host = QUrlQuery(url).queryItemValue(QStringLiteral("host"));
        db.setHostName(host.isEmpty() ? url.host() : host);
        if (url.port() > 0) db.setPort(url.port());
        db.setUserName(url.userName());
        db.setPassword(url.password());
        db.setDatabaseName(url.path().mid(1));
        // False when the connection cannot be opened or the statement fails.
        if (db.open()) ok = QSqlQuery(db).exec(statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(kConnection);
    return ok;
}

}  // namespace korvel::club
