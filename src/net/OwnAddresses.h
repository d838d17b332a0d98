#pragma once
// The machine's own IPv4 addresses, for the player to tell the opponent, and the public address as the
// club server sees it.

#include <QObject>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;

namespace korvel {

inline constexpr int kOwnAddressBoxes = 6;

// The IPv4 addresses of the machine's interfaces in the order the system lists them, at most six.
// Loopback is left out: the connection window shows 127.0.0.1 in a box of its own.
QStringList ListOwnAddresses();

// Asks the club server's address endpoint (GET, plain text) for this machine's public IPv4 address.
// `finished` carries it, or an empty text when the request fails, times out or the answer is not an
// IPv4 address.
class PublicAddressFetch : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 3000;
    explicit PublicAddressFetch(QObject* parent = nullptr);
    void Start(const QUrl& endpoint);

signals:
    void finished(const QString& address);

private:
    QNetworkAccessManager* m_manager;
};

// The address in an answer of the endpoint: the first non-empty line, when it reads as IPv4.
QString PublicAddressFromAnswer(const QByteArray& answer);

}  // namespace korvel
