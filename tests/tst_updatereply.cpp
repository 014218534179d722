// What the update window reads from the maker's update description: element values,
// the version comparison, and the texts it shows.
#include "windowlogic/updatereply.h"

#include <QTest>

using namespace update;

// Test class for the update window's reply logic; each slot ending in _data fills a table of rows,
// and QTest runs the matching slot once per row, where QFETCH reads the columns by the names given
// to addColumn, so a renamed column must be renamed in both places.
class TestUpdateReply : public QObject
{
    Q_OBJECT

private slots:
    void tags_data();
    void tags();
    void returnValue_data();
    void returnValue();
    void isCurrent_data();
    void isCurrent();
    void readReply_data();
    void readReply();
    void shownVersion_data();
    void shownVersion();
    void shownDescription_data();
    void shownDescription();
    void offerMessage_data();
    void offerMessage();
    void communicationError_data();
    void communicationError();
};

void TestUpdateReply::tags_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // The tags are the name wrapped in angle brackets, with a slash added for the end tag.
    QTest::newRow("element name") << "CurrentVersion"
                                  << "<CurrentVersion>"
                                  << "</CurrentVersion>";
    // An empty name still gets its brackets, so the tag helpers never check the name.
    QTest::newRow("empty name") << ""
                                << "<>"
                                << "</>";
}

void TestUpdateReply::tags()
{
    QFETCH(QString, name);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QCOMPARE(startTag(name), start);
    QCOMPARE(endTag(name), end);
}

// Taken together, these rows expect tags to match in any letter case, the first start tag to be
// used, and the first end tag after it to close the value, with the raw text between them
// returned; whenever either tag cannot be found in that order the result is an empty string.
void TestUpdateReply::returnValue_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    QTest::newRow("value between the tags") << "<Free>Yes</Free>"
                                            << "Free"
                                            << "Yes";
    QTest::newRow("text around the element ignored")
        << "<?xml version=\"1.0\"?>\n<Update>\n<Free>Yes</Free>\n</Update>\n"
        << "Free"
        << "Yes";
    QTest::newRow("tags in capitals") << "<FREE>yes</FREE>"
                                      << "Free"
                                      << "yes";
    QTest::newRow("name asked in another case") << "<Free>Yes</Free>"
                                                << "FREE"
                                                << "Yes";
    QTest::newRow("end tag in another case than the start tag") << "<Free>Yes</fREE>"
                                                                << "Free"
                                                                << "Yes";
    QTest::newRow("only the first start tag counts") << "<Free>No</Free><Free>Yes</Free>"
                                                     << "Free"
                                                     << "No";
    // The end tag before any start tag is not taken as the end, because the search for the end
    // begins after the start tag.
    QTest::newRow("end tag before the start tag skipped") << "</Free>x<Free>Yes</Free>"
                                                          << "Free"
                                                          << "Yes";
    // The end search stops at the first end tag, so a second start tag inside the value stays in
    // the returned text: "a<Free>b".
    QTest::newRow("second start tag inside the value kept") << "<Free>a<Free>b</Free>"
                                                            << "Free"
                                                            << "a<Free>b";
    // "<CurrentVersion" is a prefix of "<CurrentVersionOld>", but the start tag includes its
    // closing bracket, so only the later, exact element matches.
    QTest::newRow("longer element with the same beginning")
        << "<CurrentVersionOld>1.0.0</CurrentVersionOld><CurrentVersion>2.0.0</CurrentVersion>"
        << "CurrentVersion"
        << "2.0.0";
    QTest::newRow("white space kept") << "<Description>\n  two  spaces \n</Description>"
                                      << "Description"
                                      << "\n  two  spaces \n";
    QTest::newRow("entities not decoded") << "<Description>Fish &amp; chips</Description>"
                                          << "Description"
                                          << "Fish &amp; chips";
    QTest::newRow("markup inside the value kept")
        << "<Description><b>New</b> <a href=\"http://elsewhere.example/\">here</a></Description>"
        << "Description"
        << "<b>New</b> <a href=\"http://elsewhere.example/\">here</a>";
    QTest::newRow("text beyond ASCII") << "<Description>Größer – schneller</Description>"
                                       << "Description"
                                       << "Größer – schneller";
    QTest::newRow("empty value") << "<Free></Free>"
                                 << "Free"
                                 << "";
    // The start tag must be exactly "<Free>", so a tag with attributes is not found and the result
    // is empty even though an end tag is present.
    QTest::newRow("start tag with attributes is not the start tag") << "<Free a=\"1\">Yes</Free>"
                                                                    << "Free"
                                                                    << "";
    QTest::newRow("missing start tag") << "Yes</Free>"
                                       << "Free"
                                       << "";
    QTest::newRow("missing end tag") << "<Free>Yes"
                                     << "Free"
                                     << "";
    // A start tag with nothing after it has no end tag to close it, so the value is empty.
    QTest::newRow("start tag at the very end") << "text<Free>"
                                               << "Free"
                                               << "";
    QTest::newRow("empty content") << ""
                                   << "Free"
                                   << "";
}

