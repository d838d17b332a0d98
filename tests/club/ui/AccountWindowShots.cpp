// Pictures of every page of the account window and of the profile window, in English and Russian, with
// real data from a club server process started for the purpose: what a player would see, for looking at.
// Usage: korvel_account_window_shots OUTPUT_FOLDER

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "ClubDatabase.h"
#include "ClubLauncher.h"
#include "KorvelAssets.h"
#include "club/ClubSession.h"
#include "club/CountryTables.h"
#include "club/RequestValues.h"
#include "club/ui/TFAcc1.h"
#include "club/ui/TFAcc2.h"
#include "storage/InstallationSettings.h"
#include "support/ClubInstallation.h"

using namespace korvel;

namespace {

std::optional<std::string> Ask(ClubSession& session, ClubRequest request, const std::vector<std::string>& values) {
    std::optional<std::string> answer;
    bool done = false;
    session.client().post(session.catalogue().layout(request), values, &session, [&](const ClubReply& reply) {
        if (reply.ok) answer = reply.answer;
        done = true;
    });
    (void)QTest::qWaitFor([&] { return done; }, 10000);
    return answer;
}

bool Member(ClubSession& session, const std::string& nick, const std::string& city, const std::string& sex) {
    TVyxUser user;
    user.Nick = nick;
    user.Pw = "secret7";
    user.City = city;
    user.Country1 = "Russia";
    user.Country2 = "1-001";
    user.Sex = sex;
    user.EMail = "nord@example.org";
    user.DateR = "16.12.2026";
    user.R01 = user.R02 = user.R03 = "xxx";
    const auto created = Ask(session, ClubRequest::CreateUser, CreateUserValues(user));
    const auto login = Ask(session, ClubRequest::LoginUser, {nick, "secret7", "0"});
    if (!login) return false;
    const auto read = ReadLoginAnswer(*login, LoginDefaults(nick, "secret7"));
    if (!read) return false;
    session.User() = read.value();
    session.SetClubState(kClubIn);
    return created.has_value();
}

QImage Photo(QColor colour) {
    QImage image(200, 250, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setBrush(QColor(250, 220, 190));
    p.drawEllipse(QRect(55, 40, 90, 110));
    p.setBrush(colour.darker(160));
    p.drawRect(QRect(40, 170, 120, 80));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    InitKorvelAssets();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    QTemporaryDir data;
    club::ClubLauncher server;
    const QString db = data.filePath(QStringLiteral("club.sqlite"));
    if (const auto started = server.start(QStringLiteral(KORVEL_CLUB_BINARY),
                                          {QStringLiteral("--data"), data.path(), QStringLiteral("--db"), db});
        !started) {
        std::fprintf(stderr, "%s\n", started.error().c_str());
        return 1;
    }
    const InstallationSettings installation = ClubInstallationAt(server.baseUrl());
    // The chairman and two more rated members, with profiles and photos.
    const struct {
        const char* nick;
        const char* city;
        const char* sex;
        const char* country;
        double rating;
    } members[] = {{"Chairman", "Москва", "M", "1-001", 2412.5},
                   {"Olga_K", "Kiev", "W", "1-046", 1987.25},
                   {"Hans", "Berlin", "M", "1-016", 1650}};
    for (const auto& m : members) {
        ClubSession s(installation);
        Member(s, m.nick, m.city, m.sex);
        TInfo14 info;
        info.Name1 = m.sex[0] == 'W' ? "Ольга" : "Пётр";
        info.Name2 = "Смирнов";
        info.About = "Играю в шашки с 1987 года, мастер спорта";
        info.Telephone = "+7 (900) 123-45-67";
        info.EMailO = "chairman@example.org";
        info.WebSite = "https://example.org/chairman";
        info.Skype = "live:chairman";
        info.OK = "ok.ru/chairman";
        info.VK = "vk.com/chairman";
        info.Telegram = "@chairman";
        info.FaceBook = "facebook.com/chairman";
        info.Twitter = "twitter.com/chairman";
        info.Instagramm = "instagram.com/chairman";
        info.YouTube = "youtube.com/@chairman";
        Ask(s, ClubRequest::SaveInfo, SaveInfoValues(m.nick, info));
        QByteArray jpeg;
        {
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            Photo(m.sex[0] == 'W' ? QColor(200, 80, 120) : QColor(60, 90, 160)).save(&buffer, "JPG");
        }
        bool done = false;
        s.client().upload(QString::fromLatin1(m.nick) + QStringLiteral(".jpg"), jpeg, &s,
                          [&](const ClubReply&) { done = true; });
        (void)QTest::qWaitFor([&] { return done; }, 10000);
        auto database = club::ClubDatabase::Open(db);
        if (database) {
            const FlagCode code = ParseFlagCode(m.country).value_or(FlagCode{});
            (*database)->run(QStringLiteral("UPDATE members SET country1 = ?, country2 = ? WHERE nick = ?"),
                             {QString::fromStdString(std::string(CountryEntry(code.continent, code.number).wireName)),
                              QString::fromLatin1(m.country), QString::fromLatin1(m.nick)});
            (*database)->run(QStringLiteral("INSERT INTO game_records (nick, prefix, rating, best, kon, win, won, nih, "
                                            "sco, konl, winl, wonl, nihl, scol, r1, r2) "
                                            "VALUES (?, 'melk5', ?, 14, 37, 12, 9, 6, 21, "
                                            "7, 2, 1, 1, 3, 0, '#')"),
                             {QString::fromLatin1(m.nick), m.rating});
        }
    }
    QProcess::execute(QStringLiteral(KORVEL_CLUB_BINARY),
                      {QStringLiteral("credit"), QStringLiteral("Hans"), QStringLiteral("1234"), QStringLiteral("--db"),
                       db, QStringLiteral("--data"), data.path()});

    for (const Language language : {Language::English, Language::Russian}) {
        const QString suffix = language == Language::English ? QStringLiteral("en") : QStringLiteral("ru");
        for (const bool loggedIn : {true, false}) {
            ClubSession session(installation);
            if (loggedIn) {
                Member(session, "Hans", "Berlin", "M");
                session.TransferNick = "Olga_K";
                session.TransferAmount = 100;
            }
            TFAcc1 window(session, data.path().toStdString(), false, language);
            window.show();
            window.ReadOnOpening();
            (void)QTest::qWaitFor([&] { return !window.busy(); }, 20000);
            const QString state = loggedIn ? QStringLiteral("in") : QStringLiteral("out");
            for (int page = 0; page < window.pages()->count(); ++page) {
                window.pages()->setCurrentIndex(page);
                QTest::qWait(50);
                window.grab().save(
                    out.filePath(QStringLiteral("acc1-%1-%2-page%3.png").arg(suffix, state).arg(page + 1)));
            }
            if (loggedIn) {
                TFAcc2 profile(session, data.path().toStdString(), language, window.ownPhoto(), &window);
                profile.show();
                QTest::qWait(50);
                profile.grab().save(out.filePath(QStringLiteral("acc2-%1.png").arg(suffix)));
            }
        }
    }
    std::printf("pictures in %s\n", qPrintable(out.path()));
    return 0;
}
