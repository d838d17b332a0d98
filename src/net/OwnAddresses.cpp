#include "net/OwnAddresses.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace korvel {

QStringList ListOwnAddresses() {
    QStringList addresses;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        if (iface.flags().testFlag(QNetworkInterface::IsLoopBack)) continue;
        for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() != QAbstractSocket::IPv4Protocol || ip.isLoopback()) continue;
            if (addresses.size() < kOwnAddressBoxes) addresses << ip.toString();
        }
    }
    return addresses;
}

QString PublicAddressFromAnswer(const QByteArray& answer) {
    for (const QByteArray& line : answer.split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.isEmpty()) continue;
        QHostAddress address;
        if (!address.setAddress(text) || address.protocol() != QAbstractSocket::IPv4Protocol) return {};
        return address.toString();
    }
    return {};
}

PublicAddressFetch::PublicAddressFetch(QObject* parent) : QObject(parent), m_manager(new QNetworkAccessManager(this)) {}

void PublicAddressFetch::Start(const QUrl& endpoint) {
    QNetworkRequest request(endpoint);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = m_manager->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const bool ok = reply->error() == QNetworkReply::NoError &&
                        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
        emit finished(ok ? PublicAddressFromAnswer(reply->readAll()) : QString());
    });
}

}  // namespace korvel
