#pragma once
// File names at the Qt edge: a name the player chose in a file dialog, or the program folder, as the path
// the storage library opens. The name goes over in the file system's own encoding, so a folder or file
// named in any script opens as the player sees it.

#include <QFile>
#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace korvel {

inline std::filesystem::path ToPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The file `name` in `folder`.
inline std::filesystem::path PathIn(const QString& folder, std::string_view name) {
    return ToPath(folder) / std::string(name);
}

}  // namespace korvel
