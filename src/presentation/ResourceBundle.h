#pragma once
// A resource bundle delivered beside the program: a Qt binary resource file "<base name>.rcc" (the board
// pictures "VyxBoards02", the spoken squares "VyxBSpeech2"). `load` looks for the file in the program's
// folder, else in its parent folder, and registers it under the root "/<base name>", so its entries read
// as ":/VyxBoards02/BoD3Maple"; an installed copy, whose program folder holds only the player's files, also
// looks in the folder it was delivered with. When no folder holds a file that registers, `load` returns false and
// the caller shows "Can`t find " + `fileName()` and falls back (style 0, or spoken moves off). The bundle
// stays registered until `unload` or the object's end; moving it hands the registration over.

#include <QString>

namespace korvel {

class ResourceBundle {
public:
    ResourceBundle() = default;
    ~ResourceBundle();
    ResourceBundle(const ResourceBundle&) = delete;
    ResourceBundle& operator=(const ResourceBundle&) = delete;
    ResourceBundle(ResourceBundle&& other) noexcept;
    ResourceBundle& operator=(ResourceBundle&& other) noexcept;

    // Registers "<baseName>.rcc" from `programDir` or its parent folder; `programDir` empty means the
    // folder of the running program. Any bundle this object held before is unloaded first.
    bool load(const QString& baseName, const QString& programDir = QString());
    void unload();

    bool isLoaded() const { return !m_filePath.isEmpty(); }
    QString baseName() const { return m_baseName; }
    // "<baseName>.rcc", the name to report when the bundle is missing.
    QString fileName() const { return FileNameFor(m_baseName); }
    // The file that was registered, empty when none.
    QString filePath() const { return m_filePath; }
    // ":/<baseName>/<entry>"
    QString entryPath(const QString& entry) const;

    static QString FileNameFor(const QString& baseName) { return baseName + QStringLiteral(".rcc"); }

    // The folder of an installed copy's delivered files, searched after the program folder and its parent
    // by every later `load`; empty (the default) searches only those two.
    static void SetDeliveredFolder(const QString& folder);

private:
    QString m_baseName;
    QString m_filePath;
};

}  // namespace korvel
