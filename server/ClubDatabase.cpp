#include "ClubDatabase.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QStringList>
#include <QTextStream>
#include <QUrl>
#include <QUrlQuery>

namespace korvel::club {
namespace {

// The tables. "{ID}" is the only difference between the two databases: an automatically numbered key.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS members ("
    " nick TEXT PRIMARY KEY, nick_fold TEXT NOT NULL UNIQUE, pw_hash TEXT NOT NULL,"
    " city TEXT NOT NULL, country1 TEXT NOT NULL, country2 TEXT NOT NULL, sex TEXT NOT NULL,"
    " email TEXT NOT NULL, dater TEXT NOT NULL, r01 TEXT NOT NULL, r02 TEXT NOT NULL, r03 TEXT NOT NULL,"
    " balance BIGINT NOT NULL DEFAULT 0 CHECK (balance >= 0), r05 BIGINT NOT NULL, r06 BIGINT NOT NULL,"
    " info TEXT NOT NULL, created BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS game_records ("
    " nick TEXT NOT NULL, prefix TEXT NOT NULL, rating DOUBLE PRECISION NOT NULL, best BIGINT NOT NULL,"
    " kon BIGINT NOT NULL, win BIGINT NOT NULL, won BIGINT NOT NULL, nih BIGINT NOT NULL, sco BIGINT NOT NULL,"
    " konl BIGINT NOT NULL, winl BIGINT NOT NULL, wonl BIGINT NOT NULL, nihl BIGINT NOT NULL,"
    " scol BIGINT NOT NULL, r1 BIGINT NOT NULL, r2 TEXT NOT NULL, PRIMARY KEY (nick, prefix))",
    "CREATE TABLE IF NOT EXISTS ledger ("
    " id {ID}, nick TEXT NOT NULL, amount BIGINT NOT NULL, kind TEXT NOT NULL, other TEXT NOT NULL,"
    " at BIGINT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS ledger_nick ON ledger (nick)",
    // A transfer's credit is followed by the sender's own debit request; that debit is absorbed here.
    "CREATE TABLE IF NOT EXISTS pending_debits ("
    " id {ID}, nick TEXT NOT NULL, amount BIGINT NOT NULL, at BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS world_entries ("
    " id {ID}, gid BIGINT NOT NULL, nick TEXT NOT NULL, city TEXT NOT NULL, country TEXT NOT NULL,"
    " score BIGINT NOT NULL, r7 TEXT NOT NULL, r8 TEXT NOT NULL, r9 TEXT NOT NULL, r10 TEXT NOT NULL,"
    " at BIGINT NOT NULL, member TEXT NOT NULL DEFAULT '', place BIGINT NOT NULL DEFAULT 0,"
    " bonus_paid BIGINT NOT NULL DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS world_list ON world_entries (gid, score)",
    "CREATE INDEX IF NOT EXISTS world_recent ON world_entries (gid, id)",
    "CREATE INDEX IF NOT EXISTS world_author ON world_entries (gid, nick, at)",
    "CREATE INDEX IF NOT EXISTS world_member ON world_entries (member, id)",
    "CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS stats ("
    " gid BIGINT PRIMARY KEY, stat1 BIGINT NOT NULL DEFAULT 0, stat2 BIGINT NOT NULL DEFAULT 0,"
    " stat3 BIGINT NOT NULL DEFAULT 0, stat4 TEXT NOT NULL DEFAULT '',"
    " x1 BIGINT NOT NULL DEFAULT 0, x2 BIGINT NOT NULL DEFAULT 0, x3 BIGINT NOT NULL DEFAULT 0,"
    " x4 BIGINT NOT NULL DEFAULT 0, x5 BIGINT NOT NULL DEFAULT 0, x6 BIGINT NOT NULL DEFAULT 0,"
    " x7 BIGINT NOT NULL DEFAULT 0, x8 BIGINT NOT NULL DEFAULT 0, x9 BIGINT NOT NULL DEFAULT 0,"
    " x10 BIGINT NOT NULL DEFAULT 0, x11 BIGINT NOT NULL DEFAULT 0, x12 BIGINT NOT NULL DEFAULT 0,"
    " staty BIGINT NOT NULL DEFAULT 0, statz TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS participants ("
    " gid BIGINT NOT NULL, nick TEXT NOT NULL, nick_fold TEXT NOT NULL, country TEXT NOT NULL,"
    " city TEXT NOT NULL, sex TEXT NOT NULL, email TEXT NOT NULL, key_hash TEXT NOT NULL, date1 TEXT NOT NULL,"
    " rating DOUBLE PRECISION NOT NULL, sessions BIGINT NOT NULL, date2 TEXT NOT NULL, r13 BIGINT NOT NULL,"
    " r14 BIGINT NOT NULL, r15 TEXT NOT NULL, created BIGINT NOT NULL, PRIMARY KEY (gid, nick_fold))",
    "CREATE TABLE IF NOT EXISTS tour_tables ("
    " gid BIGINT NOT NULL, nick TEXT NOT NULL, rating DOUBLE PRECISION NOT NULL, ip TEXT NOT NULL,"
    " port BIGINT NOT NULL, at BIGINT NOT NULL, PRIMARY KEY (gid, nick))",
    "CREATE TABLE IF NOT EXISTS sessions ("
    " digest TEXT PRIMARY KEY, nick TEXT NOT NULL, expires BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS club_settings (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS game_rating ON game_records (prefix, rating)",
    "CREATE INDEX IF NOT EXISTS tour_rating ON participants (gid, rating)",
    // The series of ten rated games the club saw each member complete, from the saves of his results: the
    // score of the nine games before the tenth, the series' score, and its entry in the club's list with
    // the place it took and whether that place's bonus was paid.
    "CREATE TABLE IF NOT EXISTS club_series ("
    " id {ID}, nick TEXT NOT NULL, prefix TEXT NOT NULL, game BIGINT NOT NULL, before_score BIGINT NOT NULL,"
    " score BIGINT NOT NULL, closed_at BIGINT NOT NULL, entered BIGINT NOT NULL DEFAULT 0,"
    " place BIGINT NOT NULL DEFAULT 0, entered_at BIGINT NOT NULL DEFAULT 0, bonus_paid BIGINT NOT NULL DEFAULT 0,"
    " UNIQUE (nick, prefix, game))",
};

// Rows made before a rule that now holds for them.
const char* const kUpgrades[] = {
    // Each member has one entry in the club accounts' list of this game (24 + 300): his latest. Earlier
    // versions stacked them, so one member could hold every place.
    "DELETE FROM world_entries WHERE gid = 324 AND id NOT IN "
    "(SELECT MAX(id) FROM world_entries WHERE gid = 324 GROUP BY nick)",
};

// Columns that came after their table: added to a database made before them.
struct LaterColumn {
    const char* table;
    const char* column;
    const char* definition;
};
const LaterColumn kLaterColumns[] = {
    // When the member's last rated game began, and whether its provisional loss may still be replaced.
    {"game_records", "game_at", "BIGINT NOT NULL DEFAULT 0"},
    {"game_records", "game_open", "BIGINT NOT NULL DEFAULT 0"},
    // The participant's game at a table: the rating before it, when it began, and the participant who
    // reported the same game.
    {"participants", "game_base", "DOUBLE PRECISION NOT NULL DEFAULT 0"},
    {"participants", "game_at", "BIGINT NOT NULL DEFAULT 0"},
    {"participants", "game_partner", "TEXT NOT NULL DEFAULT ''"},
};

QAtomicInt g_connections;

void Complain(const QString& what) {
    QTextStream err(stderr);
    err << "korvel-club: " << what << Qt::endl;
}

}  // namespace

