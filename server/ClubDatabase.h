#pragma once
// The club's one store: members, results, the currency ledger, world lists and chat, statistics, the online
// tournament, sessions and the operator's switches. SQLite (write-ahead log) by default, PostgreSQL when
// the location is a postgresql:// address; both run the same statements, so several server processes can
// share one database and every piece of state, sessions included, lives there.
//
// Every statement is prepared with bound values: nothing from a request is ever pasted into SQL text. This
// class owns the connection, the schema and its upgrades; the statements of each table are written in a
// small class of their own beside it (Members, Ledger, Sessions, GameRecords, SeriesTable, WorldLists,
// Statistics, Participants, TourTables, ClubSettings), each taking the open database.

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <optional>

#include "storage/Result.h"

namespace korvel::club {

class ClubDatabase {
public:
    // `location` is a file path or a postgresql://user:password@host:port/dbname address. Creates the
    // tables that are missing.
    static Result<std::unique_ptr<ClubDatabase>> Open(const QString& location);
    ~ClubDatabase();
    ClubDatabase(const ClubDatabase&) = delete;
    ClubDatabase& operator=(const ClubDatabase&) = delete;

    bool isPostgres() const { return m_postgres; }
    // What a read inside a write transaction adds to hold its rows until the end: SQLite's write transaction
    // holds the whole database already.
    QString forUpdate() const { return m_postgres ? QStringLiteral(" FOR UPDATE") : QString(); }

    // Whether the database takes a write (a row written in a transaction that is rolled back): a database
    // that may be read but not written would accept connections and refuse every login.
    bool canWrite(const QString& probe);

    // Runs one prepared statement; nothing on failure (the error goes to standard error). Read the rows
    // before running the next statement: PostgreSQL streams them and drops the rest when another starts.
    std::optional<QSqlQuery> run(const QString& sql, std::initializer_list<QVariant> values = {});
    // The first column of the first row, or nothing when there is no row or the statement failed.
    std::optional<QVariant> scalar(const QString& sql, std::initializer_list<QVariant> values = {});

    // Ends the statements still reading, so no snapshot outlives a request (called after each one).
    void finishStatements();

    // A write transaction. SQLite takes the write lock at once, so two processes never both read a
    // balance and then both spend it.
    bool begin();
    bool commit();
    void rollback();

private:
    ClubDatabase() = default;
    Result<void> createSchema();
    // Adds a column that a table made by an earlier version lacks. The names are constants of this program.
    bool addColumn(const QString& table, const QString& column, const QString& definition);

    QString m_connection;
    bool m_postgres = false;
    bool m_inTransaction = false;
    // Prepared statements by their text: preparing costs more than running most of them.
    QHash<QString, QSqlQuery> m_statements;
};

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(ClubDatabase& db) : m_db(db), m_open(db.begin()) {}
    ~Transaction() {
        if (m_open) m_db.rollback();
    }
    bool ok() const { return m_open; }
    bool commit() {
        if (!m_open) return false;
        m_open = false;
        return m_db.commit();
    }

private:
    ClubDatabase& m_db;
    bool m_open;
};

}  // namespace korvel::club
