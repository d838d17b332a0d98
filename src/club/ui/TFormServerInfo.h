#pragma once
// The passport window: the nick, country, city and sex under which the player's world top-ten entries and
// chat messages go out without a club account. It edits the passport settings of the configuration in
// memory (they reach the file when the main window closes). A lamp beside the nick and the city shows
// whether each is acceptable; "Ok" and closing work only while both are.

#include <QDialog>

#include "texts/Texts.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace korvel {

struct Configuration;
class CountryPicker;

class TFormServerInfo : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 210;
    static constexpr int kClientHeight = 357;
    static constexpr int kNickStored = 12;
    static constexpr int kCityStored = 10;
    static constexpr int kCityTyped = 15;

    TFormServerInfo(Configuration& configuration, Language language, int theme, QWidget* parent = nullptr);
    ~TFormServerInfo() override;

    // Opens a new passport window modally over `parent` and returns when it is closed.
    static void ShowPassport(Configuration& configuration, Language language, int theme, QWidget* parent);

    bool PassportValid() const { return m_valid; }
    // The lamps' states: 1 red, 2 yellow, 3 green (the text checks of the club).
    int nickLamp() const { return m_nickLamp; }
    int cityLamp() const { return m_cityLamp; }

    QLineEdit* nickEdit() const { return m_nick; }
    QLineEdit* cityEdit() const { return m_city; }
    QComboBox* sexBox() const { return m_sex; }
    CountryPicker* picker() const { return m_picker; }
    QPushButton* okButton() const { return m_ok; }

    void done(int result) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void NickEdited();
    void CityEdited();
    void Revalidate();

    Configuration& m_config;
    Language m_language;
    int m_theme;
    QLineEdit* m_nick = nullptr;
    QLineEdit* m_city = nullptr;
    QComboBox* m_sex = nullptr;
    CountryPicker* m_picker = nullptr;
    QPushButton* m_ok = nullptr;
    int m_nickLamp = 1;
    int m_cityLamp = 1;
    bool m_valid = false;
};

}  // namespace korvel