void TestUpdateReply::returnValue()
{
    QFETCH(QString, content);
    QFETCH(QString, name);
    QFETCH(QString, value);
    // The result is kept in a variable so that the next check can also test it for a null string.
    const QString found = update::returnValue(content, name);
    QCOMPARE(found, value);
    // Some text always, never a null string that a caller might treat differently.
    QVERIFY(!found.isNull() || value.isEmpty());
}

// These rows expect the version to be read as three dot-separated fields, with missing or
// unreadable fields read as 0 and any fourth field ignored, and to count as current only when all
// three fields equal ours, so an older version is not current either.
void TestUpdateReply::isCurrent_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("third");
    QTest::addColumn<bool>("current");

    QTest::newRow("same three fields") << "7.2.0" << 7 << 2 << 0 << true;
    QTest::newRow("missing third field reads 0") << "7.2" << 7 << 2 << 0 << true;
    QTest::newRow("fourth field ignored") << "7.2.0.9" << 7 << 2 << 0 << true;
    QTest::newRow("major only") << "7" << 7 << 0 << 0 << true;
    QTest::newRow("trailing dot") << "7.2." << 7 << 2 << 0 << true;
    QTest::newRow("leading zero in a field") << "7.02.0" << 7 << 2 << 0 << true;
    QTest::newRow("spaces around the version") << " 7.2.0 " << 7 << 2 << 0 << true;
    // Digits at the start of a field are read even when letters follow them, so "1b" reads as 1.
    QTest::newRow("letters after a field's number") << "7.2.1b" << 7 << 2 << 1 << true;
    QTest::newRow("non-numeric field reads 0") << "7.x.0" << 7 << 0 << 0 << true;
    // Because "x" reads as 0, "7.x.0" matches 7.0.0 but not 7.2.0.
    QTest::newRow("non-numeric field against a non-zero number") << "7.x.0" << 7 << 2 << 0 << false;
    QTest::newRow("empty version for 0.0.0") << "" << 0 << 0 << 0 << true;
    QTest::newRow("empty version for 7.2.0") << "" << 7 << 2 << 0 << false;

    QTest::newRow("newer third") << "7.2.1" << 7 << 2 << 0 << false;
    QTest::newRow("newer minor") << "7.3.0" << 7 << 2 << 0 << false;
    QTest::newRow("newer major") << "8.0.0" << 7 << 2 << 0 << false;
    QTest::newRow("newer third with a fourth field") << "7.2.1.0" << 7 << 2 << 0 << false;
    QTest::newRow("older third") << "7.2.2" << 7 << 2 << 3 << false;
    QTest::newRow("older minor") << "7.1.9" << 7 << 2 << 0 << false;
    QTest::newRow("older major") << "6.9.9" << 7 << 2 << 0 << false;
    // Compared as numbers field by field, not as one decimal fraction.
    QTest::newRow("minor 10 is not minor 1") << "7.10.0" << 7 << 1 << 0 << false;
    QTest::newRow("minor 1 is not minor 10") << "7.1.0" << 7 << 10 << 0 << false;
    // 4294967296 is one more than the largest unsigned 32-bit value; the row expects false, so
    // this field must not read as 0 the way a non-numeric field does.
    QTest::newRow("field beyond the integer range") << "7.2.4294967296" << 7 << 2 << 0 << false;
    // The minus sign keeps "-2" from reading as the minor field 2.
    QTest::newRow("negative field") << "7.-2.0" << 7 << 2 << 0 << false;
}

