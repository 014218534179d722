/*
 * Gives the version and web addresses fixed at build time, allowing an environment variable to
 * replace the maker's site.
 */
#include "windowlogic/addresses.h"

#include "config.h"

namespace addresses {

ProgramVersion programVersion()
{
    return {QUICKLEAF_VERSION_MAJOR, QUICKLEAF_VERSION_MINOR, QUICKLEAF_VERSION_PATCH,
            QStringLiteral(QUICKLEAF_VERSION), QStringLiteral(QUICKLEAF_VERSION_LONG)};
}

// An environment value overrides the built-in site. A site given with no path gets "/" as its
// path.
QUrl makerSite()
{
    const QString configured = qEnvironmentVariable("QUICKLEAF_SITE");
    QUrl site(configured.isEmpty() ? QStringLiteral(QUICKLEAF_SITE) : configured);
    if (site.path().isEmpty())
        site.setPath(QStringLiteral("/"));
    return site;
}

// Resolving an absolute path keeps the site's scheme and host but replaces any path it has, so the
// file is always taken from the host's root.
QUrl updateDescription()
{
    return makerSite().resolved(QUrl(QStringLiteral("/Updates/quickleaf.xml")));
}

QUrl downloadPage()
{
    return makerSite().resolved(QUrl(QStringLiteral("/download/")));
}

// The mail address is joined to "mailto:" when compiling, from a build macro.
QUrl authorMail()
{
    return QUrl(QStringLiteral("mailto:" QUICKLEAF_AUTHOR_MAIL));
}

QUrl gutenbergHome()
{
    return QUrl(QStringLiteral("http://www.gutenberg.org/"));
}

} // namespace addresses
