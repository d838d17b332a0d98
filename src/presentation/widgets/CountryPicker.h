#pragma once
// The country picker of the club windows: a continent box and an owner-drawn country box whose items show
// the country's flag before its English name. Each window that lets the player choose a country has its
// own picker (and its own flag bitmaps); the picker keeps the flag code ("1-001") of what is chosen and
// tells the window when the player changes it.

#include <QComboBox>
#include <QObject>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <array>
#include <string>
#include <string_view>

#include "texts/Texts.h"

namespace korvel {

// The country box: its items are drawn by `CountryItemDelegate`; the closed box shows the chosen item's
// flag too.
class CountryBox : public QComboBox {
    Q_OBJECT
public:
    explicit CountryBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Draws one item of the country box: the list's background, the item's bitmap at (left + 2, top + 2)
// with pure red (255, 0, 0) letting the background through, and the name at left + 22 (flag width 14 + 8),
// or at the left edge when the item has no bitmap. Items are 18 pixels high.
class CountryItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Item role under which the country box keeps an item's bitmap (a QPixmap).
inline constexpr int kCountryBitmapRole = Qt::UserRole + 1;
inline constexpr int kCountryItemHeight = 18;

class CountryPicker : public QObject {
    Q_OBJECT
public:
    // Creates the two boxes as children of `parent` ("ComboContinent" and "ComboCountry"); the window
    // places them.
    explicit CountryPicker(QWidget* parent, Language language = Language::English);

    QComboBox* continentBox() const { return m_continent; }
    CountryBox* countryBox() const { return m_country; }

    // The continent and country names in `language`.
    void setLanguage(Language language);
    // A country's name as the box shows it: the table's English name, or for Russian, German and French
    // the ISO 3166 name in that language (the English name where it has none). The stored codes and the
    // wire names do not change with it.
    static QString CountryName(int continent, int number, Language language);
    // The boxes' background and text colours (the theme's `EditColor` and `TextColor`).
    void setColors(const QColor& background, const QColor& text);

    // Shows a flag code: its continent in the continent box, that continent's countries with their flags
    // in the country box, and the code's country chosen. A number beyond the continent's table shows
    // "Unknown"; a code that names no continent shows the default "1-001".
    void fill(std::string_view flagCode);
    // The code of what the boxes show.
    std::string flagCode() const { return m_code; }

    // The bitmap of item `number` of the shown continent: the flag over pure red (14 x 12).
    QPixmap bitmap(int number) const;

signals:
    // The player chose a continent (the code becomes "d-000") or a country.
    void flagCodeChanged(const QString& code);

private:
    void chooseContinent(int index);
    void chooseCountry(int index);

    QComboBox* m_continent;
    CountryBox* m_country;
    Language m_language;
    std::string m_code;
    // One 14 x 12 bitmap per entry of the largest continent, made once and reused by every fill.
    std::array<QPixmap, 55> m_bitmaps;
};

}  // namespace korvel
