// The reading log window on real log files in a home of the test's own: the table newest
// first and sorted by a column, the totals, the chart's days, exporting CSV through the save
// dialog, clearing after the question, and logs that are missing, cannot be read, hold
// nothing readable or figures no stretch has.
#include "appfixture.h"
#include "storage/practicesettings.h"
#include "storage/readinglog.h"
#include "widgets/dialogs.h"
#include "windows/readingchart.h"
#include "windows/readinglogwindow.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QSet>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QValueAxis>
#include <QtTest>

#include <optional>

using namespace platform;
using storage::Stretch;

namespace {

// The fixed "now" that open() gives every window, so "today" and "the last seven days" in the
// totals and the chart are counted from noon UTC on this date.
const QDateTime Now = QDateTime::fromString(QStringLiteral("2024-06-10T12:00:00Z"), Qt::ISODate);

// Builds a stretch from the start time, minutes, book, words and pace. Minutes become
// milliseconds; the lines are 100 to 200 (shown as "100–200"); cells are the words over
// storage::WordsPerCell, truncated. The table's Pace set column shows pace + 5, so pace 500 reads
// "505.0", while Pace achieved comes from words over minutes.
Stretch stretch(const char *start, int minutes, const char *book, double words, double pace)
{
    return Stretch{QDateTime::fromString(QString::fromLatin1(start), Qt::ISODate),
                   minutes * 60000LL,
                   QString::fromUtf8(book),
                   100,
                   200,
                   qint64(words / storage::WordsPerCell),
                   words,
                   pace + 5,
                   pace,
                   {},
                   0};
}

// Written out of order; one stretch over midnight, one whose pace was not known.
const QList<Stretch> Five = {
    stretch("2024-06-10T09:00:00Z", 10, "Walden", 1000, 500),
    stretch("2024-05-01T10:00:00Z", 60, "Ulysses", 6000, 300),
    stretch("2024-06-10T07:00:00Z", 5, "Emma", 500, 400),
    stretch("2024-06-08T20:00:00Z", 30, "Moby-Dick, or The Whale", 3000, 450),
    stretch("2024-06-09T23:30:00Z", 45, "anna karenina", 2000, 0),
};

// Reads the display text of one column row by row from the view's model, so the list follows the
// table's current sort order.
QStringList column(const QTableView *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        texts << table->model()->index(row, column).data().toString();
    return texts;
}

// True only when the goal series has exactly one legend marker, that marker is visible, and it
// carries the daily goal label.
bool goalInLegend(const ReadingLogWindow *w)
{
    const QList<QLegendMarker *> markers =
        w->chartView()->chart()->legend()->markers(w->goalSeries());
    return markers.size() == 1 && markers.first()->isVisible() &&
           markers.first()->label() == QStringLiteral("Daily goal (minutes)");
}

// Returns the first date-time axis attached to the series, which is the chart's day axis, or
// nullptr when none is attached.
QDateTimeAxis *daysAxis(QLineSeries *series)
{
    for (QAbstractAxis *axis : series->attachedAxes()) {
        if (auto *days = qobject_cast<QDateTimeAxis *>(axis))
            return days;
    }
    return nullptr;
}

// The table's columns in their order, used as section numbers for the model, the header and
// sortByColumn.
enum Column { Started, Duration, Book, Lines, Words, PaceSet, PaceAchieved };

} // namespace

class TestReadingLogWindow : public AppTest
{
    Q_OBJECT

public:
    TestReadingLogWindow() : AppTest(Start::ByTheTest) {}

private:
    // Every dialog a test scripted was shown.
    void tearDown() override { QCOMPARE(script::pending(), 0); }

    // The log's path in the test's home; writeLog writes the same file by its path under the home,
    // and newestFirstWithTotals checks the window reports this one.
    QString logPath() const { return f.home->preferences(QStringLiteral("readinglog.jsonl")); }

    // Writes each stretch as one line from storage::stretchLine, in the order given and not
    // sorted, and returns the written file's path.
    QString writeLog(const QList<Stretch> &stretches)
    {
        QByteArray lines;
        for (const Stretch &s : stretches)
            lines += storage::stretchLine(s);
        return f.home->write(QStringLiteral(".config/quickleaf/readinglog.jsonl"), lines);
    }