void TestUpdateReply::isCurrent()
{
    QFETCH(QString, version);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, third);
    QFETCH(bool, current);
    QCOMPARE(update::isCurrent(version, major, minor, third), current);
}

// These rows expect the version and description to come from their element values, and free to be
// true only when the first Free value is "yes" in any letter case with no surrounding spaces; an
// absent element gives an empty string.
void TestUpdateReply::readReply_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("free");

    QTest::newRow("whole description, free")
        << "<?xml version=\"1.0\"?><Update><CurrentVersion>7.3.0</CurrentVersion>"
           "<Description>Faster pages.</Description><Free>Yes</Free></Update>"
        << "7.3.0"
        << "Faster pages." << true;
    QTest::newRow("elements in another order")
        << "<Free>Yes</Free><Description>d</Description><CurrentVersion>8</CurrentVersion>"
        << "8"
        << "d" << true;
    QTest::newRow("free in lower case") << "<Free>yes</Free>"
                                        << ""
                                        << "" << true;
    QTest::newRow("free in capitals inside tags in capitals")
        << "<CURRENTVERSION>9.0.0</CURRENTVERSION><FREE>YES</FREE>"
        << "9.0.0"
        << "" << true;
    QTest::newRow("Yes followed by a space is paid") << "<Free>Yes </Free>"
                                                     << ""
                                                     << "" << false;
    QTest::newRow("Yes after a space is paid") << "<Free> Yes</Free>"
                                               << ""
                                               << "" << false;
    QTest::newRow("No") << "<Free>No</Free>"
                        << ""
                        << "" << false;
    QTest::newRow("Free empty") << "<Free></Free>"
                                << ""
                                << "" << false;
    // A page without any of the elements, such as a server's error page, gives an empty version
    // and description and counts as a paid upgrade.
    QTest::newRow("no elements at all") << "<html><body>Not Found</body></html>"
                                        << ""
                                        << "" << false;
    QTest::newRow("first Free counts") << "<Free>No</Free><Free>Yes</Free>"
                                       << ""
                                       << "" << false;
}

void TestUpdateReply::readReply()
{
    QFETCH(QString, content);
    QFETCH(QString, version);
    QFETCH(QString, description);
    QFETCH(bool, free);
    const Reply reply = update::readReply(content);
    QCOMPARE(reply.version, version);
    QCOMPARE(reply.description, description);
    QCOMPARE(reply.free, free);
}

namespace {

// U+2026, the single-character ellipsis, added where shown text is cut; it counts as one character
// in the length limits.
const QChar Ellipsis(0x2026);

// Lines "Line 1" to "Line n", each `width` characters or more, separated by `lineBreak`.
QString numberedLines(int count, const QString &lineBreak = QStringLiteral("\n"), int width = 0)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Line %1").arg(i).leftJustified(width, u'.');
    return lines.join(lineBreak);
}

} // namespace

