/*
 * Shows the reading log: three lines of totals, a chart loaded from a module when it can be, a
 * sortable table of stretches, and buttons to export and clear with a daily goal box. The window
 * owns the list in m_stretches; StretchModel only points at it and keeps a row-to-index order, so
 * every change to the list goes through showStretches, which resets the model and redraws totals,
 * chart and buttons. Stretches come from reload (the file at m_path), addStretch and clearLog, and
 * m_now and m_zone, replaceable through setClock, decide what today is and where days split. The
 * daily goal is read from the practice settings once and written back alone when changed.
 */
#include "windows/readinglogwindow.h"

#include "platform/folders.h"
#include "reading/practice.h"
#include "storage/practicesettings.h"
#include "widgets/dialogs.h"
#include "windowlogic/readinglogtotals.h"
#include "windows/readingchart.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QDir>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

using namespace platform;
using storage::Stretch;

namespace {

// Whole units of `unit` ms, rounded half up, for any time at all: adding half a unit first
// could overflow.
qint64 rounded(qint64 ms, qint64 unit)
{
    // For example 1500 ms in units of 1000 gives 1 + 1 = 2, and 1499 gives 1. A negative ms has a
    // negative remainder in C++, so it rounds toward zero.
    return ms / unit + (ms % unit >= unit / 2 ? 1 : 0);
}

// "1:02:05" for an hour and more, "2:05" below.
QString clockText(qint64 ms)
{
    // 3,725,400 ms rounds to 3725 s and gives "1:02:05"; 125,000 ms gives "2:05", with unpadded
    // minutes below an hour.
    const qint64 seconds = rounded(ms, 1000);
    const QChar zero(u'0');
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600)
            .arg(seconds / 60 % 60, 2, 10, zero)
            .arg(seconds % 60, 2, 10, zero);
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, zero);
}

QString totalTimeText(qint64 ms)
{
    const qint64 minutes = rounded(ms, 60000);
    // Under a minute but above zero, the time shows in seconds so that 20 s does not read "0 min";
    // zero itself still reads "0 min". 5,430,000 ms rounds to 91 min and reads "1 h 31 min".
    if (ms > 0 && ms < 60000)
        return ReadingLogWindow::tr("%1 s").arg(rounded(ms, 1000));
    if (minutes >= 60)
        return ReadingLogWindow::tr("%1 h %2 min")
            .arg(minutes / 60)
            .arg(minutes % 60, 2, 10, QChar(u'0'));
    return ReadingLogWindow::tr("%1 min").arg(minutes);
}

// As a double: a sum of words may be past what a qint64 holds.
QString wordsText(double words)
{
    // Rounded to whole words, with the locale's digit grouping.
    return QLocale().toString(std::round(words), 'f', 0);
}

// A pace of 0 is one that was not known.
QString paceFigure(double pace)
{
    // Unknown paces show as an en dash instead of "0.0".
    return pace > 0 ? QLocale().toString(pace, 'f', 1) : QStringLiteral("\u2013");
}

} // namespace