    // Every window opened here is pinned to Now in UTC, so the totals and day boundaries do not
    // depend on when or where the test runs.
    ReadingLogWindow *open(const QString &path)
    {
        ReadingLogWindow *window = ReadingLogWindow::showLog(path);
        window->setClock([] { return Now; }, QTimeZone::utc());
        return window;
    }

private slots:
    void newestFirstWithTotals();
    void sortByColumn_data();
    void sortByColumn();
    void paceOfEachStretch();
    void sortByClickingHeadings();
    void chartDays_data();
    void chartDays();
    void chartTickLabels_data();
    void chartTickLabels();
    void exportCsv();
    void exportCancelledOrFailing();
    void clearAfterTheQuestion_data();
    void clearAfterTheQuestion();
    void clearNothingReadable();
    void missingLog();
    void unreadableLog();
    void hostileFigures();
    void stretchAdded();
    void dailyGoal();
    void chartModule();
};

// With Now fixed, today holds Walden (10 min, 1000 words) and Emma (5 min, 500 words). Anna
// Karenina starts at 23:30 UTC on the day before, so it is not in today.
void TestReadingLogWindow::newestFirstWithTotals()
{
    ReadingLogWindow *w = open(writeLog(Five));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->logPath(), logPath());
    QCOMPARE(column(w->table(), Book), (QStringList{"Walden", "Emma", "anna karenina",
                                                    "Moby-Dick, or The Whale", "Ulysses"}));
    // The start is shown in the window's zone as date, two spaces, then hours and minutes.
    QCOMPARE(column(w->table(), Started).first(), QStringLiteral("2024-06-10  09:00"));
    const QStringList firstRow = {
        column(w->table(), Duration).first(), column(w->table(), Lines).first(),
        column(w->table(), Words).first(), column(w->table(), PaceSet).first(),
        column(w->table(), PaceAchieved).first()};
    // The pace set as the slider has it; the pace achieved in the words read, as the totals.
    QCOMPARE(firstRow, (QStringList{"10:00", "100\u2013200", "1,000", "505.0", "100.0"}));
    // Durations under an hour read minutes:seconds, so Moby-Dick's 30 minutes is "30:00". An hour
    // or more adds the hours, so Ulysses is "1:00:00".
    QCOMPARE(column(w->table(), Duration)[3], QStringLiteral("30:00"));
    QCOMPARE(column(w->table(), Duration)[4], QStringLiteral("1:00:00"));
    // The cells' pace was not known; the words over the time are.
    QCOMPARE(column(w->table(), PaceSet)[2], QStringLiteral("5.0"));
    // 2000 words over 45 minutes is 44.44…, shown as "44.4". The pace set is just the stored 0
    // plus 5.
    QCOMPARE(column(w->table(), PaceAchieved)[2], QStringLiteral("44.4"));

    // Today: Walden and Emma, 1500 words in 15 minutes, whatever their own paces. The last
    // seven days add the stretch over midnight, whose pace is not known, and Moby-Dick: 6500
    // words in 90 minutes. The averages are the words over the time shown beside them.
    const auto texts = [](const ReadingLogWindow::TotalsLine &line) {
        return QStringList{line.time->text(), line.words->text(), line.pace->text()};
    };
    // 1500 words over 15 minutes gives 100.0.
    QCOMPARE(texts(w->today()), (QStringList{"15 min", "1,500", "100.0 words per minute"}));
    // 15 + 45 + 30 = 90 minutes and 1500 + 2000 + 3000 = 6500 words; 6500 / 90 = 72.2.
    QCOMPARE(texts(w->lastSevenDays()),
             (QStringList{"1 h 30 min", "6,500", "72.2 words per minute"}));
    // Ulysses adds 60 minutes and 6000 words: 150 minutes, 12500 words, 12500 / 150 = 83.3.
    QCOMPARE(texts(w->allTime()), (QStringList{"2 h 30 min", "12,500", "83.3 words per minute"}));

    // The day after, in a zone where the stretch over midnight started the day before.
    w->setClock([] { return Now.addDays(1); }, QTimeZone("America/New_York"));
    // Nothing starts on the new day, so today shows zero time and words, and a dash where the pace
    // would divide by zero.
    QCOMPARE(texts(w->today()), (QStringList{"0 min", "0", "\u2013"}));
    // In New York the four June stretches start between the 8th and the 10th, still inside the
    // seven days up to the 11th. The total stays 90 minutes.
    QCOMPARE(texts(w->lastSevenDays()).first(), QStringLiteral("1 h 30 min"));
    // Walden's 09:00 UTC is shown as 05:00 in New York's summer time, so the table follows the
    // zone given to setClock.
    QCOMPARE(column(w->table(), Started).first(), QStringLiteral("2024-06-10  05:00"));
    QVERIFY(script::messages().isEmpty());
}

