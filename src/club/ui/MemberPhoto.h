#pragma once
// Members' photos and the profile's links, as the account and profile windows handle them: a photo chosen
// from a file must be a JPEG of exactly 200 x 250; a photo fetched from the club is read only when it is
// small (the server's answer is untrusted); a profile text opens in the browser only when it is a web
// address.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <string>

class QObject;

namespace korvel {

class ClubSession;

inline constexpr QSize kMemberPhotoSize{200, 250};
// The largest photo file the windows read or accept from the club.
inline constexpr qint64 kMostPhotoBytes = 512 * 1024;

// The picture when `bytes` are a JPEG of exactly 200 x 250 that decodes; nothing otherwise (another
// format, another size, damaged data, too many bytes).
std::optional<QImage> MemberPhotoFromJpeg(const QByteArray& bytes);

// A photo file's bytes, read only up to the limit; nothing when it cannot be read or is larger.
std::optional<QByteArray> ReadPhotoFile(const QString& path);

// A fetched photo: a JPEG of at most `kMostPhotoBytes` whose size is at most twice the photo's in each
// direction, scaled to 200 x 250 for drawing. Nothing for anything else.
std::optional<QImage> FetchedPhoto(const std::string& bytes);

// The address a profile text opens: an http or https address with a host, or such an address without
// its scheme ("vk.com/id1", taken as https). Nothing for any other text.
std::optional<QUrl> WebLink(const QString& text);

// The nick as a file name under "Ava": only a nick that passes the nick rules (no path separators).
std::optional<QString> PhotoFileName(const std::string& nick);

// `FetchPhoto` of a nick through the club's client: the photo, or nothing when the member has none or
// it cannot be used. Dropped when `context` is gone.
void FetchMemberPhoto(ClubSession& club, const std::string& nick, QObject* context,
                      std::function<void(std::optional<QImage>)> done);

}  // namespace korvel
