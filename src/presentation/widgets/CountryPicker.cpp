#include "presentation/widgets/CountryPicker.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>

#include "LocalCountryNames.h"
#include "club/ClubRecords.h"
#include "club/CountryTables.h"
#include "presentation/widgets/FlagPainting.h"
#include "texts/GuideTexts.h"

namespace korvel {

namespace {

constexpr int kFlagWidth = 14;
constexpr int kFlagHeight = 12;
constexpr int kTextIndent = kFlagWidth + 8;
const QColor kTransparentRed(255, 0, 0);

// The bitmap with its pure red pixels see-through, ready to be copied over a background.
QPixmap SeeThrough(const QPixmap& bitmap) {
    if (bitmap.isNull()) return bitmap;
    QPixmap masked = bitmap;
    masked.setMask(bitmap.createMaskFromColor(kTransparentRed, Qt::MaskInColor));
    return masked;
}

void PaintItem(QPainter& painter, const QRect& rect, const QPixmap& bitmap, const QString& name,
               const QColor& textColor) {
    int textLeft = rect.left();
    if (!bitmap.isNull()) {
        painter.drawPixmap(rect.left() + 2, rect.top() + 2, SeeThrough(bitmap));
        textLeft += kTextIndent;
    }
    painter.setPen(textColor);
    painter.drawText(QRect(textLeft, rect.top(), std::max(0, rect.right() - textLeft), rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
}

}  // namespace

void CountryItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QColor background = option.palette.color(selected ? QPalette::Highlight : QPalette::Base);
    const QColor text = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    painter->save();
    painter->fillRect(option.rect, background);
    painter->setFont(option.font);
    PaintItem(*painter, option.rect, index.data(kCountryBitmapRole).value<QPixmap>(),
              index.data(Qt::DisplayRole).toString(), text);
    painter->restore();
}

QSize CountryItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize natural = QStyledItemDelegate::sizeHint(option, index);
    return {natural.width() + kTextIndent, kCountryItemHeight};
}

CountryBox::CountryBox(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new CountryItemDelegate(this));
    // A drop-down list of a dozen countries with a scroll bar, not a menu as tall as Africa's 55.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    setMaxVisibleItems(12);
}

void CountryBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0) return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.setFont(font());
    PaintItem(painter, field, itemData(currentIndex(), kCountryBitmapRole).value<QPixmap>(), currentText(),
              palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
}

CountryPicker::CountryPicker(QWidget* parent, Language language)
    : QObject(parent),
      m_continent(new QComboBox(parent)),
      m_country(new CountryBox(parent)),
      m_language(language),
      m_code(kDefaultFlagCode) {
    m_continent->setObjectName(QStringLiteral("ComboContinent"));
    m_country->setObjectName(QStringLiteral("ComboCountry"));
    for (QPixmap& bitmap : m_bitmaps) bitmap = QPixmap(kFlagWidth, kFlagHeight);
    setLanguage(language);
    connect(m_continent, qOverload<int>(&QComboBox::activated), this, &CountryPicker::chooseContinent);
    connect(m_country, qOverload<int>(&QComboBox::activated), this, &CountryPicker::chooseCountry);
    fill(m_code);
}

void CountryPicker::setLanguage(Language language) {
    m_language = language;
    const int chosen = m_continent->currentIndex();
    m_continent->clear();
    for (int c = 1; c <= kContinentCount; ++c) {
        m_continent->addItem(QString::fromStdString(Lang(*ContinentName(c), language)));
    }
    m_continent->setCurrentIndex(chosen);
    // The countries follow the language too (nothing to refill while the picker is being made).
    if (m_country->count() > 0) fill(m_code);
}

void CountryPicker::setColors(const QColor& background, const QColor& text) {
    for (QWidget* box : {static_cast<QWidget*>(m_continent), static_cast<QWidget*>(m_country),
                         static_cast<QWidget*>(m_continent->view()), static_cast<QWidget*>(m_country->view())}) {
        QPalette palette = box->palette();
        for (auto role : {QPalette::Base, QPalette::Button, QPalette::Window}) palette.setColor(role, background);
        for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) palette.setColor(role, text);
        box->setPalette(palette);
    }
}

void CountryPicker::fill(std::string_view flagCode) {
    FlagCode code = ParseFlagCode(flagCode).value_or(FlagCode{});
    if (ContinentEntryCount(code.continent) == 0) code = ParseFlagCode(kDefaultFlagCode).value_or(FlagCode{});
    const int entries = std::min<int>(ContinentEntryCount(code.continent), static_cast<int>(m_bitmaps.size()));
    if (code.number < 0 || code.number >= entries) code.number = 0;
    m_code = MakeFlagCode(code);

    m_continent->setCurrentIndex(code.continent - 1);
    m_country->clear();
    for (int n = 0; n < entries; ++n) {
        QPixmap& bitmap = m_bitmaps[static_cast<size_t>(n)];
        bitmap.fill(kTransparentRed);
        {
            QPainter painter(&bitmap);
            DrawFlag(painter, MakeFlagCode({code.continent, n}), 0, 0);
        }
        m_country->addItem(CountryName(code.continent, n, m_language));
        m_country->setItemData(n, bitmap, kCountryBitmapRole);
    }
    m_country->setCurrentIndex(code.number);
    // The list opens wide enough for its longest name beside the flag.
    int widest = 0;
    for (int n = 0; n < entries; ++n)
        widest = std::max(widest, m_country->fontMetrics().horizontalAdvance(m_country->itemText(n)));
    m_country->view()->setMinimumWidth(widest + kTextIndent + 24);
}

QString CountryPicker::CountryName(int continent, int number, Language language) {
    if (language != Language::English) {
        if (number == 0) return QString::fromStdString(Lang(kTxtUnknownCountry, language));
        const std::string_view local = LocalCountryName(continent, number, static_cast<int>(language));
        if (!local.empty()) return QString::fromUtf8(local.data(), static_cast<qsizetype>(local.size()));
    }
    const std::string_view english = CountryEntry(continent, number).displayName;
    return QString::fromUtf8(english.data(), static_cast<qsizetype>(english.size()));
}

QPixmap CountryPicker::bitmap(int number) const {
    if (number < 0 || number >= m_country->count()) return {};
    return m_country->itemData(number, kCountryBitmapRole).value<QPixmap>();
}

void CountryPicker::chooseContinent(int index) {
    fill(MakeFlagCode({index + 1, 0}));
    emit flagCodeChanged(QString::fromStdString(m_code));
}

void CountryPicker::chooseCountry(int index) {
    const auto code = ParseFlagCode(m_code);
    if (!code || index < 0) return;
    m_code = MakeFlagCode({code->continent, index});
    emit flagCodeChanged(QString::fromStdString(m_code));
}

}  // namespace korvel