void TestReadingLogWindow::sortByColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("books");

    // Started ascending puts the May stretch first and Walden, the latest, last.
    QTest::newRow("oldest first") << int(Started) << Qt::AscendingOrder
                                  << QStringList{"Ulysses", "Moby-Dick, or The Whale",
                                                 "anna karenina", "Emma", "Walden"};
    // Lower-case "anna karenina" sorts before "Emma", so titles compare without regard to case.
    QTest::newRow("by title, whatever the case")
        << int(Book) << Qt::AscendingOrder
        << QStringList{"anna karenina", "Emma", "Moby-Dick, or The Whale", "Ulysses", "Walden"};
    // 60, 45, 30, 10 and 5 minutes.
    QTest::newRow("longest first")
        << int(Duration) << Qt::DescendingOrder
        << QStringList{"Ulysses", "anna karenina", "Moby-Dick, or The Whale", "Walden", "Emma"};
    // 500, 1000, 2000, 3000 and 6000 words.
    QTest::newRow("fewest words first")
        << int(Words) << Qt::AscendingOrder
        << QStringList{"Emma", "Walden", "anna karenina", "Moby-Dick, or The Whale", "Ulysses"};
    // Walden, Emma, Moby-Dick and Ulysses all read at 100 words a minute and keep their
    // newest-first order. Anna Karenina, at 44.4, comes last.
    QTest::newRow("fastest first, equal paces newest first")
        << int(PaceAchieved) << Qt::DescendingOrder
        << QStringList{"Walden", "Emma", "Moby-Dick, or The Whale", "Ulysses", "anna karenina"};
    // The paces set are 5, 305, 405, 455 and 505.
    QTest::newRow("pace set, slowest first")
        << int(PaceSet) << Qt::AscendingOrder
        << QStringList{"anna karenina", "Ulysses", "Emma", "Moby-Dick, or The Whale", "Walden"};
    // All start at line 100: equal rows come newest first.
    QTest::newRow("lines, ties newest first")
        << int(Lines) << Qt::DescendingOrder
        << QStringList{"Walden", "Emma", "anna karenina", "Moby-Dick, or The Whale", "Ulysses"};
}

// Inside this slot the fetched int named column hides the helper function, which is why the helper
// is called as ::column.
void TestReadingLogWindow::sortByColumn()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, books);
    ReadingLogWindow *w = open(writeLog(Five));
    // Row 0 is Walden because the table opens newest first; the sort below must carry the
    // selection to wherever Walden lands.
    w->table()->selectRow(0); // Walden
    w->table()->sortByColumn(column, order);
    QCOMPARE(::column(w->table(), Book), books);
    // The selection stays with its stretch.
    const QModelIndexList selected = w->table()->selectionModel()->selectedRows(Book);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().data().toString(), QStringLiteral("Walden"));
}

// Each stretch's pace achieved counts the words it showed, as the totals do, so that their
// average lies among the stretches' own; the pace set stays in the slider's words a cell.
void TestReadingLogWindow::paceOfEachStretch()
{
    // Three stretches whose cells came at 197.6, 413.3 and 197.7 words a minute as the slider
    // counts them, of shorter words than it reckons with.
    const QList<Stretch> three = {
        stretch("2024-06-10T08:00:00Z", 10, "Walden", 1800, 197.6),
        stretch("2024-06-10T09:00:00Z", 5, "Walden", 1900, 413.3),
        stretch("2024-06-10T10:00:00Z", 20, "Walden", 3800, 197.7),
    };
    ReadingLogWindow *w = open(writeLog(three));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Newest first: 3800 words in 20 minutes is 190, 1900 in 5 is 380, and 1800 in 10 is 180. Each
    // is below the slider's own figure.
    QCOMPARE(column(w->table(), PaceAchieved), (QStringList{"190.0", "380.0", "180.0"}));
    // Each stored pace plus 5, newest first: 197.7 → 202.7, 413.3 → 418.3, 197.6 → 202.6.
    QCOMPARE(column(w->table(), PaceSet), (QStringList{"202.7", "418.3", "202.6"}));
    // 7500 words over 35 minutes is 214.28…, which lies between the stretches' 180 and 380.
    QCOMPARE(w->allTime().pace->text(), QStringLiteral("214.3 words per minute"));
    const QAbstractItemModel *model = w->table()->model();
    QCOMPARE(model->headerData(PaceSet, Qt::Horizontal).toString(),
             QStringLiteral("Pace set (slider)"));
    QCOMPARE(model->headerData(PaceAchieved, Qt::Horizontal).toString(),
             QStringLiteral("Pace achieved (words read)"));
    const QString setTip = model->headerData(PaceSet, Qt::Horizontal, Qt::ToolTipRole).toString();
    const QString achievedTip =
        model->headerData(PaceAchieved, Qt::Horizontal, Qt::ToolTipRole).toString();
    // The tooltips only need to mention where each figure comes from; their full wording is not
    // fixed here.
    QVERIFY(setTip.contains(QStringLiteral("slider")));
    QVERIFY(achievedTip.contains(QStringLiteral("words shown")));

    w->table()->sortByColumn(PaceAchieved, Qt::DescendingOrder);
    // A descending sort on Pace achieved orders by the number and not the text.
    QCOMPARE(column(w->table(), PaceAchieved), (QStringList{"380.0", "190.0", "180.0"}));
}

