#include "club/ui/MemberPhoto.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>

#include "club/ClubSession.h"
#include "club/TextChecks.h"

namespace korvel {

namespace {

std::optional<QImage> ReadJpeg(const QByteArray& bytes, QSize most, bool exact) {
    if (bytes.size() > kMostPhotoBytes || !bytes.startsWith("\xFF\xD8\xFF")) return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid() || (exact && size != most) || size.width() > most.width() || size.height() > most.height())
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull() || image.size() != size) return std::nullopt;
    return image;
}

}  // namespace

std::optional<QImage> MemberPhotoFromJpeg(const QByteArray& bytes) { return ReadJpeg(bytes, kMemberPhotoSize, true); }

std::optional<QByteArray> ReadPhotoFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.read(kMostPhotoBytes + 1);
    if (bytes.size() > kMostPhotoBytes) return std::nullopt;
    return bytes;
}

std::optional<QImage> FetchedPhoto(const std::string& bytes) {
    if (bytes.size() > static_cast<std::size_t>(kMostPhotoBytes)) return std::nullopt;
    const auto image =
        ReadJpeg(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), kMemberPhotoSize * 2, false);
    if (!image) return std::nullopt;
    if (image->size() == kMemberPhotoSize) return image;
    return image->scaled(kMemberPhotoSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::optional<QUrl> WebLink(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.contains(QLatin1Char(' '))) return std::nullopt;
    const auto web = [](const QUrl& url) {
        const QString scheme = url.scheme().toLower();
        return url.isValid() && !url.host().isEmpty() &&
               (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
    };
    const QUrl direct(t, QUrl::StrictMode);
    if (web(direct)) return direct;
    // Without a scheme: a host name with a dot, then an optional path.
    static const QRegularExpression bare(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+"
                       "(?:[/?#]\\S*)?$"));
    if (!t.contains(QStringLiteral("://")) && bare.match(t).hasMatch()) {
        const QUrl https(QStringLiteral("https://") + t, QUrl::StrictMode);
        if (web(https)) return https;
    }
    return std::nullopt;
}

std::optional<QString> PhotoFileName(const std::string& nick) {
    if (ValidateAccountText(nick, AccountTextKind::Nick) != 3) return std::nullopt;
    return QString::fromStdString(nick) + QStringLiteral(".jpg");
}

void FetchMemberPhoto(ClubSession& club, const std::string& nick, QObject* context,
                      std::function<void(std::optional<QImage>)> done) {
    club.FetchPhoto(nick, context, [done](const ClubResult<std::string>& bytes) {
        done(bytes ? FetchedPhoto(bytes.value()) : std::nullopt);
    });
}

}  // namespace korvel