// The stretches as rows, in the order the table is sorted by; the window keeps the list.
class StretchModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The enum's order is the columns' order in the view; ColumnCount ends it and counts them.
    enum Column { Started, Duration, Book, Lines, Words, PaceSet, PaceAchieved, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // Keeps a pointer, not a copy: the list must outlive the model, and after any change to it
    // this must be called again, since m_order holds indexes into it. The order is rebuilt with
    // the sort column and direction last chosen.
    void setStretches(const QList<Stretch> *stretches, const QTimeZone &zone)
    {
        beginResetModel();
        m_stretches = stretches;
        m_zone = zone;
        m_order = order(m_sortColumn, m_sortOrder);
        endResetModel();
    }

    // Maps a view row through m_order to the stretch it shows.
    const Stretch &stretchAt(int row) const { return (*m_stretches)[m_order[size_t(row)]]; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_order.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Rows past the current order return nothing rather than index outside m_order.
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const Stretch &stretch = stretchAt(index.row());
        const QLocale locale;
        switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
            case Started:
                // In the reader's locale; the plain C locale has no way of its own.
                if (locale.language() != QLocale::C)
                    return locale.toString(stretch.start.toTimeZone(m_zone), QLocale::ShortFormat);
                return stretch.start.toTimeZone(m_zone).toString(
                    QStringLiteral("yyyy-MM-dd  HH:mm"));
            case Duration:
                return clockText(stretch.durationMs);
            case Book:
                // Line breaks in a title become spaces so each row stays one line; the tooltip
                // keeps the title as stored.
                return QString(stretch.book).replace(u'\n', u' ').replace(u'\r', u' ');
            case Lines:
                return QStringLiteral("%1\u2013%2")
                    .arg(locale.toString(stretch.lineStart), locale.toString(stretch.lineEnd));
            case Words:
                return wordsText(stretch.words);
            case PaceSet:
                return paceFigure(stretch.paceSet);
            case PaceAchieved:
                // Worked out from the stretch on each call rather than stored, so the column and
                // its sort key always agree.
                return paceFigure(logtotals::wordsPerMinuteRead(stretch));
            }
            break;
        case Qt::TextAlignmentRole:
            // Text columns align left, figures right so their digits line up.
            return QVariant::fromValue((index.column() == Book || index.column() == Started
                                            ? Qt::AlignLeft
                                            : Qt::AlignRight) |
                                       Qt::AlignVCenter);
        case Qt::ToolTipRole:
            if (index.column() == Book)
                return stretch.book;
            break;
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return {};
        if (role == Qt::DisplayRole) {
            switch (section) {
            case Started:
                return tr("Started");
            case Duration:
                return tr("Duration");
            case Book:
                return tr("Book");
            case Lines:
                return tr("Lines");
            case Words:
                return tr("Words");
            case PaceSet:
                return tr("Pace set (slider)");
            case PaceAchieved:
                return tr("Pace achieved (words read)");
            }
        }
        // The two paces count words differently: the slider 4.17 words to a cell whatever
        // the cells hold, the stretch the words it showed, as the totals do.
        if (role == Qt::ToolTipRole && section == PaceSet)
            return tr("Words per minute as the speed slider counts them: 4.17 words a cell");
        if (role == Qt::ToolTipRole && section == PaceAchieved)
            return tr("Words per minute read: the words shown over the stretch's time");
        // Titles from A, figures and dates from the largest and latest.
        if (role == Qt::InitialSortOrderRole)
            return section == Book ? Qt::AscendingOrder : Qt::DescendingOrder;
        return {};
    }

    // The column and direction are kept even with no list yet, so the next setStretches sorts by
    // them.
    void sort(int column, Qt::SortOrder order) override
    {
        if (column < 0 || column >= ColumnCount)
            return;
        m_sortColumn = Column(column);
        m_sortOrder = order;
        if (!m_stretches)
            return;
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // Persistent indexes, such as the selection and current cell, follow their stretch: each
        // one's stretch index is noted, the order rebuilt, and its new row found through rowOf,
        // the order inverted. With an order of 2, 0, 1 and row 0 selected, stretch 2 is noted;
        // under a new order 0, 1, 2, rowOf[2] is 2, so the selection moves to row 2.
        const QModelIndexList before = persistentIndexList();
        std::vector<qsizetype> stretchOf;
        for (const QModelIndex &index : before)
            stretchOf.push_back(m_order[size_t(index.row())]);
        m_order = this->order(m_sortColumn, m_sortOrder);
        std::vector<int> rowOf(m_order.size());
        for (size_t row = 0; row < m_order.size(); ++row)
            rowOf[size_t(m_order[row])] = int(row);
        QModelIndexList after;
        for (qsizetype i = 0; i < before.size(); ++i)
            after << index(rowOf[size_t(stretchOf[size_t(i)])], before[i].column());
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

private:
    // The stretches' indexes sorted by the column, then by start; descending is ascending
    // turned round, so rows equal in the column come newest first.
    std::vector<qsizetype> order(Column column, Qt::SortOrder direction) const
    {
        // Key compares value, then start, then index; the index makes every key distinct, so
        // reversing the ascending order gives a strict descending one.
        const QList<Stretch> &stretches = *m_stretches;
        struct Key
        {
            double value;
            qint64 start;
            qsizetype index;
            bool operator<(const Key &other) const
            {
                return std::tie(value, start, index) <
                       std::tie(other.value, other.start, other.index);
            }
        };
        // Titles are few and repeat: each is compared by the rules of the reader's language
        // once, and the rows by the rank that gives.
        QHash<QString, int> titleRank;
        // With numeric mode the collator puts "Book 2" before "Book 10", and case is ignored.
        if (column == Book) {
            for (const Stretch &stretch : stretches)
                titleRank.insert(stretch.book, 0);
            QStringList titles = titleRank.keys();
            QCollator collator;
            collator.setNumericMode(true);
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            std::sort(titles.begin(), titles.end(), collator);
            for (int rank = 0; rank < titles.size(); ++rank)
                titleRank[titles[rank]] = rank;
        }
        std::vector<Key> keys;
        keys.reserve(size_t(stretches.size()));
        for (qsizetype i = 0; i < stretches.size(); ++i) {
            const Stretch &stretch = stretches[i];
            double value = 0;
            switch (column) {
            // For Started the value stays 0 for every stretch, so the start alone decides.
            case Started:
            case ColumnCount:
                break;
            case Duration:
                value = double(stretch.durationMs);
                break;
            case Book:
                value = titleRank.value(stretch.book);
                break;
            case Lines:
                // The Lines column sorts by its first line only.
                value = double(stretch.lineStart);
                break;
            case Words:
                value = stretch.words;
                break;
            case PaceSet:
                value = stretch.paceSet;
                break;
            case PaceAchieved:
                value = logtotals::wordsPerMinuteRead(stretch);
                break;
            }
            keys.push_back({value, stretch.start.toMSecsSinceEpoch(), i});
        }
        std::sort(keys.begin(), keys.end());
        if (direction == Qt::DescendingOrder)
            std::reverse(keys.begin(), keys.end());
        std::vector<qsizetype> order;
        order.reserve(keys.size());
        for (const Key &key : keys)
            order.push_back(key.index);
        return order;
    }

    const QList<Stretch> *m_stretches = nullptr;
    QTimeZone m_zone;
    std::vector<qsizetype> m_order; // row → index in the list
    Column m_sortColumn = Started;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
};