void TestReadingLogWindow::sortByClickingHeadings()
{
    ReadingLogWindow *w = open(writeLog(Five));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QHeaderView *header = w->table()->horizontalHeader();
    // Clicks 10 pixels inside a header section, halfway down, as a user would; the section
    // position is taken in viewport coordinates.
    const auto click = [&](int section) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + 10, header->height() / 2));
    };
    // Titles start from A, figures from the largest.
    click(Book);
    // The first click on a text column sorts A to Z.
    QCOMPARE(column(w->table(), Book).first(), QStringLiteral("anna karenina"));
    click(Book);
    // A second click on the same heading reverses the order, so "Walden" comes first.
    QCOMPARE(column(w->table(), Book).first(), QStringLiteral("Walden"));
    click(Words);
    // The first click on a figure column sorts largest first: Ulysses has 6000 words.
    QCOMPARE(column(w->table(), Book).first(), QStringLiteral("Ulysses"));
}

void TestReadingLogWindow::chartDays_data()
{
    // Each entry is one stretch, given as how many days before Now it started; noWords lists the
    // days whose stretch read no words.
    QTest::addColumn<QList<int>>("daysAgo"); // a stretch each
    QTest::addColumn<QList<int>>("noWords");
    QTest::addColumn<int>("days");

    QTest::newRow("one day, three stretches") << QList<int>{0, 0, 0} << QList<int>{} << 1;
    // Days 0, 1, 5, 20 and 21 are distinct, so two stretches on day 21 still make 5 days.
    QTest::newRow("days with gaps") << QList<int>{0, 1, 5, 20, 21, 21} << QList<int>{} << 5;
    QList<int> year;
    int weekdays = 0;
    // Two stretches on each day whose index mod 7 is below 5. Days 0 to 363 give 52 × 5 = 260 and
    // day 364 one more, so weekdays ends at 261.
    for (int day = 0; day < 365; ++day) {
        if (day % 7 < 5) {
            year << day << day;
            ++weekdays;
        }
    }
    QTest::newRow("a year of weekdays") << year << QList<int>{} << weekdays;
    // Day 2 still gets a minutes bar, but no pace point, since there is no pace to plot.
    QTest::newRow("a day without words read has its bar, not a point")
        << QList<int>{0, 2, 3} << QList<int>{2} << 3;
    QTest::newRow("nothing yet") << QList<int>{} << QList<int>{} << 0;
}

void TestReadingLogWindow::chartDays()
{
    QFETCH(QList<int>, daysAgo);
    QFETCH(QList<int>, noWords);
    QFETCH(int, days);
    QList<Stretch> stretches;
    for (int i = 0; i < daysAgo.size(); ++i) {
        // Durations of 10 to 16 minutes and varying paces keep the stretches from being alike. The
        // extra i minutes below keep stretches on one day from sharing a start.
        Stretch s = stretch("2024-06-10T08:00:00Z", 10 + i % 7, "Walden", 1000, 300 + i % 50);
        s.start = s.start.addDays(-daysAgo[i]).addSecs(60 * i);
        // Only the stretch for a listed day loses its words and pace; each noWords entry here
        // names one day with one stretch.
        if (noWords.contains(daysAgo[i])) {
            s.words = 0;
            s.paceAchieved = 0;
        }
        stretches << s;
    }
    ReadingLogWindow *w = open(writeLog(stretches));
    QVERIFY(QTest::qWaitForWindowExposed(w));

    const QList<QPointF> pace = w->paceSeries()->points();
    const QList<QPointF> bars = w->minutesSeries()->upperSeries()->points();
    // One pace point for each day with words read.
    QCOMPARE(pace.size(), days - qsizetype(noWords.size()));
    // Each day's bar is drawn with four points of the area's upper line.
    QCOMPARE(bars.size(), 4 * days);
    for (qsizetype i = 1; i < pace.size(); ++i)
        QVERIFY(pace[i].x() - pace[i - 1].x() >= 23 * 3600 * 1000.0);
    for (qsizetype i = 1; i < bars.size(); ++i)
        QVERIFY(bars[i].x() >= bars[i - 1].x());
    // Every bar and point within the axis, with room at either end.
    QDateTimeAxis *axis = daysAxis(w->paceSeries());
    QVERIFY(axis);
    // Even with no stretches the axis keeps a range wider than zero.
    QVERIFY(axis->min() < axis->max());
    if (days > 0) {
        QVERIFY(axis->min().toMSecsSinceEpoch() < bars.first().x());
        QVERIFY(axis->max().toMSecsSinceEpoch() > bars.last().x());
        // The bars are a day's minutes high.
        QCOMPARE(bars[1].y(), w->minutesSeries()->upperSeries()->at(2).y());
        QVERIFY(bars[1].y() >= 10);
    }
    // A chart with data has no title; an empty chart shows one instead (see missingLog).
    QCOMPARE(w->chartView()->chart()->title().isEmpty(), days > 0);
}

