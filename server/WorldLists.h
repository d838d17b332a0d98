#pragma once
// The world lists and the chat: one table of entries by list number (the chat is list 100), each with its
// score (a chat line's number), the author's passport and four free fields, the place it took, and for the
// club accounts' list the member who entered it. Chat lines are numbered by the club's own counter.

#include <QString>
#include <optional>
#include <vector>

#include "ClubDatabase.h"
#include "storage/Result.h"

namespace korvel::club {

struct WorldEntry {
    qint64 id = 0, score = 0;
    QString nick, country, city, r7, r8, r9, r10;
    qint64 above = 0;  // entries of the list placed before it (read only by `own`)
};

struct NewWorldEntry {
    qint64 gid = 0;
    QString nick, city, country;
    qint64 score = 0;
    QString r7, r8, r9, r10;
    qint64 at = 0;
    QString member;  // the member who entered it in the club accounts' list; empty elsewhere
};

// An entry found again: its number and its score.
struct EntryRef {
    qint64 id = 0, score = 0;
};

class WorldLists {
public:
    explicit WorldLists(ClubDatabase& db) : m_db(db) {}

    std::optional<qint64> count(qint64 gid);
    // The ten best entries, earlier ones first on ties.
    std::optional<std::vector<WorldEntry>> best(qint64 gid);
    // The ten newest entries, newest first.
    std::optional<std::vector<WorldEntry>> newest(qint64 gid);
    // The ten best entries of one author (nick and city), each with the count of entries above it.
    std::optional<std::vector<WorldEntry>> own(qint64 gid, const QString& nick, const QString& city);

    // The first chat line of this author with this text since `since`.
    Result<std::optional<EntryRef>> sameLine(qint64 gid, const QString& nick, const QString& city, const QString& r10,
                                             qint64 since);
    // The first entry of this author with this score since `since`.
    Result<std::optional<EntryRef>> sameEntry(qint64 gid, const QString& nick, const QString& city,
                                              const QString& country, qint64 score, qint64 since);
    // Inside a transaction: the next chat line's number.
    std::optional<qint64> nextChatNumber();
    // The new entry's number.
    std::optional<qint64> add(const NewWorldEntry& entry);
    // How many entries of the list are placed before a score entered as entry `id`.
    std::optional<qint64> countAbove(qint64 gid, qint64 score, qint64 id);
    bool setPlace(qint64 id, qint64 place);
    // Sets the place only when none is set yet (a repeated entry keeps the place it took).
    bool setFirstPlace(qint64 id, qint64 place);
    // Removes a member's entries from a list, by the member or under his nick.
    bool removeMembers(qint64 gid, const QString& member);

private:
    std::optional<std::vector<WorldEntry>> list(const QString& sql, std::initializer_list<QVariant> values,
                                                bool withAbove);
    Result<std::optional<EntryRef>> first(const QString& sql, std::initializer_list<QVariant> values);

    ClubDatabase& m_db;
};

}  // namespace korvel::club
