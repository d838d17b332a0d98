#include "presentation/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <array>

namespace korvel {

bool UseQtTranslations(Language language) {
    static QTranslator* translator = nullptr;
    if (translator != nullptr) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    static constexpr std::array<const char*, kLanguageCount> kCodes = {"en", "ru", "de", "fr"};
    const int index = LanguageIndex(language);
    if (index == 0) return true;
    auto* loaded = new QTranslator(QCoreApplication::instance());
    if (!loaded->load(QStringLiteral("qtbase_") + QLatin1String(kCodes[static_cast<std::size_t>(index)]),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete loaded;
        return false;
    }
    QCoreApplication::installTranslator(loaded);
    translator = loaded;
    return true;
}

}  // namespace korvel
