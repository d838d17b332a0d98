#pragma once
// What the lobby's tests share: a real club server process on port 0, a club session that talks to it,
// program folders, and tournament participants registered through the club library.

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ClubLauncher.h"
#include "club/ClubSession.h"
#include "club/ParticipantFile.h"
#include "club/RequestValues.h"
#include "lobby/TourAccount.h"
#include "storage/InstallationSettings.h"

namespace korvel::test {

// A club session for `base` (http://127.0.0.1:PORT); an empty base points at a port nobody listens on.
inline std::unique_ptr<ClubSession> SessionFor(const QString& base) {
    auto session = std::make_unique<ClubSession>(DefaultInstallationSettings());
    const QString root = base.isEmpty() ? QStringLiteral("http://127.0.0.1:9") : base;
    session->client().setScriptUrl(ClubScript::Stats, QUrl(root + QStringLiteral("/club/stats")));
    session->client().setScriptUrl(ClubScript::Accounts, QUrl(root + QStringLiteral("/club/accounts")));
    session->client().setScriptUrl(ClubScript::World, QUrl(root + QStringLiteral("/club/world")));
    return session;
}

// One request, waited for; the answer, or nothing when it failed.
inline std::optional<std::string> Ask(ClubSession& club, ClubRequest request, const std::vector<std::string>& values) {
    std::optional<std::string> answer;
    bool done = false;
    QObject context;
    club.client().post(club.catalogue().layout(request), values, &context, [&](const ClubReply& reply) {
        if (reply.ok) answer = reply.answer;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000)) return std::nullopt;
    return answer;
}

inline TVyxTour Participant(const std::string& nick, const std::string& country = "1-001",
                            const std::string& city = "Ostal", const std::string& sex = "M") {
    TVyxTour p;
    p.GID = kClubGameId;
    p.Nick = nick;
    p.Country = country;
    p.City = city;
    p.Sex = sex;
    p.Email = nick + "@example.org";
    p.Key = MakeParticipantKey(30);
    p.Date1 = "01.02.2026";
    return p;
}

// Registers `p` on the server and writes its participant file into `folder` (empty: no file).
inline bool Register(ClubSession& club, const TVyxTour& p, const QString& folder = QString()) {
    const auto answer = Ask(club, ClubRequest::CreateTourParticipant, TourParticipantValues(kClubGameId, p));
    if (!answer || !ReadStatusAnswer(*answer, StatusRule::LastDollarOk)) return false;
    if (folder.isEmpty()) return true;
    const InstallationSettings& s = club.installation();
    QFile f(folder + QStringLiteral("/Korvel.wot"));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(QByteArray::fromStdString(FormatParticipantFile(p, kClubGameId, s.ParticipantKey, s.Cipher)));
    return true;
}

// The participant as the server keeps it (code, record).
inline TourParticipantRead ServerRecord(ClubSession& club, const TVyxTour& p) {
    const auto answer = Ask(club, ClubRequest::ReadTourParticipant, {std::to_string(kClubGameId), p.Nick, p.Key});
    if (!answer) return {};
    return ReadTourParticipantAnswer(*answer, p);
}

// Types a text key by key (a refused key changes nothing, as on a keyboard).
inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &release);
    }
}

inline QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace korvel::test