// By default the clock is the real current UTC time and the zone the system's; setClock can
// replace both.
ReadingLogWindow::ReadingLogWindow()
    : m_path(storage::readingLogPath()), m_now(&QDateTime::currentDateTimeUtc),
      m_zone(QTimeZone::systemTimeZone())
{
    setWindowTitle(tr("Reading Log"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setContentSize(780, 600);
    QWidget *area = content();
    const int fixed = LockLeft | LockTop;

    // The totals: a line each for today, the last seven days and all time.
    const int columns[] = {16, 136, 256, 376};
    const int widths[] = {116, 116, 116, 388};
    const QString headings[] = {QString(), tr("Time read"), tr("Words"), tr("Average pace")};
    // The first column has no heading, so the loop starts at 1.
    for (int c = 1; c < 4; ++c)
        place(makeLabel(area, headings[c], Qt::AlignLeft, Face::SystemBold), columns[c], 10,
              widths[c], 20, fixed);
    const auto line = [&](TotalsLine &totals, const QString &caption, int top) {
        totals.caption = makeLabel(area, caption, Qt::AlignLeft, Face::SystemBold);
        totals.time = makeLabel(area, QString(), Qt::AlignLeft);
        totals.words = makeLabel(area, QString(), Qt::AlignLeft);
        totals.pace = makeLabel(area, QString(), Qt::AlignLeft);
        QLabel *labels[] = {totals.caption, totals.time, totals.words, totals.pace};
        for (int c = 0; c < 4; ++c)
            place(labels[c], columns[c], top, widths[c], 20, fixed);
        // Each figure's accessible name joins its row and column captions, such as "Today Time
        // read".
        totals.time->setAccessibleName(caption + u' ' + headings[1]);
        totals.words->setAccessibleName(caption + u' ' + headings[2]);
        totals.pace->setAccessibleName(caption + u' ' + headings[3]);
    };
    line(m_today, tr("Today"), 32);
    line(m_lastSevenDays, tr("Last 7 days"), 52);
    line(m_allTime, tr("All time"), 72);

    // The chart: minutes read as bars behind the pace achieved as a line.
    QString chartError;
    // On failure this returns nothing and sets chartError, whose text is then shown in the chart's
    // place.
    m_chart = loadReadingChart(area,
                               {tr("Minutes read"), tr("Pace achieved (words per minute)"),
                                tr("Daily goal (minutes)"), tr("Words per minute"), tr("Minutes"),
                                tr("Pace achieved and minutes read by day")},
                               &chartError);
    if (m_chart) {
        place(m_chart->widget(), 10, 96, 760, 230, LockLeft | LockTop | LockRight);
    } else {
        // The log is whole without its chart.
        QLabel *missing =
            makeLabel(area, tr("The chart cannot be shown: %1").arg(chartError), Qt::AlignCenter);
        missing->setWordWrap(true);
        place(missing, 10, 96, 760, 230, LockLeft | LockTop | LockRight);
    }

    // The stretches, drawn from the model with fixed row heights, so a log of years opens
    // and scrolls like a short one.
    m_model = new StretchModel(this);
    m_table = makeRowTable(area, m_model, tr("Stretches of reading"));
    m_table->setAlternatingRowColors(true);
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Widths from the longest texts the columns usually hold, not from 100,000 rows.
    const QFontMetrics metrics = m_table->fontMetrics();
    // Each column takes the wider of its sample text and its heading, plus 24 pixels of margin.
    const auto fit = [&](int column, const QString &sample) {
        const int heading = header->fontMetrics().horizontalAdvance(
            m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        m_table->setColumnWidth(column, std::max(metrics.horizontalAdvance(sample), heading) + 24);
    };
    fit(StretchModel::Started, QStringLiteral("0000-00-00  00:00"));
    fit(StretchModel::Duration, QStringLiteral("0:00:00"));
    fit(StretchModel::Lines, QStringLiteral("000,000\u2013000,000"));
    fit(StretchModel::Words, QStringLiteral("000,000"));
    fit(StretchModel::PaceSet, QStringLiteral("0,000.0"));
    fit(StretchModel::PaceAchieved, QStringLiteral("0,000.0"));
    header->setSectionResizeMode(StretchModel::Book, QHeaderView::Stretch);
    // The indicator comes first: enabling sorting sorts at once by the indicator's column and
    // order, here Started, newest first, as the model starts.
    header->setSortIndicator(StretchModel::Started, Qt::DescendingOrder);
    m_table->setSortingEnabled(true);
    place(m_table, 16, 334, 748, 218, LockLeft | LockTop | LockRight | LockBottom);

    m_exportButton = new PushButton(tr("Export CSV..."), area);
    place(m_exportButton, 16, 564, 130, 24, LockLeft | LockBottom);
    m_clearButton = new PushButton(tr("Clear Log..."), area);
    place(m_clearButton, 156, 564, 130, 24, LockLeft | LockBottom);
    m_exportButton->Action = [this] { exportLog(); };
    m_clearButton->Action = [this] { clearLog(); };

    QLabel *goalCaption = makeLabel(area, tr("Daily goal:"), Qt::AlignRight | Qt::AlignVCenter);
    place(goalCaption, 296, 564, 90, 24, LockLeft | LockBottom);
    m_goalBox = new QSpinBox(area);
    m_goalBox->setAccessibleName(tr("Daily goal in minutes"));
    m_goalBox->setRange(0, storage::LongestDailyGoal);
    m_goalBox->setSingleStep(5);
    // At the minimum, 0, the box reads "Off" instead of "0 min".
    m_goalBox->setSpecialValueText(tr("Off"));
    m_goalBox->setSuffix(tr(" min"));
    // Saved when the reader is done typing, not at every digit.
    m_goalBox->setKeyboardTracking(false);
    goalCaption->setBuddy(m_goalBox);
    place(m_goalBox, 392, 564, 96, 24, LockLeft | LockBottom);
    m_goalRun = makeLabel(area, QString(), Qt::AlignLeft | Qt::AlignVCenter);
    m_goalRun->setAccessibleName(tr("Days in a row at the goal"));
    place(m_goalRun, 498, 564, 266, 24, LockLeft | LockRight | LockBottom);
    m_goalMinutes = storage::PracticeSettings(storage::practiceSettingsPath()).dailyGoalMinutes;
    // The value is set before the signal is connected, so opening the window does not write the
    // settings.
    m_goalBox->setValue(m_goalMinutes);
    connect(m_goalBox, &QSpinBox::valueChanged, this, &ReadingLogWindow::setDailyGoal);

    setContentMinimumSize(680, 480);
    // Draws the empty state at once: totals of nothing, the chart's "no reading" title and
    // disabled buttons.
    showStretches();
}

ReadingLogWindow::~ReadingLogWindow() = default;

QChartView *ReadingLogWindow::chartView() const
{
    return m_chart ? m_chart->view() : nullptr;
}

QLineSeries *ReadingLogWindow::paceSeries() const
{
    return m_chart ? m_chart->paceSeries() : nullptr;
}

QAreaSeries *ReadingLogWindow::minutesSeries() const
{
    return m_chart ? m_chart->minutesSeries() : nullptr;
}

QLineSeries *ReadingLogWindow::goalSeries() const
{
    return m_chart ? m_chart->goalSeries() : nullptr;
}

ReadingLogWindow *ReadingLogWindow::showLog(const QString &path)
{
    ReadingLogWindow *window = showShared<ReadingLogWindow>();
    // The path is set before reload, which reads the file at m_path.
    window->setLogPath(path);
    window->reload();
    return window;
}

void ReadingLogWindow::reload()
{
    storage::ReadingLog log = storage::readStretches(m_path);
    m_stretches = std::move(log.stretches);
    // A file with bytes but no readable stretch still counts, so Clear stays enabled and can empty
    // it.
    m_logHoldsAnything = log.bytes > 0;
    showStretches();
    // The view is updated with whatever could be read before the error is shown.
    if (!log.error.isEmpty())
        showMessage(this, log.error);
}

void ReadingLogWindow::addStretch(const Stretch &stretch)
{
    // Only the list in memory changes here; the file at m_path is not written.
    m_stretches.append(stretch);
    m_logHoldsAnything = true;
    showStretches();
}

void ReadingLogWindow::setClock(std::function<QDateTime()> now, const QTimeZone &zone)
{
    m_now = std::move(now);
    m_zone = zone;
    showStretches();
}

void ReadingLogWindow::showStretches()
{
    // Called after every change to m_stretches, because the model holds indexes into that list.
    m_model->setStretches(&m_stretches, m_zone);
    showTotals();
    showChart();
    m_exportButton->setEnabled(!m_stretches.isEmpty());
    // Also a log of lines that cannot be read: clearing is the way out of it.
    m_clearButton->setEnabled(!m_stretches.isEmpty() || m_logHoldsAnything);
}

void ReadingLogWindow::showTotals()
{
    const logtotals::LogTotals totals = logtotals::totalsOf(m_stretches, m_now(), m_zone);
    const auto show = [](const TotalsLine &line, const logtotals::Totals &sums) {
        line.time->setText(totalTimeText(sums.durationMs));
        line.words->setText(wordsText(sums.words));
        line.pace->setText(sums.averagePace() > 0 ? reading::paceText(sums.averagePace())
                                                  : QStringLiteral("\u2013"));
    };
    show(m_today, totals.today);
    show(m_lastSevenDays, totals.lastSevenDays);
    show(m_allTime, totals.allTime);

    // The run is counted up to today's date in m_zone; with the goal off the text is empty.
    const int run = logtotals::daysMeetingGoal(logtotals::daySeries(m_stretches, m_zone),
                                               m_goalMinutes, m_now().toTimeZone(m_zone).date());
    m_goalRun->setText(m_goalMinutes == 0 ? QString()
                       : run == 1         ? tr("Goal met 1 day in a row")
                                          : tr("Goal met %1 days in a row").arg(run));
}

void ReadingLogWindow::setDailyGoal(int minutes)
{
    // The same value again, as when the box re-emits it, neither redraws nor writes.
    if (minutes == m_goalMinutes)
        return;
    m_goalMinutes = minutes;
    showTotals();
    showChart();
    // Another window's copy of the settings keeps what it changed; only the goal is written.
    storage::PracticeSettings settings(storage::practiceSettingsPath());
    settings.dailyGoalMinutes = minutes;
    QString error;
    // When the settings file could not be read nothing is saved, and the read error is shown
    // instead.
    if (!settings.readError().isEmpty())
        showMessage(this, settings.readError());
    else if (!settings.save(&error))
        showMessage(this, error);
}

void ReadingLogWindow::showChart()
{
    if (!m_chart)
        return;
    const QList<logtotals::DayPoint> days = logtotals::daySeries(m_stretches, m_zone);
    constexpr qint64 DayMs = 24 * 3600 * 1000;
    // Points at noon, clear of the hour summer time skips or repeats.
    const auto noon = [&](QDate day) {
        return double(QDateTime(day, QTime(12, 0), m_zone).toMSecsSinceEpoch());
    };
    ReadingChart::Days shown;
    shown.pace.reserve(days.size());
    shown.bars.reserve(days.size() * 4);
    for (const logtotals::DayPoint &day : days) {
        // Each bar is four outline points, 0.35 of a day either side of noon, so bars are 0.7 days
        // wide with a gap between days. With 30 minutes: (x-0.35d, 0), (x-0.35d, 30), (x+0.35d,
        // 30), (x+0.35d, 0).
        const double x = noon(day.day);
        // Days with no known pace get no point, so the line joins the days either side.
        if (day.totals.averagePace() > 0)
            shown.pace << QPointF(x, day.totals.averagePace());
        const double halfBar = 0.35 * DayMs;
        shown.bars << QPointF(x - halfBar, 0) << QPointF(x - halfBar, day.minutes())
                   << QPointF(x + halfBar, day.minutes()) << QPointF(x + halfBar, 0);
        shown.mostPace = std::max(shown.mostPace, day.totals.averagePace());
        shown.mostMinutes = std::max(shown.mostMinutes, day.minutes());
    }

    // With an empty log the chart shows today alone.
    const QDate first = days.isEmpty() ? m_now().toTimeZone(m_zone).date() : days.first().day;
    const QDate last = days.isEmpty() ? first : days.last().day;
    // A day to spare on either side, so the first and last bars are whole.
    const qint64 span = first.daysTo(last) + 2;
    shown.from = QDateTime::fromMSecsSinceEpoch(qint64(noon(first)) - DayMs);
    shown.to = QDateTime::fromMSecsSinceEpoch(qint64(noon(last)) + DayMs);
    // A tick on every day while they fit, otherwise as many as the dates' labels allow.
    shown.tickCount = span <= 10 ? int(span) + 1 : 7;
    shown.dateFormat = span <= 120 ? QStringLiteral("d MMM") : QStringLiteral("MMM yyyy");
    // The goal across the whole chart, and within the minutes' axis.
    if (m_goalMinutes > 0) {
        shown.goal << QPointF(shown.from.toMSecsSinceEpoch(), m_goalMinutes)
                   << QPointF(shown.to.toMSecsSinceEpoch(), m_goalMinutes);
        // The axis is raised to the goal so its line stays on the chart; show then adds 10 percent
        // above.
        shown.mostMinutes = std::max(shown.mostMinutes, double(m_goalMinutes));
    }
    shown.title = days.isEmpty() ? tr("No reading recorded yet") : QString();
    m_chart->show(shown);
}

void ReadingLogWindow::exportLog()
{
    const QString path = chooseFileToSave(this, tr("Export CSV"),
                                          QDir(documentsFolder()).filePath(tr("reading log.csv")),
                                          FileType{tr("CSV file"), {QStringLiteral("csv")}});
    // An empty path means the reader cancelled.
    if (path.isEmpty())
        return;
    QString error;
    if (!storage::exportCsv(m_stretches, path, &error))
        showMessage(this, error);
}

void ReadingLogWindow::clearLog()
{
    // The values match the buttons' order: the first button, Clear Log, returns 0.
    enum { Clear, Cancel };
    const qsizetype count = m_stretches.size();
    // A count of 0 happens when the file holds only lines that cannot be read, since Clear is
    // enabled for those too.
    const QString what =
        count == 0   ? tr("It holds no stretch of reading that can be read; what it holds is "
                            "deleted for good.")
        : count == 1 ? tr("The one stretch of reading it holds is deleted for good.")
                     : tr("All %1 stretches of reading it holds are deleted for good.")
                           .arg(QLocale().toString(count));
    const int pressed = showAlert(this, {tr("Clear Log"),
                                         tr("Clear the reading log?"),
                                         what,
                                         AlertIcon::Caution,
                                         {tr("Clear Log"), tr("Cancel")}});
    if (pressed != Clear)
        return;
    QString error;
    // The list is emptied only after the file is, so a failure leaves the window as it was.
    if (!storage::clearLog(m_path, &error)) {
        showMessage(this, error);
        return;
    }
    m_stretches.clear();
    m_logHoldsAnything = false;
    showStretches();
}

#include "readinglogwindow.moc"