void TestReadingLogWindow::chartTickLabels_data()
{
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<double>("pace");

    // From 8 seconds to 3 hours, and paces from 52 to 803.8, so the axis ranges run from tiny to
    // large.
    QTest::newRow("a few seconds") << qint64(8'000) << 197.6;
    QTest::newRow("about a minute") << qint64(57'000) << 197.6;
    QTest::newRow("ten minutes") << qint64(600'000) << 803.8;
    QTest::newRow("three hours, slowly") << qint64(3 * 3'600'000) << 52.0;
}

void TestReadingLogWindow::chartTickLabels()
{
    QFETCH(qint64, durationMs);
    QFETCH(double, pace);
    // The stretch is built with zero minutes and then given the exact duration in milliseconds,
    // including durations under a minute.
    Stretch s = stretch("2024-06-10T08:00:00Z", 0, "Walden", 1000, pace);
    s.durationMs = durationMs;
    ReadingLogWindow *w = open(writeLog({s}));
    QVERIFY(QTest::qWaitForWindowExposed(w));

    // No two ticks of an axis read alike, and their titles are drawn whole.
    int valueAxes = 0;
    // Each vertical axis is expected to be a value axis: one for minutes and one for pace, as
    // counted at the end.
    for (QAbstractAxis *abstract : w->chartView()->chart()->axes(Qt::Vertical)) {
        auto *axis = qobject_cast<QValueAxis *>(abstract);
        QVERIFY(axis);
        ++valueAxes;
        QStringList labels;
        const QByteArray format = axis->labelFormat().toLatin1();
        // Recomputes each tick's value from the range and tick count and formats it with the
        // axis's own printf format. This is the text the chart would draw, so a range too narrow
        // for the format's decimals shows up as repeated labels.
        for (int tick = 0; tick < axis->tickCount(); ++tick) {
            const double value =
                axis->min() + tick * (axis->max() - axis->min()) / (axis->tickCount() - 1);
            labels << QString::asprintf(format.constData(), value);
        }
        QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), labels.size());
        // A title font that matches the labels is how the test checks that the title is drawn
        // whole.
        QCOMPARE(axis->titleFont(), axis->labelsFont());
    }
    QCOMPARE(valueAxes, 2);
}

void TestReadingLogWindow::exportCsv()
{
    writeLog(Five);
    ReadingLogWindow *w = open(logPath());
    // The Documents folder is created first, since the export writes into an existing folder and
    // does not create one.
    const QString csv = f.home->path(QStringLiteral("Documents/exported.csv"));
    QVERIFY(QDir().mkpath(QFileInfo(csv).path()));
    // Scripts the save dialog's answer before the button is pressed; tearDown checks that every
    // queued answer was used.
    script::queueFile(csv);
    w->exportButton()->press();

    const QList<script::SaveDialog> dialogs = script::saveDialogs();
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs.first().type.suffixes, QStringList{QStringLiteral("csv")});
    QVERIFY(dialogs.first().where.endsWith(QStringLiteral(".csv")));
    // The export is exactly what storage::csvText makes of the same stretches, in the order given.
    QCOMPARE(readFile(csv), storage::csvText(Five));
    // A title that contains a comma is written in double quotes, so it stays one CSV field.
    QVERIFY(readFile(csv).contains(",\"Moby-Dick, or The Whale\","));
    QVERIFY(script::messages().isEmpty());
}

