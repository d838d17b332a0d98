#include "presentation/ResourceBundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QResource>
#include <QStringList>

namespace korvel {

namespace {

QString& DeliveredFolder() {
    static QString folder;
    return folder;
}

}  // namespace

void ResourceBundle::SetDeliveredFolder(const QString& folder) { DeliveredFolder() = folder; }

ResourceBundle::~ResourceBundle() { unload(); }

ResourceBundle::ResourceBundle(ResourceBundle&& other) noexcept
    : m_baseName(std::move(other.m_baseName)), m_filePath(std::move(other.m_filePath)) {
    other.m_filePath.clear();
}

ResourceBundle& ResourceBundle::operator=(ResourceBundle&& other) noexcept {
    if (this != &other) {
        unload();
        m_baseName = std::move(other.m_baseName);
        m_filePath = std::move(other.m_filePath);
        other.m_filePath.clear();
    }
    return *this;
}

bool ResourceBundle::load(const QString& baseName, const QString& programDir) {
    unload();
    m_baseName = baseName;
    const QString folder = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
    const QDir dir(folder);
    QStringList candidates = {dir.filePath(FileNameFor(baseName)),
                              dir.filePath(QStringLiteral("../") + FileNameFor(baseName))};
    if (!DeliveredFolder().isEmpty()) candidates << QDir(DeliveredFolder()).filePath(FileNameFor(baseName));
    for (const QString& candidate : candidates) {
        const QString path = QFileInfo(candidate).absoluteFilePath();
        if (QFileInfo(path).isFile() && QResource::registerResource(path, QLatin1Char('/') + baseName)) {
            m_filePath = path;
            return true;
        }
    }
    return false;
}

void ResourceBundle::unload() {
    if (!m_filePath.isEmpty()) {
        QResource::unregisterResource(m_filePath, QLatin1Char('/') + m_baseName);
        m_filePath.clear();
    }
}

QString ResourceBundle::entryPath(const QString& entry) const {
    return QStringLiteral(":/") + m_baseName + QLatin1Char('/') + entry;
}

}  // namespace korvel