// These rows expect the version on one line of at most 40 characters: each line break, whether \n,
// \r\n, \r, U+2028 or U+2029, becomes one space, and longer text is cut to 39 characters plus the
// ellipsis.
void TestUpdateReply::shownVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("shown");
    QTest::newRow("version as it is") << "7.3.0"
                                      << "7.3.0";
    QTest::newRow("40 characters kept") << QString(40, u'9') << QString(40, u'9');
    QTest::newRow("41 characters cut") << QString(41, u'9') << QString(39, u'9') + Ellipsis;
    QTest::newRow("a megabyte cut") << QString(1 << 20, u'9') << QString(39, u'9') + Ellipsis;
    QTest::newRow("line breaks of every kind as spaces") << QStringLiteral("7.\n3.\r\n0\r1\u2028"
                                                                           "2\u2029"
                                                                           "3")
                                                         << "7. 3. 0 1 2 3";
    // Each "Line n " with n below 10 takes 7 characters, so five of them take 35, and "Line"
    // brings it to 39 before the ellipsis makes 40.
    QTest::newRow("a hundred lines, on one line cut")
        << numberedLines(100)
        << QStringLiteral("Line 1 Line 2 Line 3 Line 4 Line 5 Line") + Ellipsis;
    // A NUL character is replaced by U+2400, the visible symbol for it, rather than being kept or
    // dropped.
    QTest::newRow("NUL made visible") << QStringLiteral("7.3\u0000") << QStringLiteral("7.3\u2400");
}

void TestUpdateReply::shownVersion()
{
    QFETCH(QString, version);
    QFETCH(QString, shown);
    QCOMPARE(update::shownVersion(version), shown);
}

// These rows expect the description, markup and white space unchanged, to be limited to ten lines
// and to 1,000 characters, with an ellipsis marking each cut.
void TestUpdateReply::shownDescription_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short description as it is") << "Faster pages."
                                                << "Faster pages.";
    QTest::newRow("markup and white space kept") << "\n  <b>Faster</b> &amp; pages\n"
                                                 << "\n  <b>Faster</b> &amp; pages\n";
    QTest::newRow("ten lines kept") << numberedLines(10) << numberedLines(10);
    // The trailing line break opens an empty eleventh line; that line is dropped and no ellipsis
    // is added.
    QTest::newRow("ten lines and a line break, the empty line after them left out")
        << numberedLines(10) + u'\n' << numberedLines(10);
    QTest::newRow("eleven lines cut after ten")
        << numberedLines(11) << numberedLines(10) + Ellipsis;
    QTest::newRow("two hundred lines cut after ten")
        << numberedLines(200) << numberedLines(10) + Ellipsis;
    QTest::newRow("lines ended by CR LF")
        << numberedLines(200, QStringLiteral("\r\n")) << numberedLines(10) + Ellipsis;
    QTest::newRow("lines ended by CR")
        << numberedLines(200, QStringLiteral("\r")) << numberedLines(10) + Ellipsis;
    QTest::newRow("lines ended by line separators")
        << numberedLines(200, QStringLiteral("\u2028")) << numberedLines(10) + Ellipsis;
    // Twenty line breaks and an "x" make 21 lines; the first ten are empty lines joined by 9 line
    // breaks, followed by the ellipsis.
    QTest::newRow("empty lines count") << QString(20, u'\n') + u'x' << QString(9, u'\n') + Ellipsis;
    QTest::newRow("1,000 characters kept") << QString(1000, u'x') << QString(1000, u'x');
    // 1,001 characters become 999 plus the ellipsis, exactly the 1,000 allowed.
    QTest::newRow("1,001 characters cut") << QString(1001, u'x') << QString(999, u'x') + Ellipsis;
    QTest::newRow("900 KB cut") << QString(900 * 1024, u'x') << QString(999, u'x') + Ellipsis;
    // Ten lines of 150 characters and nine line breaks make 1,509 characters, which are cut by
    // characters only, to 999 plus the ellipsis.
    QTest::newRow("ten long lines cut in characters")
        << numberedLines(10, QStringLiteral("\n"), 150)
        << numberedLines(10, QStringLiteral("\n"), 150).left(999) + Ellipsis;
    // Cut first to ten lines and then by characters, the row expects 998 characters plus the
    // ellipsis.
    QTest::newRow("eleven long lines cut in characters")
        << numberedLines(11, QStringLiteral("\n"), 150)
        << numberedLines(10, QStringLiteral("\n"), 150).left(998) + Ellipsis;
    // "\nLine 2" to "\nLine 10" take 64 characters.
    QTest::newRow("ten lines of 999 characters, and more")
        << QString(935, u'x') + numberedLines(11).mid(6)
        << QString(935, u'x') + numberedLines(10).mid(6) + Ellipsis;
    // With 935 characters the ten kept lines take 999, and with the ellipsis that makes 1,000,
    // which fits; with 936 they take 1,000 and the ellipsis would make 1,001, so the row expects
    // 998 characters plus the ellipsis.
    QTest::newRow("ten lines of 1,000 characters, and more")
        << QString(936, u'x') + numberedLines(11).mid(6)
        << (QString(936, u'x') + numberedLines(10).mid(6)).left(998) + Ellipsis;
    // The emoji is a surrogate pair at positions 998 and 999, so a cut after 999 characters would
    // split it; the row expects the cut before it instead, leaving 998 characters plus the
    // ellipsis.
    QTest::newRow("a character of two halves not split at the cut")
        << QString(998, u'x') + QStringLiteral("\U0001F600") + QString(10, u'x')
        << QString(998, u'x') + Ellipsis;
}