void TestReadingLogWindow::exportCancelledOrFailing()
{
    ReadingLogWindow *w = open(writeLog(Five));
    // The first save dialog is answered with no file: nothing is written and no message is shown.
    script::queueFile(QString());
    w->exportButton()->press();
    QCOMPARE(script::saveDialogs().size(), 1);
    QVERIFY(script::messages().isEmpty());
    QCOMPARE(QDir(f.home->path()).entryList(QStringList{QStringLiteral("*.csv")}, QDir::Files),
             QStringList());

    const QString nowhere = f.home->path(QStringLiteral("missing/folder/log.csv"));
    // A file in a folder that does not exist cannot be written. The window reports one message
    // naming the path, followed by a colon, and leaves no file behind.
    script::queueFile(nowhere);
    w->exportButton()->press();
    QCOMPARE(script::messages().size(), 1);
    const QString message = script::messages().first();
    QVERIFY2(message.startsWith(QStringLiteral("Cannot write file ") + nowhere + u':'),
             qPrintable(message));
    QVERIFY(!QFile::exists(nowhere));
}

void TestReadingLogWindow::clearAfterTheQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("cleared");

    // The answer is the button's index in the alert's list: 0 is "Clear Log" and 1 is "Cancel".
    QTest::newRow("Clear Log") << 0 << true;
    QTest::newRow("Cancel") << 1 << false;
}

void TestReadingLogWindow::clearAfterTheQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, cleared);
    // Keeps the log's bytes so that cancelling can be shown to leave the file unchanged.
    const QByteArray before = readFile(writeLog(Five));
    ReadingLogWindow *w = open(logPath());
    script::queueAnswer(answer);
    w->clearButton()->press();

    QCOMPARE(script::alerts().size(), 1);
    const Alert question = script::alerts().first();
    QCOMPARE(question.buttons, (QStringList{"Clear Log", "Cancel"}));
    // The question states how many stretches would be deleted, which is 5 here.
    QVERIFY2(question.explanation.contains(u'5'), qPrintable(question.explanation));
    QCOMPARE(readFile(logPath()), cleared ? QByteArray() : before);
    QCOMPARE(w->table()->model()->rowCount(), cleared ? 0 : 5);
    QCOMPARE(w->allTime().words->text(), cleared ? QStringLiteral("0") : QStringLiteral("12,500"));
    // Five's stretches fall on four days: June 10, 9 and 8, and May 1.
    QCOMPARE(w->paceSeries()->count(), cleared ? 0 : 4); // a point for each day read
    // Once the log is cleared there is nothing to clear or export, so both buttons are disabled.
    QCOMPARE(w->clearButton()->isEnabled(), !cleared);
    QCOMPARE(w->exportButton()->isEnabled(), !cleared);

    // What is recorded next is all there is.
    QVERIFY(storage::appendStretch(logPath(), Five.first()));
    w->reload();
    QCOMPARE(w->table()->model()->rowCount(), cleared ? 1 : 6);
    QVERIFY(script::messages().isEmpty());
}

void TestReadingLogWindow::clearNothingReadable()
{
    // What a crash or an editor may leave: no line can be read, and the log can be cleared.
    f.home->write(QStringLiteral(".config/quickleaf/readinglog.jsonl"),
                  QByteArray("garbage\n{\"v\":1}\n") + QByteArray(3, '\0'));
    ReadingLogWindow *w = open(logPath());
    QCOMPARE(w->table()->model()->rowCount(), 0);
    // There is nothing to export, but the file holds bytes, so clearing stays possible.
    QVERIFY(!w->exportButton()->isEnabled());
    QVERIFY(w->clearButton()->isEnabled());

    script::queueAnswer(0);
    w->clearButton()->press();
    QCOMPARE(script::alerts().size(), 1);
    // With no readable stretch the question gives no count and says the contents are deleted.
    QCOMPARE(
        script::alerts().first().explanation,
        QStringLiteral("It holds no stretch of reading that can be read; what it holds is deleted "
                       "for good."));
    QCOMPARE(readFile(logPath()), QByteArray());
    QVERIFY(!w->clearButton()->isEnabled());
    w->reload(); // an empty file holds nothing to clear
    QVERIFY(!w->clearButton()->isEnabled());
    QVERIFY(storage::appendStretch(logPath(), Five.first()));
    w->reload();
    QVERIFY(w->clearButton()->isEnabled());
    QVERIFY(script::messages().isEmpty());
}

void TestReadingLogWindow::missingLog()
{
    // Nothing recorded yet, in the log the program keeps.
    ReadingLogWindow *w = ReadingLogWindow::showLog();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->logPath(), logPath());
    // Opening a missing log does not create the file.
    QVERIFY(!QFile::exists(logPath()));
    QCOMPARE(w->table()->model()->rowCount(), 0);
    QCOMPARE(w->allTime().time->text(), QStringLiteral("0 min"));
    QCOMPARE(w->paceSeries()->count(), 0);
    QCOMPARE(w->chartView()->chart()->title(), QStringLiteral("No reading recorded yet"));
    QVERIFY(!w->exportButton()->isEnabled());
    QVERIFY(!w->clearButton()->isEnabled());
    QVERIFY(script::messages().isEmpty());

    // Shown again once something was recorded: the same window, read again.
    QVERIFY(storage::appendStretch(logPath(), Five.first()));
    // showLog returns the open window rather than a second one, and reads the log again, so the
    // appended stretch appears.
    QCOMPARE(ReadingLogWindow::showLog(), w);
    QCOMPARE(w->table()->model()->rowCount(), 1);
}

