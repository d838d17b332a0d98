#pragma once
// The online tournament participant on this computer: the random key that is the participant's only
// credential, the participant file "Korvel.wot" beside the program, the check of that file against the
// club server when the lobby opens, and the registration of a new participant. Requests run in the
// background through the club session; results come back through callbacks on the user-interface thread
// (dropped when `context` is gone).

#include <QObject>

#include <functional>
#include <string>

#include "club/ClubRecords.h"

namespace korvel {

class ClubSession;

// Results of the participant check.
enum TourAccountCheck : int {
    kTourConfirmed = 0,  // the file was read and the server confirmed the participant
    kTourNoAnswer = 1,   // the server did not answer
    kTourRefused = 2,    // the server refused the participant (unknown nick or wrong key)
    kTourNoFile = 3,     // no readable participant file (missing, changed, damaged, another game)
};

// `length` characters drawn uniformly from the 62 letters and digits by the system's random source.
std::string MakeParticipantKey(int length);

// The participant's defaults before the file is read: GID 0, empty Nick, "1-001", empty City, "M", empty
// Email and Key, "00.00.0000" dates, Rating 1000, no games.
TVyxTour DefaultTourRecord();

// Today as the tournament writes its dates: dd.MM.yyyy whatever the locale.
std::string TourToday();

std::string ParticipantFilePath(const std::string& programFolder);

// Reads the participant file and asks the server for the participant. `done` gets the code and the
// record: code 0 the server's record (Date1, Rating, Sessions, Date2, R13, R14, R15) over the file's
// identity; codes 1 and 2 the file's identity with Nick and Key cleared; code 3 the defaults.
void ReadParticipantFile(ClubSession& club, const std::string& programFolder, QObject* context,
                         std::function<void(int code, const TVyxTour& record)> done);

// Registers `participant` (its Key made when the account window opened) and, once the server has
// accepted it, writes the participant file. The file is never written before: a refusal or an outage
// would otherwise leave a file the server does not know, and an existing file is never replaced.
enum class TourCreateResult {
    Created,       // on the server and in the file
    FileExists,    // "Korvel.wot" is already there; nothing was sent
    DiskFailed,    // the folder takes no file, or the file could not be written after the server accepted
    ServerFailed,  // the server refused or did not answer; nothing was written
};
void CreateTourAccount(ClubSession& club, const std::string& programFolder, TVyxTour participant, QObject* context,
                       std::function<void(TourCreateResult result, const TVyxTour& participant)> done);

}  // namespace korvel