Result<std::unique_ptr<ClubDatabase>> ClubDatabase::Open(const QString& location) {
    std::unique_ptr<ClubDatabase> db(new ClubDatabase);
    db->m_connection = QStringLiteral("club-%1").arg(g_connections.fetchAndAddRelaxed(1));
    db->m_postgres =
        location.startsWith(QLatin1String("postgresql://")) || location.startsWith(QLatin1String("postgres://"));
    QSqlDatabase sql;
    if (db->m_postgres) {
        const QUrl url(location);
        if (!url.isValid())
            // Not echoed: the address may hold a password.
            return Result<std::unique_ptr<ClubDatabase>>::Fail(
                "not a database address; expected postgresql://user@host:port/dbname");
        sql = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), db->m_connection);
        const QUrlQuery query(url);
        // A socket folder may come as ?host=/path, as libpq's own addresses allow.
        const QString host =
            query.hasQueryItem(QStringLiteral("host")) ? query.queryItemValue(QStringLiteral("host")) : url.host();
        if (!host.isEmpty()) sql.setHostName(host);
        if (url.port() > 0) sql.setPort(url.port());
        if (!url.userName().isEmpty()) sql.setUserName(url.userName());
        if (!url.password().isEmpty()) sql.setPassword(url.password());
        sql.setDatabaseName(url.path().mid(1));
    } else {
        sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), db->m_connection);
        sql.setDatabaseName(location);
        // Another process holding the write lock is waited for, not reported as an error.
        sql.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
    if (!sql.isValid()) return Result<std::unique_ptr<ClubDatabase>>::Fail("the database driver is not installed");
    if (!sql.open())
        return Result<std::unique_ptr<ClubDatabase>>::Fail("cannot open the database: " +
                                                           sql.lastError().text().toStdString());
    if (db->m_postgres) db->run(QStringLiteral("SET client_min_messages TO WARNING"));
    if (!db->m_postgres) {
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"})
            if (!db->run(QString::fromLatin1(pragma)))
                return Result<std::unique_ptr<ClubDatabase>>::Fail("cannot set up the database");
    }
    if (auto schema = db->createSchema(); !schema) return Result<std::unique_ptr<ClubDatabase>>::Fail(schema.error());
    return Result<std::unique_ptr<ClubDatabase>>::Ok(std::move(db));
}