void TestReadingLogWindow::unreadableLog()
{
    // A folder in the log's place makes reading fail in a way the window can name.
    QVERIFY(QDir().mkpath(logPath()));
    ReadingLogWindow *w = open(logPath());
    // The failure is reported once, with the path and the reason on a second line, and the window
    // opens empty.
    QCOMPARE(script::messages(),
             QStringList{QStringLiteral("Cannot read file %1:\nit is a folder.").arg(logPath())});
    QCOMPARE(w->table()->model()->rowCount(), 0);
}

void TestReadingLogWindow::stretchAdded()
{
    ReadingLogWindow *w = open(writeLog(Five));
    Stretch latest = stretch("2024-06-10T11:50:00Z", 8, "Dubliners", 800, 350);
    // The stretch goes into the file first and is then handed to the open window, as a new reading
    // would be, without a reload.
    QVERIFY(storage::appendStretch(logPath(), latest));
    w->addStretch(latest);
    QCOMPARE(column(w->table(), Book).first(), QStringLiteral("Dubliners"));
    // Today's 1500 words plus Dubliners' 800.
    QCOMPARE(w->today().words->text(), QStringLiteral("2,300"));
    QCOMPARE(w->stretches().size(), 6);
}

void TestReadingLogWindow::hostileFigures()
{
    // Lines of figures no stretch has, which once showed as -9,223,372,036,854,775,808 words
    // and added up past what the totals hold, between two sound ones: only those count.
    QByteArray lines = storage::stretchLine(Five[0]);
    const QByteArray sound = storage::stretchLine(Five[2]);
    // Copies Emma's line with one field's text replaced. qFatal stops the test if the text is not
    // there, so a change in stretchLine's output cannot quietly leave the line sound.
    const auto with = [&](const char *from, const char *to) {
        QByteArray line = sound;
        if (!line.contains(from))
            qFatal("the line has no %s", from);
        return line.replace(from, to);
    };
    // A word count of 1e308 is a number JSON allows but no stretch has; this line must be dropped.
    lines += with("\"words\":500", "\"words\":1e308");
    // Adding 1100 of these durations would pass qint64's maximum of about 9.22e18 milliseconds.
    // Each line has to be turned away on its own, not summed.
    for (int i = 0; i < 1100; ++i)
        lines += with("\"durationMs\":300000", "\"durationMs\":9007199254740992");
    lines += sound;
    f.home->write(QStringLiteral(".config/quickleaf/readinglog.jsonl"), lines);
    ReadingLogWindow *w = open(logPath());
    // Only Walden and the final sound Emma line remain: 15 minutes and 1500 words.
    QCOMPARE(w->table()->model()->rowCount(), 2);
    QCOMPARE(w->allTime().time->text(), QStringLiteral("15 min"));
    QCOMPARE(w->allTime().words->text(), QStringLiteral("1,500"));

    // Totals held at the most they can hold show as that, not as less.
    Stretch endless = Five[0];
    // Added twice, this duration would wrap around a qint64; the total time must stop at the
    // maximum instead.
    endless.durationMs = std::numeric_limits<qint64>::max();
    endless.words = 1e300;
    w->addStretch(endless);
    w->addStretch(endless);
    // qint64's maximum in milliseconds is 2562047788015 hours plus 775807 ms, about 12.9 minutes,
    // shown rounded to 13.
    QCOMPARE(w->allTime().time->text(), QStringLiteral("2562047788015 h 13 min"));
    QVERIFY2(w->allTime().words->text().startsWith(QStringLiteral("2,000,000,000")),
             qPrintable(w->allTime().words->text()));
    // 2e300 words is shown as a large positive figure, never wrapped to a negative one.
    QVERIFY(!w->allTime().words->text().contains(u'-'));
    QVERIFY(script::messages().isEmpty());
}

