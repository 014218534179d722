/*
 * Reads the update server's reply by searching for tags, compares the version it names with ours,
 * and trims its version and description to what the offer alert shows. The offer and error
 * messages are translated under the "Update" context.
 */
#include "windowlogic/updatereply.h"

#include "platform/messages.h"
#include "reading/numbers.h"

#include <QCoreApplication>

namespace update {

namespace {

// This file's words, kept under the context their translations are found by.
struct Update
{
    // Gives tr() the context "Update" without needing a QObject.
    Q_DECLARE_TR_FUNCTIONS(Update)
};

constexpr QChar Ellipsis(0x2026);

// The text with every kind of line break made a plain LF.
QString withLineFeeds(QStringView text)
{
    QString lines = text.toString();
    // CRLF is replaced first, so each pair becomes one LF rather than two.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QChar lineBreak : {QChar(u'\r'), QChar(u'\v'), QChar(u'\f'), QChar(0x85),
                                  QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
        lines.replace(lineBreak, QLatin1Char('\n'));
    return lines;
}

} // namespace

QString startTag(QStringView name)
{
    return QLatin1Char('<') + name.toString() + QLatin1Char('>');
}

QString endTag(QStringView name)
{
    return QLatin1String("</") + name.toString() + QLatin1Char('>');
}

QString returnValue(QStringView content, QStringView name)
{
    const QString start = startTag(name);
    const qsizetype p = content.indexOf(start, 0, Qt::CaseInsensitive);
    if (p < 0)
        return {};
    const qsizetype s = p + start.size();
    // The end tag is searched for only after the start tag, so a stray end tag before it is
    // ignored.
    const qsizetype e = content.indexOf(endTag(name), s, Qt::CaseInsensitive);
    if (e < 0)
        return {};
    return content.mid(s, e - s).toString();
}

bool isCurrent(QStringView version, int major, int minor, int third)
{
    const QList<QStringView> fields = version.split(u'.');
    const int ours[] = {major, minor, third};
    for (qsizetype i = 0; i < 3; ++i) {
        // Fields past the third are never read, and a missing field counts as 0: "2.1" is compared
        // as 2.1.0.
        const double number = i < fields.size() ? reading::textToNumber(fields.at(i)) : 0;
        if (number != ours[i])
            return false;
    }
    return true;
}

Reply readReply(QStringView content)
{
    // A missing Free element yields an empty string, which does not equal "Yes", so the reply
    // counts as a paid upgrade.
    return {returnValue(content, u"CurrentVersion"), returnValue(content, u"Description"),
            returnValue(content, u"Free").compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0};
}

QString shownVersion(QStringView version)
{
    // Line breaks of every kind become spaces so that the version stays on one line before
    // shownText limits it to ShownVersionLength.
    return platform::shownText(withLineFeeds(version).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                               ShownVersionLength);
}

QString shownDescription(QStringView description)
{
    const QString text = withLineFeeds(description);
    // The line break that would begin the line after the last one shown.
    qsizetype cut = -1;
    // Looks for the ShownDescriptionLines-th line break. With fewer breaks, the text has at most
    // that many lines and only the length limit applies. With 10 lines allowed, a text of 12 lines
    // is cut at its tenth LF.
    for (qsizetype breaks = 0; breaks < ShownDescriptionLines; ++breaks) {
        cut = text.indexOf(u'\n', cut + 1);
        if (cut < 0)
            return platform::shownText(text, ShownDescriptionLength, true);
    }
    const QStringView shown = QStringView(text).first(cut);
    if (cut + 1 == text.size())
        return platform::shownText(shown, ShownDescriptionLength,
                                   true); // only a line break follows
    // The kept lines are shorter than the length limit, so the ellipsis marking the dropped lines
    // is appended here.
    if (shown.size() < ShownDescriptionLength)
        return platform::shownText(shown, ShownDescriptionLength, true) + Ellipsis;
    return platform::shownText(shown, ShownDescriptionLength - 1, true);
}

QString offerMessage(const QString &newVersion, const QString &ourShortVersion, bool free)
{
    // Both versions in one arg() call, so a "%2" inside the reply's version stays as it is.
    return (free ? Update::tr(
                       "Version %1 is now available. (You are using version %2.) This is a free "
                       "upgrade. Would you like to automatically download this update (using "
                       "your web browser)?")
                 : Update::tr(
                       "Version %1 is now available. (You are using version %2.) This is a paid "
                       "upgrade. Would you like to automatically download the trial version "
                       "(using your web browser)?"))
        .arg(newVersion, ourShortVersion);
}

QString communicationError(int code)
{
    return Update::tr("There was a communication error with the website. Please try again later. "
                      "(Code: %1)")
        .arg(code);
}

} // namespace update
