#include "app/WebAddresses.h"

#include <QUrl>

#ifndef PAVO_WEB_ADDRESS
#define PAVO_WEB_ADDRESS "https://www.example.org/pavonel/"
#endif
#ifndef PAVO_UPDATE_ADDRESS
#define PAVO_UPDATE_ADDRESS PAVO_WEB_ADDRESS
#endif
#ifndef PAVO_SUPPORT_ADDRESS
#define PAVO_SUPPORT_ADDRESS PAVO_WEB_ADDRESS
#endif

const char* WebAddresses::Maker() { return PAVO_WEB_ADDRESS; }

bool WebAddresses::IsReal(const char* address)
{
    const QString host = QUrl(QString::fromUtf8(address ? address : "")).host().toLower();
    if (host.isEmpty())
        return false;
    for (const char* reserved : {"example.org", "example.com", "example.net"})
        if (host == QLatin1String(reserved) || host.endsWith(QLatin1Char('.') + QLatin1String(reserved)))
            return false;
    for (const char* reserved : {"example", "invalid", "test", "localhost"})
        if (host == QLatin1String(reserved) || host.endsWith(QLatin1Char('.') + QLatin1String(reserved)))
            return false;
    return true;
}
const char* WebAddresses::Update() { return PAVO_UPDATE_ADDRESS; }
const char* WebAddresses::Support() { return PAVO_SUPPORT_ADDRESS; }
