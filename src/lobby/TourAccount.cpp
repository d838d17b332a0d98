#include "lobby/TourAccount.h"

#include <QDate>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>

#include <filesystem>

#include "club/ClubSession.h"
#include "club/ParticipantFile.h"
#include "club/RequestValues.h"
#include "storage/FileIO.h"

namespace korvel {

namespace {

constexpr std::string_view kKeyCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890";

}  // namespace

std::string MakeParticipantKey(int length) {
    // The key is the participant's only credential: drawn from the system's random source, never from a
    // generator seeded with the clock, whose seed (and so the key) could be guessed from the registration
    // time.
    QRandomGenerator* random = QRandomGenerator::system();
    std::string key;
    for (int i = 0; i < length; ++i)
        key += kKeyCharacters[random->bounded(static_cast<quint32>(kKeyCharacters.size()))];
    return key;
}

TVyxTour DefaultTourRecord() { return TVyxTour{}; }

std::string TourToday() { return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString(); }

std::string ParticipantFilePath(const std::string& programFolder) {
    return (std::filesystem::path(programFolder) / std::string(kParticipantFileName)).string();
}

void ReadParticipantFile(ClubSession& club, const std::string& programFolder, QObject* context,
                         std::function<void(int, const TVyxTour&)> done) {
    const InstallationSettings& settings = club.installation();
    const auto bytes = ReadFileBytes(ParticipantFilePath(programFolder));
    const Result<TVyxTour> file =
        bytes ? ParseParticipantFile(bytes.value(), kClubGameId, settings.ParticipantKey, settings.Cipher)
              : Result<TVyxTour>::Fail(bytes.error());
    if (!file) {
        done(kTourNoFile, DefaultTourRecord());
        return;
    }
    const TVyxTour identity = file.value();
    club.ReadTourParticipant(identity, context, [identity, done](const ClubResult<TVyxTour>& read) {
        TVyxTour cleared = identity;
        cleared.Nick.clear();
        cleared.Key.clear();
        if (read) return done(kTourConfirmed, read.value());
        done(read.failure().kind == ClubFailureKind::NoAnswer ? kTourNoAnswer : kTourRefused, cleared);
    });
}

void CreateTourAccount(ClubSession& club, const std::string& programFolder, TVyxTour participant, QObject* context,
                       std::function<void(TourCreateResult, const TVyxTour&)> done) {
    // Once sent, the answer is taken whatever happens to the window: a participant the server accepted
    // gets its file even when the window was closed meanwhile.
    QPointer<QObject> window(context);
    auto report = [window, done](TourCreateResult result, const TVyxTour& p) {
        if (window) done(result, p);
    };
    const std::string path = ParticipantFilePath(programFolder);
    if (std::filesystem::exists(path)) return report(TourCreateResult::FileExists, participant);
    // A folder that takes no file is found out before the server registers a participant whose key
    // could then be kept nowhere.
    if (!QFileInfo(QString::fromStdString(programFolder)).isWritable())
        return report(TourCreateResult::DiskFailed, participant);
    participant.GID = kClubGameId;
    participant.Date1 = TourToday();
    const InstallationSettings settings = club.installation();
    club.CreateTourParticipant(participant, &club, [participant, path, settings, report](const ClubResult<>& created) {
        if (!created) return report(TourCreateResult::ServerFailed, participant);
        const auto written = CreateFileAtomically(
            path, FormatParticipantFile(participant, kClubGameId, settings.ParticipantKey, settings.Cipher));
        report(written && written.value() ? TourCreateResult::Created : TourCreateResult::DiskFailed, participant);
    });
}

}  // namespace korvel
