// The country names of the club's tables in Russian, German and French, taken at build time from Debian's
// iso-codes package: the ISO 3166-1 names (/usr/share/iso-codes/json) and their translations
// (/usr/share/locale/<language>/LC_MESSAGES/iso_3166-1.mo). Serbia and Montenegro, no longer in ISO 3166-1,
// comes from the former countries of ISO 3166-3. The result is a C++ table compiled into the program, so
// nothing is read from /usr/share at run time; it is written in the tables' order, the same on every build.

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QtEndian>

#include <optional>

#include "Generators.h"

namespace assets {

namespace {

constexpr const char* kIsoCodes = "/usr/share/iso-codes/json/";
constexpr const char* kLocales = "/usr/share/locale/";
const char* const kLanguages[] = {"ru", "de", "fr"};

// A compiled gettext catalogue (.mo): the translation of every English text it holds.
bool ReadCatalogue(const QString& path, QHash<QByteArray, QByteArray>& out, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + path;
        return false;
    }
    const QByteArray bytes = file.readAll();
    const auto word = [&](qsizetype at) -> std::optional<quint32> {
        if (at < 0 || at + 4 > bytes.size()) return std::nullopt;
        return qFromLittleEndian<quint32>(bytes.constData() + at);
    };
    const auto magic = word(0);
    const auto count = word(8);
    const auto originals = word(12);
    const auto translations = word(16);
    if (!magic || *magic != 0x950412deU || !count || !originals || !translations) {
        *error = path + QStringLiteral(" is not a little-endian gettext catalogue");
        return false;
    }
    const auto text = [&](quint32 table, quint32 i) -> std::optional<QByteArray> {
        const auto length = word(static_cast<qsizetype>(table) + 8 * static_cast<qsizetype>(i));
        const auto offset = word(static_cast<qsizetype>(table) + 8 * static_cast<qsizetype>(i) + 4);
        if (!length || !offset || static_cast<qsizetype>(*offset) + *length > bytes.size()) return std::nullopt;
        return bytes.mid(*offset, *length);
    };
    for (quint32 i = 0; i < *count; ++i) {
        const auto original = text(*originals, i);
        const auto translation = text(*translations, i);
        if (!original || !translation) {
            *error = path + QStringLiteral(" is damaged");
            return false;
        }
        if (!original->isEmpty() && !translation->isEmpty()) out.insert(*original, *translation);
    }
    return true;
}

// The entries of an iso-codes JSON list by `key` ("alpha_2", "alpha_4").
bool ReadList(const QString& name, const QString& list, const QString& key, QHash<QString, QJsonObject>& out,
              QString* error) {
    QFile file(QLatin1String(kIsoCodes) + name);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + file.fileName() + QStringLiteral(" (Debian package iso-codes)");
        return false;
    }
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).object().value(list).toArray();
    if (entries.isEmpty()) {
        *error = file.fileName() + QStringLiteral(" holds no list ") + list;
        return false;
    }
    for (const QJsonValue& entry : entries) {
        const QJsonObject object = entry.toObject();
        const QString code = object.value(key).toString().toLower();
        if (!code.isEmpty()) out.insert(code, object);
    }
    return true;
}

// A text as a C++ string literal (UTF-8 bytes as they are; quotes and backslashes escaped).
QByteArray Literal(const QByteArray& text) {
    QByteArray out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// ISO lists some names inverted for sorting ("Russie, Fédération de", "Salomon, Îles"); a country box shows
// them in reading order ("Fédération de Russie", "Îles Salomon", "République arabe syrienne"). Lists of
// several places ("Sainte-Hélène, Ascension et Tristan da Cunha") stay as they are.
QByteArray InReadingOrder(const QByteArray& name) {
    const QString text = QString::fromUtf8(name);
    const qsizetype comma = text.indexOf(QStringLiteral(", "));
    if (comma < 0 || text.indexOf(QStringLiteral(", "), comma + 2) >= 0) return name;
    QString head = text.left(comma);
    const QString tail = text.mid(comma + 2);
    if (tail.endsWith(QStringLiteral("d'"))) return (tail + head).toUtf8();
    if (tail.endsWith(QStringLiteral(" de")) || tail.endsWith(QStringLiteral(" von")) || tail == QStringLiteral("Îles"))
        return (tail + QLatin1Char(' ') + head).toUtf8();
    if (tail.startsWith(QStringLiteral("République "))) {
        // The people's adjective follows in lower case: "République arabe syrienne".
        head[0] = head[0].toLower();
        return (tail + QLatin1Char(' ') + head).toUtf8();
    }
    return name;
}

}  // namespace

bool WriteCountryNames(const QString& path, QString* error) {
    QHash<QString, QJsonObject> countries;
    QHash<QString, QJsonObject> former;
    if (!ReadList(QStringLiteral("iso_3166-1.json"), QStringLiteral("3166-1"), QStringLiteral("alpha_2"), countries,
                  error) ||
        !ReadList(QStringLiteral("iso_3166-3.json"), QStringLiteral("3166-3"), QStringLiteral("alpha_4"), former,
                  error))
        return false;
    QHash<QByteArray, QByteArray> current[3];
    QHash<QByteArray, QByteArray> withdrawn[3];
    for (int l = 0; l < 3; ++l) {
        const QString folder = QLatin1String(kLocales) + QLatin1String(kLanguages[l]) + QStringLiteral("/LC_MESSAGES/");
        if (!ReadCatalogue(folder + QStringLiteral("iso_3166-1.mo"), current[l], error) ||
            !ReadCatalogue(folder + QStringLiteral("iso_3166-3.mo"), withdrawn[l], error))
            return false;
    }

    QByteArray out =
        "// Generated by korvel-assets --country-names from Debian's iso-codes (ISO 3166-1 and 3166-3 names with\n"
        "// their translations). Do not edit. Rows: continent, number, Russian, German, French.\n";
    for (const CountryCodeRow& row : CountryIsoCodes()) {
        if (row.iso.isEmpty()) continue;
        // Serbia and Montenegro keeps its retired code "cs", which ISO 3166-3 lists as "CSXX".
        const bool retired = row.iso == QLatin1String("cs");
        const QJsonObject entry = retired ? former.value(QStringLiteral("csxx")) : countries.value(row.iso);
        if (entry.isEmpty()) {
            *error = QStringLiteral("iso-codes has no country ") + row.iso;
            return false;
        }
        QByteArray names[3];
        for (int l = 0; l < 3; ++l) {
            const QHash<QByteArray, QByteArray>& catalogue = retired ? withdrawn[l] : current[l];
            // The short everyday name where it is translated ("Iran"), else the ISO name.
            for (const char* key : {"common_name", "name"}) {
                const QByteArray english = entry.value(QLatin1String(key)).toString().toUtf8();
                if (!english.isEmpty() && catalogue.contains(english)) {
                    names[l] = InReadingOrder(catalogue.value(english));
                    break;
                }
            }
        }
        out += "{" + QByteArray::number(row.continent) + ", " + QByteArray::number(row.number) + ", {" +
               Literal(names[0]) + ", " + Literal(names[1]) + ", " + Literal(names[2]) + "}},\n";
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        *error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

}  // namespace assets
