#pragma once
// The account window: the player's club account in pages. "My account" creates an account, logs in and
// out and keeps the login in the user file; "My results" shows the account's record in this game; "Top 10"
// the club's best rated players; "Vyxs" the balance of the club's currency with top-up and transfer;
// "About me" the own profile and photo (edited in the profile window); "The chairman" the profile of the
// first of the top ten, whose links open in the browser. Every request runs in the background: while one
// is under way the window is busy (input off, wait cursor) but keeps painting, and an answer that arrives
// after the window has closed is dropped.

#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <functional>
#include <optional>

#include "club/ClubRecords.h"
#include "club/ui/WindowBusy.h"
#include "texts/Texts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace korvel {

class AccountPage;
class ClubSession;
class CountryPicker;
class FramePlayer;
class TFAcc2;

class TFAcc1 : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 730;
    static constexpr int kClientHeight = 610;

    // `programFolder` places the user file; `ratedChoiceAllowed` when the club members window opened it.
    TFAcc1(ClubSession& club, const std::string& programFolder, bool ratedChoiceAllowed, Language language,
           QWidget* parent = nullptr);

    // The requests of the window's creation: the top ten, the own record, its place, the member count.
    void ReadOnOpening();
    bool busy() const { return m_busy.busy(); }

    // How the window asks a Yes/No question, brings good news, opens a web address and shows the profile
    // window; the defaults are the game's question window, its window for good news, the system's browser
    // and a modal profile window.
    void setConfirmHandler(std::function<bool(const QString&)> confirm) { m_confirm = std::move(confirm); }
    void setNewsHandler(std::function<void(const QString&)> news) { m_news = std::move(news); }
    void setLinkOpener(std::function<void(const QUrl&)> open) { m_openLink = std::move(open); }
    void setProfileRunner(std::function<void(TFAcc2&)> runner) { m_profileRunner = std::move(runner); }

    enum Page { PageAccount, PageResults, PageTop, PageVyxs, PageAbout, PageChairman };

    // The controls of the account page by role, for the tests and the look.
    QLineEdit* nickEdit() const { return m_nick; }
    QLineEdit* passwordEdit() const { return m_password; }
    QLineEdit* cityEdit() const { return m_city; }
    QLineEdit* emailEdit() const { return m_email; }
    QPushButton* createButton() const { return m_create; }
    QPushButton* loginButton() const { return m_login; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* deleteButton() const { return m_delete; }
    QCheckBox* ratedBox() const { return m_rated; }
    // The line under the buttons that says how rated club play starts.
    QLabel* ratedHint() const { return m_ratedHint; }
    // The four lamps of the account page: nick, city, password, e-mail.
    QLabel* lamp(int index) const { return index >= 0 && index < 4 ? m_lamps[index] : nullptr; }
    // The header icon: the account picture with the club lamp.
    QLabel* headerIcon() const { return m_headerIcon; }
    QTabWidget* pages() const { return m_pages; }
    const TVyxGame& game() const;
    bool gameRead() const { return m_gameRead; }
    const std::array<TVyxTop10, 10>& top10() const { return m_top10; }
    QSpinBox* transferAmount() const { return m_amount; }
    QLineEdit* transferNick() const { return m_target; }
    QPushButton* transferButton() const { return m_transfer; }
    QPushButton* addVyxsButton() const { return m_addVyxs; }
    QPushButton* aboutRefreshButton() const { return m_aboutRefresh; }
    // The balance as last read back from the club; nothing when the last reading failed.
    std::optional<std::int64_t> balance() const;
    const std::optional<QImage>& ownPhoto() const { return m_ownPhoto; }
    const std::optional<QImage>& chairmanPhoto() const { return m_chairmanPhoto; }
    const TInfo14& chairmanInfo() const { return m_chairmanInfo; }
    // The lines the chairman's page writes under the photo: "No Connect" while the top ten is unread,
    // nothing while the club has no rated player, else the name, the nick and the city.
    QStringList chairmanLines() const;
    // The text of a row's value on the results page (1 "Game" .. 16).
    QString resultText(int row) const;
    QString memberCountText() const;
    // The rectangle of a row of the chairman's page (0 About .. 11 YouTube), for clicks.
    static QRect ChairmanRow(int row);

    // The buttons of the account page.
    void CreateAccount();
    void LoginClick();
    void SaveClick();
    void DeleteClick();
    // The Vyxs page's buttons.
    void AddVyxsClick();
    void TransferClick();
    void RefreshVyxs();
    // "Refresh" of the About me page: the profile window, then the chairman read again.
    void AboutRefreshClick();
    // A click on a row of the chairman's page: copied, or opened when it is a web address.
    void ChairmanRowClick(int row);

signals:
    // A message for the attention window: one or two lines.
    void attention(const QStringList& lines);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* BuildAccountPage();
    QWidget* BuildResultsPage();
    QWidget* BuildTopPage();
    QWidget* BuildVyxsPage();
    QWidget* BuildAboutPage();
    QWidget* BuildChairmanPage();
    void DrawVyxs(QPainter& p);
    void DrawAbout(QPainter& p);
    void DrawChairman(QPainter& p);
    void UpdateVyxsEnabling();
    void RelabelPages();
    // The own photo and profile (when logged in), then `then`.
    void ReadOwnPhotoAndInfo(std::function<void()> then);
    // The chairman's profile and photo, then `then`.
    void ReadChairman(std::function<void()> then);
    // `FetchPhoto` of a nick: the photo, or nothing when there is none or it cannot be used.
    void FetchPhoto(const std::string& nick, std::function<void(std::optional<QImage>)> done);
    void Relabel();
    void FillFromUser();
    void UpdateEnabling();
    void UpdateLamps();
    void ShowResults();
    void ShowTop();
    void FillCountries();
    void Say(const TLangText& text);
    void SayNews(const TLangText& text);
    void UpdateHeaderIcon();
    // The star after a button or the rating box: red, yellow or green for `ClubState` 1, 2, 3.
    void UpdateStars();
    // Marks the window busy for one request and returns the matching release.
    void BeginBusy();
    void EndBusy();
    // The own record and its place after a login or a creation, then the member count.
    void ReadRecordAndCount(std::function<void()> then);

    ClubSession& m_club;
    std::string m_programFolder;
    bool m_ratedChoiceAllowed = false;
    Language m_language;
    WindowBusy m_busy;
    bool m_building = true;
    std::function<bool(const QString&)> m_confirm;
    std::function<void(const QString&)> m_news;
    std::function<void(const QUrl&)> m_openLink;
    std::function<void(TFAcc2&)> m_profileRunner;

    bool m_gameRead = false;
    std::array<TVyxTop10, 10> m_top10{};
    bool m_topRead = false;
    long long m_memberCount = -1;  // -1 not read (yet)
    bool m_memberCountFailed = false;
    std::optional<QImage> m_ownPhoto;
    std::optional<QImage> m_chairmanPhoto;
    TInfo14 m_chairmanInfo;
    bool m_chairmanRead = false;

    QTabWidget* m_pages = nullptr;
    QLabel* m_heading = nullptr;
    QLineEdit* m_nick = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_city = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_wireCountry = nullptr;
    QLineEdit* m_registration = nullptr;
    CountryPicker* m_picker = nullptr;
    QComboBox* m_continent = nullptr;
    QComboBox* m_country = nullptr;
    QComboBox* m_sex = nullptr;
    QLabel* m_lamps[4] = {};
    QLabel* m_labels[7] = {};
    QCheckBox* m_hide = nullptr;
    QCheckBox* m_rated = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_login = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_delete = nullptr;
    QLabel* m_members = nullptr;
    QLabel* m_ratedHint = nullptr;
    QLabel* m_headerIcon = nullptr;
    std::array<FramePlayer*, 5> m_stars{};
    QLabel* m_resultRows[16][2] = {};
    QLabel* m_topRows[11][6] = {};
    QPushButton* m_ok = nullptr;
    QPushButton* m_resultsRefresh = nullptr;
    QPushButton* m_topRefresh = nullptr;
    AccountPage* m_vyxsPage = nullptr;
    AccountPage* m_aboutPage = nullptr;
    AccountPage* m_chairmanPage = nullptr;
    QPushButton* m_addVyxs = nullptr;
    QSpinBox* m_amount = nullptr;
    QLineEdit* m_target = nullptr;
    QPushButton* m_transfer = nullptr;
    QPushButton* m_vyxsRefresh = nullptr;
    QLabel* m_transferHeading = nullptr;
    FramePlayer* m_coin = nullptr;
    QPushButton* m_aboutRefresh = nullptr;
};

}  // namespace korvel