void TestReadingLogWindow::chartModule()
{
    QWidget parent;
    // Six texts for the chart: the pace series takes the second and the goal series the third, as
    // checked below.
    const ReadingChart::Texts texts{QStringLiteral("m"),  QStringLiteral("p"),
                                    QStringLiteral("g"),  QStringLiteral("pa"),
                                    QStringLiteral("ma"), QStringLiteral("name")};
    QString error;
    const std::unique_ptr<ReadingChart> chart = loadReadingChart(&parent, texts, &error);
    QVERIFY2(chart, qPrintable(error));
    // The chart's widget is owned by the given parent.
    QCOMPARE(chart->widget()->parent(), &parent);
    QCOMPARE(chart->paceSeries()->name(), QStringLiteral("p"));
    QCOMPARE(chart->goalSeries()->name(), QStringLiteral("g"));

    // Without its module the log goes on without a chart; the reason is told.
    QTemporaryDir empty;
    // Loading from an empty folder fails and returns no chart. The error names the module it
    // looked for.
    QVERIFY(!loadReadingChart(&parent, texts, &error, empty.path()));
    QVERIFY2(error.contains(QStringLiteral("quickleaf-chart")), qPrintable(error));
}

QTEST_MAIN(TestReadingLogWindow)
#include "tst_readinglogwindow.moc"

void TestReadingLogWindow::dailyGoal()
{
    // Off by default: no line on the chart, nothing told.
    ReadingLogWindow *w = open(writeLog(Five));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // A goal of 0 is shown as "Off" and draws no line.
    QCOMPARE(w->goalBox()->value(), 0);
    QCOMPARE(w->goalBox()->text(), QStringLiteral("Off"));
    QVERIFY(w->goalRunLabel()->text().isEmpty());
    QCOMPARE(w->goalSeries()->count(), 0);
    QVERIFY(!goalInLegend(w));

    // Typed in: 15 minutes today, 45 the day before, 30 the day before that, none before.
    const auto setGoal = [w](const QString &minutes) {
        w->goalBox()->setFocus();
        w->goalBox()->selectAll();
        QTest::keyClicks(w->goalBox(), minutes);
        QTest::keyClick(w->goalBox(), Qt::Key_Return);
    };
    setGoal(QStringLiteral("10"));
    // Today has 15 minutes, the day before 45 and the day before that 30, and nothing the day
    // before. A goal of 10 is met on three days in a row.
    QCOMPARE(w->goalRunLabel()->text(), QStringLiteral("Goal met 3 days in a row"));
    QVERIFY(goalInLegend(w));
    const QList<QPointF> line = w->goalSeries()->points();
    // The goal is a flat line with two points, from the day axis's minimum to its maximum, at the
    // goal's height.
    QCOMPARE(line.size(), 2);
    QCOMPARE(line[0].y(), 10.0);
    QCOMPARE(line[1].y(), 10.0);
    QDateTimeAxis *days = daysAxis(w->paceSeries());
    QCOMPARE(line[0].x(), double(days->min().toMSecsSinceEpoch()));
    QCOMPARE(line[1].x(), double(days->max().toMSecsSinceEpoch()));
    // The goal is kept in the practice settings file under readingLog/dailyGoalMinutes.
    QCOMPARE(QSettings(f.home->preferences(QStringLiteral("practice.ini")), QSettings::IniFormat)
                 .value(QStringLiteral("readingLog/dailyGoalMinutes"))
                 .toInt(),
             10);

    // Today, still under way, breaks no run; a goal above every day's reading is in view.
    setGoal(QStringLiteral("20"));
    // Today's 15 minutes fall short of 20, but today still counts as under way. The run counts the
    // 45 and 30 before it.
    QCOMPARE(w->goalRunLabel()->text(), QStringLiteral("Goal met 2 days in a row"));
    setGoal(QStringLiteral("40"));
    // Only the 45 minutes meet 40; the 30 the day before ends the run.
    QCOMPARE(w->goalRunLabel()->text(), QStringLiteral("Goal met 1 day in a row"));
    setGoal(QStringLiteral("120"));
    QCOMPARE(w->goalRunLabel()->text(), QStringLiteral("Goal met 0 days in a row"));
    // The axis the goal line is drawn against is stretched above 120, so the line stays in view
    // even though no day reaches it.
    QVERIFY(qobject_cast<QValueAxis *>(w->goalSeries()->attachedAxes().value(1))->max() > 120);

    // Kept for the next window; stepped down to "Off", it is gone again.
    {
        // A second window reads the kept goal from the settings when it is made.
        const ReadingLogWindow next;
        QCOMPARE(next.goalBox()->value(), 120);
    }
    // Setting the value in code takes effect without Return and also saves the 0.
    w->goalBox()->setValue(0);
    QVERIFY(w->goalRunLabel()->text().isEmpty());
    QCOMPARE(w->goalSeries()->count(), 0);
    QVERIFY(!goalInLegend(w));
    QCOMPARE(storage::PracticeSettings(storage::practiceSettingsPath()).dailyGoalMinutes, 0);
    QVERIFY(script::messages().isEmpty());
}
