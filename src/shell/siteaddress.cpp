/*
 * Picks the site address from the per-run override, then the environment variable, then the
 * preference file, and passes whichever source applies through normalizeSiteAddress.
 */
#include "shell/siteaddress.h"

#include "core/preferences.h"

#include <QUrl>

namespace shell {

namespace {
QString g_override;
bool g_overrideSet = false;
}

QString normalizeSiteAddress(const QString& address) {
    QString text = address.trimmed();
    while (text.endsWith(QLatin1Char('/'))) text.chop(1);
    if (text.isEmpty()) return {};
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return {};
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return {};
    return text;
}

QString SiteAddress() {
    // A set override wins even when it is empty or invalid: the result is then empty, and the
    // later sources are not consulted.
    if (g_overrideSet) return normalizeSiteAddress(g_override);
    const QString env = qEnvironmentVariable("OSTRIVO_SITE_ADDRESS");
    // A non-blank but invalid variable likewise yields empty rather than falling back to the
    // preference.
    if (!env.trimmed().isEmpty()) return normalizeSiteAddress(env);
    core::InitPrefFile(QStringLiteral("ostrivo.pref"));
    return normalizeSiteAddress(core::GetPrefString(QStringLiteral("SiteAddress"), QString()));
}

void setSiteAddress(const QString& address) {
    g_override = address;
    g_overrideSet = true;
}

void clearSiteAddressOverride() {
    g_override.clear();
    g_overrideSet = false;
}

} // namespace shell
