#pragma once
// The tournament account window: registers this computer's participant of the online tournament. The
// player types a nick, a city and an e-mail (each with its lamp: red refused, yellow with Cyrillic
// letters, green Latin), picks the country and the sex; the key was drawn when the window opened and is
// shown read-only. "Create" registers the participant on the club server and then writes the participant
// file; "Ok" and Escape close. Once the participant is known (`TourLoggedIn`) everything is read-only.
// The request runs in the background: the window stays painted but takes no input meanwhile.

#include <QDialog>

#include <functional>
#include <string>

#include "club/ClubRecords.h"
#include "texts/Texts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvel {

class ClubSession;
class CountryPicker;

class TFAcCreate : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 210;
    static constexpr int kClientHeight = 530;
    static constexpr int kKeyLength = 30;

    // `record` is `OwnTourRecord` and `loggedIn` `TourLoggedIn`; both change as the window works.
    TFAcCreate(ClubSession& club, const std::string& programFolder, TVyxTour& record, bool& loggedIn, Language language,
               int theme, QWidget* parent = nullptr);
    ~TFAcCreate() override;

    // The messages of the window (by default the attention window).
    void setAttention(std::function<void(const QString&)> attention) { m_attention = std::move(attention); }
    // Good news (the account created); by default the game's window for good news.
    void setNews(std::function<void(const QString&)> news) { m_news = std::move(news); }

    QLineEdit* nickEdit() const { return m_nick; }
    QLineEdit* cityEdit() const { return m_city; }
    QLineEdit* emailEdit() const { return m_email; }
    QLineEdit* keyEdit() const { return m_key; }
    QComboBox* continentBox() const { return m_continent; }
    QComboBox* countryBox() const { return m_country; }
    QComboBox* sexBox() const { return m_sex; }
    QPushButton* createButton() const { return m_create; }
    QPushButton* okButton() const { return m_ok; }
    // The lamp value shown beside the nick (0), city (1) and e-mail (2): 1 red, 2 yellow, 3 green.
    int lamp(int field) const { return m_lampValues[field]; }
    bool busy() const { return m_busy; }

    void CreateClick();
    // Closing (Escape, the close box, the close button): refused while a connection waits or a request runs.
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FillFromRecord();
    void FillCountries();
    void UpdateState();
    void Say(const QString& text);

    ClubSession& m_club;
    std::string m_programFolder;
    TVyxTour& m_record;
    bool& m_loggedIn;
    Language m_language;
    int m_theme;
    bool m_busy = false;
    int m_lampValues[3] = {1, 1, 1};
    std::function<void(const QString&)> m_attention;
    std::function<void(const QString&)> m_news;

    QLineEdit* m_nick = nullptr;
    QLineEdit* m_city = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_key = nullptr;
    CountryPicker* m_picker = nullptr;
    QComboBox* m_continent = nullptr;
    QComboBox* m_country = nullptr;
    QComboBox* m_sex = nullptr;
    QLabel* m_lamps[3] = {};
    QPushButton* m_create = nullptr;
    QPushButton* m_ok = nullptr;
};

}  // namespace korvel
