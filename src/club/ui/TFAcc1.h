#pragma once
// The account window: the player's club account in pages. "My account" creates an account, logs in and
// out and keeps the login in the user file; "My results" shows the account's record in this game; "Top 10"
// the club's best rated players. Every request runs in the background: while one is under way the window
// is busy (input off, wait cursor) but keeps painting, and an answer that arrives after the window has
// closed is dropped.

#include <QDialog>
#include <QString>

#include <array>

#include "club/ClubRecords.h"
#include "texts/Texts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace korvel {

class ClubSession;

class TFAcc1 : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 730;
    static constexpr int kClientHeight = 610;

    // `programFolder` places the user file; `ratedChoiceAllowed` when the club members window opened it.
    TFAcc1(ClubSession& club, const std::string& programFolder, bool ratedChoiceAllowed, Language language,
           QWidget* parent = nullptr);
    ~TFAcc1() override;

    // The requests of the window's creation: the top ten, the own record, its place, the member count.
    void ReadOnOpening();
    bool busy() const { return m_busy > 0; }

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
    QTabWidget* pages() const { return m_pages; }
    const TVyxGame& game() const { return m_game; }
    bool gameRead() const { return m_gameRead; }
    const std::array<TVyxTop10, 10>& top10() const { return m_top10; }

    // The registration date as the account sends it: dd.MM.yyyy whatever the locale.
    static std::string RegistrationDate();

    // The buttons of the account page.
    void CreateAccount();
    void LoginClick();
    void SaveClick();
    void DeleteClick();

signals:
    void attention(const QString& line);

private:
    QWidget* BuildAccountPage();
    QWidget* BuildResultsPage();
    QWidget* BuildTopPage();
    void Relabel();
    void FillFromUser();
    void UpdateEnabling();
    void UpdateLamps();
    void ShowResults();
    void ShowTop();
    void FillCountries();
    void Say(const TLangText& text);
    // Marks the window busy for one request and returns the matching release.
    void BeginBusy();
    void EndBusy();
    // The own record and its place after a login or a creation, then the member count.
    void ReadRecordAndCount();

    ClubSession& m_club;
    std::string m_programFolder;
    bool m_ratedChoiceAllowed = false;
    Language m_language;
    int m_busy = 0;
    bool m_building = true;

    TVyxGame m_game;
    bool m_gameRead = false;
    std::array<TVyxTop10, 10> m_top10{};
    bool m_topRead = false;
    long long m_memberCount = -1;

    QTabWidget* m_pages = nullptr;
    QLabel* m_heading = nullptr;
    QLineEdit* m_nick = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_city = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_wireCountry = nullptr;
    QLineEdit* m_registration = nullptr;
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
    QLabel* m_resultRows[16][2] = {};
    QLabel* m_topRows[11][6] = {};
    QPushButton* m_ok = nullptr;
};

}  // namespace korvel