ClubDatabase::~ClubDatabase() {
    m_statements.clear();
    {
        QSqlDatabase sql = QSqlDatabase::database(m_connection, false);
        if (sql.isOpen()) sql.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

Result<void> ClubDatabase::createSchema() {
    const QString id = m_postgres ? QStringLiteral("BIGSERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY");
    // Two processes starting on a fresh PostgreSQL database may race to create the same table.
    if (m_postgres) run(QStringLiteral("SELECT pg_advisory_lock(8424)"));
    bool ok = true;
    for (const char* statement : kSchema)
        if (!run(QString::fromLatin1(statement).replace(QLatin1String("{ID}"), id))) ok = false;
    for (const LaterColumn& later : kLaterColumns)
        if (ok && !addColumn(QString::fromLatin1(later.table), QString::fromLatin1(later.column),
                             QString::fromLatin1(later.definition)))
            ok = false;
    for (const char* statement : kUpgrades)
        if (ok && !run(QString::fromLatin1(statement))) ok = false;
    if (m_postgres) run(QStringLiteral("SELECT pg_advisory_unlock(8424)"));
    if (!ok)
        return Result<void>::Fail(
            "cannot write to the database to create or upgrade the club's tables; check that its file, its folder or "
            "its user may be written");
    return Result<void>::Ok();
}

bool ClubDatabase::addColumn(const QString& table, const QString& column, const QString& definition) {
    if (m_postgres)
        return run(QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS %2 %3").arg(table, column, definition))
            .has_value();
    // SQLite has no IF NOT EXISTS for a column: its table description says whether it is there.
    auto columns = run(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    if (!columns) return false;
    while (columns->next())
        if (columns->value(1).toString() == column) return true;
    columns->finish();
    return run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, definition)).has_value();
}

std::optional<QSqlQuery> ClubDatabase::run(const QString& sql, std::initializer_list<QVariant> values) {
    // On SQLite a statement still reading keeps its snapshot; a write outside a transaction would have to
    // upgrade that snapshot, which fails at once ("database is locked") when another connection wrote since.
    // The rows were read already (see run's contract), so the readers end first.
    if (!m_postgres && !m_inTransaction && !sql.startsWith(QLatin1String("SELECT"))) finishStatements();
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    // Statements without values run as they are: PostgreSQL prepares only queries and changes, never
    // BEGIN or CREATE. Their text is always a constant of this program.
    if (values.size() == 0) {
        if (!query.exec(sql)) {
            Complain(query.lastError().text() + QStringLiteral(" in ") + sql);
            return std::nullopt;
        }
        return query;
    }
    auto cached = m_statements.find(sql);
    if (cached == m_statements.end()) {
        if (!query.prepare(sql)) {
            Complain(query.lastError().text() + QStringLiteral(" in ") + sql);
            return std::nullopt;
        }
        cached = m_statements.insert(sql, query);
    }
    QSqlQuery& statement = *cached;
    int index = 0;
    for (const QVariant& value : values) statement.bindValue(index++, value);
    if (!statement.exec()) {
        Complain(statement.lastError().text() + QStringLiteral(" in ") + sql);
        statement.finish();
        return std::nullopt;
    }
    return statement;
}

bool ClubDatabase::canWrite(const QString& probe) {
    Transaction check(*this);
    return check.ok() && run(QStringLiteral("INSERT INTO counters (name, value) VALUES (?, 0)"), {probe});
}

void ClubDatabase::finishStatements() {
    for (QSqlQuery& statement : m_statements) statement.finish();
}

std::optional<QVariant> ClubDatabase::scalar(const QString& sql, std::initializer_list<QVariant> values) {
    auto query = run(sql, values);
    if (!query) return std::nullopt;
    std::optional<QVariant> value;
    if (query->next()) value = query->value(0);
    query->finish();
    return value;
}

bool ClubDatabase::begin() {
    m_inTransaction = run(m_postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")).has_value();
    return m_inTransaction;
}

// SQLite commits only when no statement is still stepping.
bool ClubDatabase::commit() {
    finishStatements();
    const bool done = run(QStringLiteral("COMMIT")).has_value();
    m_inTransaction = false;
    return done;
}

void ClubDatabase::rollback() {
    finishStatements();
    run(QStringLiteral("ROLLBACK"));
    m_inTransaction = false;
}

}  // namespace korvel::club
