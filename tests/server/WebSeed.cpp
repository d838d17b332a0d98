// korvel-club-web-seed URL: fills a running club (started with --min-game-seconds 0) through the club's own
// requests, as copies of the game would, for the browser test of the web pages: members with rated games,
// one with a photo and an "About me" holding HTML and Cyrillic text, tournament participants, world list
// entries and chat messages, one of them made of HTML. Prints what it wrote; exits 1 at the first refusal.

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "ClubClient.h"
#include "club/ClubRating.h"
#include "club/RequestValues.h"

using namespace korvel;
using namespace korvel::club;
using namespace korvel::club::test;

namespace {

using R = ClubRequest;

bool Expect(const std::string& what, const std::string& answer, const std::string& wanted) {
    if (answer.rfind(wanted, 0) == 0) return true;
    std::fprintf(stderr, "korvel-club-web-seed: %s answered %s\n", what.c_str(), answer.c_str());
    return false;
}

QByteArray Photo() {
    QImage image(200, 250, QImage::Format_RGB32);
    image.fill(qRgb(120, 170, 230));
    QPainter p(&image);
    p.setBrush(QColor(250, 220, 180));
    p.drawEllipse(QRect(55, 40, 90, 110));
    p.setBrush(QColor(200, 40, 60));
    p.drawRect(QRect(40, 160, 120, 90));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg", 90);
    return bytes;
}

struct Member {
    const char* nick;
    const char* pw;
    const char* city;
    const char* country1;
    const char* country2;
    const char* sex;
    std::vector<int> games;  // 1 won, 0 drawn, -1 lost
};

// One rated game as the game plays it: the provisional loss, then the real result.
bool PlayRated(ClubClient& client, const Member& m, int end) {
    const auto read = ReadGameRecordAnswer(client.call(R::ReadGameRecord, {m.nick, m.pw, "0"}), TVyxGame{});
    if (!read) return Expect("ReadGameRecord", read.error(), "$");
    const TVyxGame before = read.value();
    if (!Expect("SaveGameRecord",
                client.call(R::SaveGameRecord, SaveGameRecordValues(m.nick, m.pw, WithProvisionalLoss(before))),
                "$1ok#"))
        return false;
    TPlayerSlot slot = GameToSlot(m.nick, before);
    slot.Games += 1;
    slot.SeriesGames += 1;
    (end > 0 ? slot.Wins : end < 0 ? slot.Losses : slot.Draws) += 1;
    (end > 0 ? slot.SeriesWins : end < 0 ? slot.SeriesLosses : slot.SeriesDraws) += 1;
    slot.Score += end;
    slot.SeriesScore += end;
    return Expect("SaveGameRecord",
                  client.call(R::SaveGameRecord, SaveGameRecordValues(m.nick, m.pw, WithSlotResult(before, slot))),
                  "$1ok#");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvel-club-web-seed http://127.0.0.1:PORT\n");
        return 2;
    }
    const QString base = QString::fromLocal8Bit(argv[1]);
    const RequestCatalogue catalogue;

    const Member members[] = {
        {"amber", "secret1", "Ostal", "Russia", "1-001", "W", {1, 1, 1, 0}},
        {"jade", "secret2", "Москва", "Russia", "1-001", "M", {1, -1, 1}},
        {"Pierre", "secret3", "Lyon", "France", "1-015", "M", {-1, 0}},
        {"Klaus", "secret4", "Bonn", "Germany", "1-016", "M", {-1}},
    };
    for (const Member& m : members) {
        ClubClient client(base, catalogue);
        if (!Expect("CreateUser",
                    client.call(R::CreateUser, {m.nick, m.pw, m.city, m.country1, m.country2, m.sex,
                                                std::string(m.nick) + "@club.example", "01.02.2026", "xxx", "xxx",
                                                "xxx", "0", "0", "0"}),
                    "$1ok#"))
            return 1;
        if (!Expect("LoginUser", client.call(R::LoginUser, {m.nick, m.pw, "0"}), "$")) return 1;
        for (const int end : m.games)
            if (!PlayRated(client, m, end)) return 1;
        if (std::string(m.nick) == "amber") {
            if (!Expect("SaveInfo",
                        client.call(R::SaveInfo,
                                    {"amber", "0", "Анна", "O'Hara", "<script>alert('about')</script> & \"hi\"", "",
                                     "anna@mail.example", "https://amber.example", "", "", "", "", "", "", "", ""}),
                        "$1ok#"))
                return 1;
            const HttpReply uploaded = client.upload("amber.jpg", Photo());
            if (!uploaded.body.contains("Ok")) return Expect("UploadPhoto", uploaded.body.toStdString(), "$1Ok#"), 1;
        }
    }

    ClubClient client(base, catalogue);
    const std::vector<std::vector<std::string>> participants = {
        {"24", "Борис", "1-046", "Тула", "M", "b@t.example", "BorisKey1234567890abcdef", "01.02.2026", "1000", "0",
         "02.02.2026", "0", "0", "#"},
        {"24", "amber", "1-001", "Ostal", "W", "a@t.example", "AmberKey1234567890abcdef", "01.02.2026", "1000", "0",
         "02.02.2026", "0", "0", "#"},
    };
    for (const auto& values : participants)
        if (!Expect("CreateTourParticipant", client.call(R::CreateTourParticipant, values), "$1ok#")) return 1;
    const std::vector<std::vector<std::string>> entries = {
        {"24", "Олег", "Киев", "1-046", "7", "M", "4.0", "#", "#"},
        {"24", "Marie", "Paris", "1-015", "4", "W", "4.0", "#", "#"},
        {"124", "Sam", "Leeds", "1-048", "5", "M", "4.0", "#", "#"},
    };
    for (const auto& values : entries)
        if (!Expect("WriteWorldEntry", client.call(R::WriteWorldEntry, values), "$")) return 1;
    const std::vector<std::pair<std::string, std::string>> chat = {
        {"Вера", "Привет_всем!"},
        {"Marie", "Bonjour_le_club"},
        {"Sam", "<b>bold</b><script>alert('chat')</script>"},
        {"Вера", "Кто_сыграет_партию?"},
    };
    int minute = 0;
    for (const auto& [nick, text] : chat) {
        const std::string tag = "12:0" + std::to_string(minute++) + ":00_16.12.2026_Korvel";
        if (!Expect("WriteWorldEntry",
                    client.call(R::WriteWorldEntry,
                                {"100", nick, "Омск", "1-001", "0", nick == "Sam" ? "M" : "W", "4.0", tag, text}),
                    "$"))
            return 1;
    }
    std::printf("seeded %s\n", qPrintable(base));
    return 0;
}
