#pragma once

#include <QString>
#include <QStringView>

// What the update window makes of the maker's update description.
namespace update {

QString startTag(QStringView name);
QString endTag(QStringView name);

// The text between the first start tag of `name` and the next end tag after it, tags
// found without regard to case; empty when either tag is missing.
QString returnValue(QStringView content, QStringView name);

// Whether `version` ("major.minor.third", further fields ignored, a missing or non-numeric
// field read as 0) names exactly the given version.
bool isCurrent(QStringView version, int major, int minor, int third);

struct Reply
{
    QString version;
    QString description;
    bool free = false; // the Free element reads "Yes" in any case
};

Reply readReply(QStringView content);

// What the offer shows of the reply's values, which can be anything a server sends: the
// version on one line of at most ShownVersionLength characters; the description in at most
// ShownDescriptionLines lines and ShownDescriptionLength characters. Anything cut ends in
// "…". So the alert fits on the screen with its buttons, and is laid out at once.
constexpr qsizetype ShownVersionLength = 40;
constexpr qsizetype ShownDescriptionLines = 10;
constexpr qsizetype ShownDescriptionLength = 1000;
QString shownVersion(QStringView version);
QString shownDescription(QStringView description);

// The offer's message for a new version.
QString offerMessage(const QString &newVersion, const QString &ourShortVersion, bool free);

// "There was a communication error with the website. Please try again later. (Code: N)"
QString communicationError(int code);

} // namespace update
