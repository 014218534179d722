#pragma once

#include <QString>
#include <QUrl>

// The program's version as the build fixed it, and the addresses its windows open.
namespace addresses {

struct ProgramVersion
{
    int major;
    int minor;
    int third;
    QString shortText; // "1.2.3"
    QString longText;  // "1.2.3 x86_64"
};

ProgramVersion programVersion();

// The maker's web site, an http address: QUICKLEAF_SITE from the environment when set,
// else the one the build names.
QUrl makerSite();
// The update description on the maker's site.
QUrl updateDescription();
// The download page on the maker's site. Never taken from an update description: that
// comes over plain http, and anyone on the way could point it elsewhere.
QUrl downloadPage();
// A new mail to the author.
QUrl authorMail();
// Project Gutenberg's home page, where free eBooks are.
QUrl gutenbergHome();

} // namespace addresses