void TestUpdateReply::shownDescription()
{
    QFETCH(QString, description);
    QFETCH(QString, shown);
    const QString text = update::shownDescription(description);
    QCOMPARE(text, shown);
    // Whatever the row, the shown text must stay within the length limit and the line limit, since
    // N lines contain fewer than N line breaks.
    QVERIFY(text.size() <= update::ShownDescriptionLength);
    QVERIFY(text.count(u'\n') < update::ShownDescriptionLines);
}

// These rows expect the free and the paid wording to differ in the upgrade kind and in what is
// downloaded, with both versions inserted exactly as given.
void TestUpdateReply::offerMessage_data()
{
    QTest::addColumn<QString>("newVersion");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<bool>("free");
    QTest::addColumn<QString>("message");

    QTest::newRow("free") << "7.3.0"
                          << "7.2.0" << true
                          << "Version 7.3.0 is now available. (You are using version 7.2.0.) "
                             "This is a free upgrade. Would you like to automatically download "
                             "this update (using your web browser)?";
    QTest::newRow("paid") << "8.0.0"
                          << "7.2.0" << false
                          << "Version 8.0.0 is now available. (You are using version 7.2.0.) "
                             "This is a paid upgrade. Would you like to automatically download "
                             "the trial version (using your web browser)?";
    QTest::newRow("empty version") << ""
                                   << "7.2.0" << false
                                   << "Version  is now available. (You are using version 7.2.0.) "
                                      "This is a paid upgrade. Would you like to automatically "
                                      "download the trial version (using your web browser)?";
    // "%2 %1" appears unchanged, so the inserted version must not be filled in again as
    // placeholders.
    QTest::newRow("placeholders in the version stay as they are")
        << "%2 %1"
        << "7.2.0" << true
        << "Version %2 %1 is now available. (You are using version 7.2.0.) "
           "This is a free upgrade. Would you like to automatically download "
           "this update (using your web browser)?";
}

void TestUpdateReply::offerMessage()
{
    QFETCH(QString, newVersion);
    QFETCH(QString, ours);
    QFETCH(bool, free);
    QFETCH(QString, message);
    QCOMPARE(update::offerMessage(newVersion, ours, free), message);
}

void TestUpdateReply::communicationError_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Every message shares this text, and only the code that follows it differs, closed by a
    // parenthesis.
    const QString start = QStringLiteral(
        "There was a communication error with the website. Please try again later. (Code: ");
    QTest::newRow("code 102") << 102 << start + "102)";
    QTest::newRow("remote host closed") << 2 << start + "2)";
    QTest::newRow("reply too large") << 1001 << start + "1001)";
}

void TestUpdateReply::communicationError()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QCOMPARE(update::communicationError(code), message);
}

// Creates a QCoreApplication rather than a GUI application and runs every slot of the test class.
QTEST_GUILESS_MAIN(TestUpdateReply)
#include "tst_updatereply.moc"
