/*
 * Builds a plain HTTP/1.1 GET and reads its reply incrementally. ReplyReader is a state machine:
 * feed() hands each run of bytes to takeLine for the head, chunk-size lines, chunk ends and
 * trailers, or to takeBody for body bytes, and each step may move m_state on, from Head through
 * Length, the chunk states or UntilClose, to Whole or Failed. end() tells the reader that the
 * connection has closed. judge() turns the reader's state into an Outcome: wait, page, redirect or
 * failure. redirectTarget() limits redirects to http or https on the first request's host.
 */
#include "platform/httpreply.h"

#include <algorithm>
#include <limits>

namespace platform::http {

namespace {

// A chunk-size line is a number and perhaps an extension or two.
constexpr qsizetype MaxChunkLine = 4096;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int digitValue(char c, int base)
{
    // Letters and any other character map to at least base when they are not digits in it, so the
    // result is -1. For example, 'a' in base 10 gives 10, which becomes -1.
    const int value = isDigit(c)             ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : base;
    return value < base ? value : -1;
}

// The number `digits` write in `base`: -1 when they are not one, and anything above
// `limit` as limit + 1, so that no length can overflow.
qint64 number(QByteArrayView digits, int base, qint64 limit)
{
    if (digits.isEmpty())
        return -1;
    // Lowered by one so that limit + 1 can never overflow. Once value passes limit it stays at
    // limit + 1, but the remaining characters are still checked for validity.
    limit = std::min(limit, std::numeric_limits<qint64>::max() - 1);
    qint64 value = 0;
    for (const char c : digits) {
        const int digit = digitValue(c, base);
        if (digit < 0)
            return -1;
        if (value <= limit)
            value = value > (limit - digit) / base ? limit + 1 : value * base + digit;
    }
    return value;
}

// Whether `line`, as far as it goes, could be a status line, or the empty line that may
// come before one.
bool beginsLikeAStatusLine(QByteArrayView line)
{
    constexpr QByteArrayView start("HTTP/1.");
    // Compares only as much as has arrived: "HTT" still passes, while "HTTX" fails before its line
    // ends.
    return line.startsWith('\r') || line.startsWith('\n') ||
           line.first(std::min(line.size(), start.size())) ==
               start.first(std::min(line.size(), start.size()));
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

QByteArray request(const QUrl &url, const QByteArray &userAgent)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (!target.startsWith('/'))
        target.prepend('/');
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    // The authority keeps a port, but user info is removed first, so no credentials go into Host.
    const QByteArray host =
        url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1();
    // Connection: close lets a body without length or chunks end with the connection, which end()
    // relies on.
    return "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\nUser-Agent: " + userAgent +
           "\r\nAccept-Encoding: identity\r\nConnection: close\r\n\r\n";
}

void ReplyReader::feed(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        switch (m_state) {
        case State::Head:
        case State::ChunkSize:
        case State::ChunkEnd:
        case State::Trailers:
            // Each take returns how many bytes it used; the rest of the buffer is read in whatever
            // state that step left, so one buffer may carry head, body and chunk lines together.
            bytes = bytes.sliced(takeLine(bytes));
            break;
        case State::Length:
        case State::ChunkData:
        case State::UntilClose:
            bytes = bytes.sliced(takeBody(bytes));
            break;
        case State::Whole:
        case State::Failed:
            return; // what follows the reply is no part of it
        }
    }
}

void ReplyReader::end()
{
    // Only a body framed by the close is complete when the connection ends; in any other
    // unfinished state the reply was cut short.
    if (m_state == State::UntilClose)
        m_state = State::Whole;
    else if (m_state != State::Whole && m_state != State::Failed)
        fail(RemoteHostClosed);
}

QByteArray ReplyReader::header(QByteArrayView name) const
{
    QByteArray values;
    for (const auto &[field, value] : m_fields) {
        if (field != name)
            continue;
        // Two "vary" fields holding "a" and "b" give "a, b"; a name that is absent gives an empty
        // array.
        if (!values.isEmpty())
            values += ", ";
        values += value;
    }
    return values;
}

qsizetype ReplyReader::takeLine(QByteArrayView bytes)
{
    const qsizetype lf = bytes.indexOf('\n');
    // Bytes up to and including the LF, or all of them when no LF has arrived yet; a partial line
    // waits in m_line.
    const qsizetype used = lf < 0 ? bytes.size() : lf + 1;
    if (m_state == State::Head || m_state == State::Trailers) {
        // Head and trailer bytes count together against MaxHeadBytes, while a chunk line is
        // bounded on its own, because m_line is cleared after each line.
        m_headBytes += used;
        if (m_headBytes > MaxHeadBytes) {
            fail(TooLarge);
            return used;
        }
    } else if (m_line.size() + used > MaxChunkLine) {
        fail(Malformed);
        return used;
    }
    m_line += bytes.first(used);
    if (m_state == State::Head && m_status == 0 && !beginsLikeAStatusLine(m_line)) {
        fail(Malformed); // told at once, not when the line ends: it may never
        return used;
    }
    if (lf < 0)
        return used;
    // Lines end in CR LF; a bare LF is taken too, as every browser does.
    QByteArrayView line(m_line);
    line.chop(line.endsWith("\r\n") ? 2 : 1);
    readLine(line);
    m_line.clear();
    return used;
}

qsizetype ReplyReader::takeBody(QByteArrayView bytes)
{
    // A length or chunk takes only m_left bytes, which leaves, for example, the CR LF after a
    // chunk to ChunkEnd.
    const qsizetype used = m_state == State::UntilClose
                               ? bytes.size()
                               : qsizetype(std::min<qint64>(bytes.size(), m_left));
    // The cap covers the whole body, every chunk included.
    if (m_body.size() + used > m_maxBody) {
        fail(TooLarge);
        return used;
    }
    m_body += bytes.first(used);
    if (m_state != State::UntilClose) {
        m_left -= used;
        if (m_left == 0)
            m_state = m_state == State::Length ? State::Whole : State::ChunkEnd;
    }
    return used;
}

void ReplyReader::readLine(QByteArrayView line)
{
    switch (m_state) {
    case State::Head:
        readHeadLine(line);
        break;
    case State::ChunkSize:
        readChunkSize(line);
        break;
    case State::ChunkEnd:
        if (line.isEmpty())
            m_state = State::ChunkSize;
        else
            fail(Malformed);
        break;
    case State::Trailers:
        // Trailer fields say nothing we use; the empty line ends the body.
        if (line.isEmpty())
            m_state = State::Whole;
        break;
    default:
        break;
    }
}

void ReplyReader::readHeadLine(QByteArrayView line)
{
    if (m_status == 0) {
        if (line.isEmpty())
            return; // an empty line before the status line is allowed
        // "HTTP/1.1 200 OK", the reason phrase optional.
        const bool wellFormed = line.size() >= 12 && line.startsWith("HTTP/1.") &&
                                isDigit(line[7]) && line[8] == ' ' && isDigit(line[9]) &&
                                isDigit(line[10]) && isDigit(line[11]) &&
                                (line.size() == 12 || line[12] == ' ');
        const int status = wellFormed ? int(number(line.sliced(9, 3), 10, 999)) : 0;
        if (status < 100)
            fail(Malformed);
        else
            m_status = status;
        return;
    }
    if (line.isEmpty()) {
        if (m_status >= 200) {
            m_hasHead = true;
            startBody();
        } else if (m_status == 101) {
            fail(Malformed); // we never ask to switch protocols
        } else {
            // An interim reply (100 Continue, 103 Early Hints); the reply itself follows.
            m_status = 0;
            m_fields.clear();
        }
        return;
    }
    if (line.front() == ' ' || line.front() == '\t') {
        // An obsolete folded line goes on the value of the field before it.
        if (m_fields.isEmpty())
            fail(Malformed);
        else
            m_fields.last().second += ' ' + line.trimmed().toByteArray();
        return;
    }
    const qsizetype colon = line.indexOf(':');
    // With no colon (index -1) or a leading colon the name is empty, which makes it Malformed.
    const QByteArrayView name = line.first(std::max<qsizetype>(colon, 0));
    if (name.isEmpty() || name.contains(' ') || name.contains('\t')) {
        fail(Malformed);
        return;
    }
    // Names are stored in lower case, so header() must be asked in lower case.
    m_fields.append({name.toByteArray().toLower(), line.sliced(colon + 1).trimmed().toByteArray()});
}

void ReplyReader::readChunkSize(QByteArrayView line)
{
    QByteArrayView size = line;
    if (const qsizetype extension = size.indexOf(';'); extension >= 0)
        size = size.first(extension);
    // The space left under the cap is the limit, so a huge hex size saturates at room + 1 and
    // fails as TooLarge rather than overflowing.
    const qint64 room = m_maxBody - m_body.size();
    const qint64 length = number(size.trimmed(), 16, room);
    if (length < 0) {
        fail(Malformed);
    } else if (length > room) {
        fail(TooLarge);
    } else if (length == 0) {
        m_state = State::Trailers;
    } else {
        m_left = length;
        m_state = State::ChunkData;
    }
}

void ReplyReader::startBody()
{
    // 204 and 304 carry no body, whatever their fields say.
    if (m_status == 204 || m_status == 304) {
        m_state = State::Whole;
        return;
    }
    // Chunks are the one transfer coding read; any other is a compression.
    QList<QByteArray> codings;
    // "gzip, chunked" yields two codings and fails as Encoded; "identity" entries are dropped, so
    // "identity" alone falls through to the length.
    for (const QByteArray &coding : header("transfer-encoding").toLower().split(',')) {
        if (const QByteArray name = coding.trimmed(); !name.isEmpty() && name != "identity")
            codings << name;
    }
    if (!codings.isEmpty()) {
        if (codings == QList<QByteArray>{"chunked"})
            m_state = State::ChunkSize;
        else
            fail(Encoded);
        return;
    }
    // Tested apart from header(), because a field present but empty must fail as Malformed (number
    // of "" is -1) instead of reading until the connection closes.
    const bool announced = std::any_of(m_fields.cbegin(), m_fields.cend(), [](const auto &field) {
        return field.first == "content-length";
    });
    if (!announced) {
        m_state = State::UntilClose;
        return;
    }
    // Several fields, or a list in one, must all say the same.
    qint64 length = -1;
    for (const QByteArray &value : header("content-length").split(',')) {
        const qint64 said = number(value.trimmed(), 10, m_maxBody);
        // "10, 10" reads as 10; "10, 12" is Malformed.
        if (said < 0 || (length >= 0 && said != length)) {
            fail(Malformed);
            return;
        }
        length = said;
    }
    // number() saturates at m_maxBody + 1, so an oversized length is caught here.
    if (length > m_maxBody) {
        fail(TooLarge);
        return;
    }
    m_left = length;
    m_state = length == 0 ? State::Whole : State::Length;
}

void ReplyReader::fail(int code)
{
    m_failure = code;
    m_state = State::Failed;
    // Once Failed, feed() takes nothing more, so the pending line is of no further use.
    m_line.clear();
}

Outcome judge(const ReplyReader &reply, const QUrl &url, const QUrl &first, int redirects)
{
    // A status of 400 or more, and a redirect, are judged as soon as the head is read, before the
    // body is whole or a body failure is considered.
    if (reply.hasHead()) {
        const int status = reply.status();
        if (status >= 400)
            return {Outcome::Failure, status, {}};
        const QByteArray location = reply.header("location");
        if (isRedirect(status) && !location.isEmpty()) {
            // redirects counts those already followed, so with MaxRedirects at 5 the sixth is
            // refused.
            if (redirects >= MaxRedirects)
                return {Outcome::Failure, TooManyRedirects, {}};
            const QUrl next = redirectTarget(location, url, first);
            if (!next.isValid())
                return {Outcome::Failure, RedirectRefused, {}};
            return {Outcome::Follow, 0, next};
        }
        const QByteArray coding = reply.header("content-encoding").trimmed().toLower();
        if (!coding.isEmpty() && coding != "identity")
            return {Outcome::Failure, Encoded, {}};
    }
    if (reply.failure() != 0)
        return {Outcome::Failure, reply.failure(), {}};
    if (reply.isWhole())
        return {Outcome::Page, 0, {}};
    // Head or body still incomplete and nothing failed: the default Outcome, Wait.
    return {};
}

QUrl redirectTarget(QByteArrayView location, const QUrl &url, const QUrl &first)
{
    // A relative location resolves against the current url; user info and the fragment are dropped
    // before the scheme and host are checked against first.
    const QUrl next = url.resolved(QUrl::fromEncoded(location.trimmed().toByteArray()))
                          .adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    const QString scheme = next.scheme();
    if (!next.isValid() || (scheme != u"http" && scheme != u"https") || next.host().isEmpty() ||
        next.host() != first.host())
        return {};
    return next;
}

} // namespace platform::http
