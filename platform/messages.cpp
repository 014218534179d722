#include "platform/messages.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

namespace {

// This file's words, kept under the context their translations are found by.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(Messages)
};

constexpr QChar Ellipsis(0x2026);

// Control characters made visible as their pictures (U+2400 on), so that a line break in a
// name cannot make a message taller, nor a NUL end it early.
void showControls(QString &text, bool keepLineFeeds = false)
{
    for (QChar &c : text) {
        if (keepLineFeeds && c == u'\n')
            continue;
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7F)
            c = QChar(0x2421);
    }
}

// The first `count` code units of `text`, less half a surrogate pair at the cut.
QStringView whole(QStringView text, qsizetype count)
{
    count = std::clamp<qsizetype>(count, 0, text.size());
    if (count > 0 && count < text.size() && text[count - 1].isHighSurrogate())
        --count;
    return text.first(count);
}

} // namespace

QString shownText(QStringView text, qsizetype longest, bool keepLineFeeds)
{
    QString shown =
        text.size() > longest ? whole(text, longest - 1).toString() + Ellipsis : text.toString();
    showControls(shown, keepLineFeeds);
    return shown;
}

QString shownPath(const QString &path, qsizetype longest)
{
    QString shown = QDir::toNativeSeparators(path);
    if (shown.size() > longest) {
        const qsizetype tail = std::max<qsizetype>(longest / 2, 1);
        const qsizetype head = std::max<qsizetype>(longest - tail - 1, 0);
        QStringView end = QStringView(shown).last(tail);
        if (end.front().isLowSurrogate())
            end = end.sliced(1);
        shown = whole(shown, head).toString() + Ellipsis + end.toString();
    }
    showControls(shown);
    return shown;
}

QString cannotReadFile(const QString &path, const QString &reason)
{
    // Both arguments in one call, so a "%2" in a file name is left alone.
    return Messages::tr("Cannot read file %1:\n%2.").arg(shownPath(path), reason);
}

QString cannotWriteFile(const QString &path, const QString &reason)
{
    return Messages::tr("Cannot write file %1:\n%2.").arg(shownPath(path), reason);
}

QString cannotCreateFolder(const QString &path, const QString &reason)
{
    return Messages::tr("Cannot create folder %1:\n%2.").arg(shownPath(path), reason);
}

QString itIsAFolder()
{
    return Messages::tr("it is a folder");
}

QString itIsNotARegularFile()
{
    return Messages::tr("it is not a regular file");
}

QString readAsWindows1252(const QString &path)
{
    return Messages::tr("%1 is not valid UTF-8 and was read as Windows-1252.").arg(shownPath(path));
}

QString oneLine(const QString &message)
{
    QString line = message;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\n', u' ');
    line.replace(u'\r', u' ');
    return line;
}

} // namespace platform
