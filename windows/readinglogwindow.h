#pragma once

#include "storage/readinglog.h"
#include "widgets/controls.h"
#include "widgets/window.h"

#include <QDateTime>
#include <QTimeZone>

#include <functional>
#include <memory>

class QAreaSeries;
class QChartView;
class QLabel;
class QLineSeries;
class QSpinBox;
class QTableView;
class ReadingChart;
class StretchModel;

// The reading log: every stretch of reading in a table, newest first; what the reader read
// today, in the last seven days and in all; and a chart of the pace achieved and the minutes
// read each day, with the daily goal when one is set. The log can be exported as CSV and
// cleared.
class ReadingLogWindow : public platform::Window
{
    Q_OBJECT
public:
    ReadingLogWindow();
    ~ReadingLogWindow() override;

    // Shows the shared window, made when there is none, with the log at `path` as it is now.
    static ReadingLogWindow *showLog(const QString &path = storage::readingLogPath());

    // One line of the totals: the time read, the words read and the average pace achieved.
    struct TotalsLine
    {
        QLabel *caption;
        QLabel *time;
        QLabel *words;
        QLabel *pace;
    };
    const TotalsLine &today() const { return m_today; }
    const TotalsLine &lastSevenDays() const { return m_lastSevenDays; }
    const TotalsLine &allTime() const { return m_allTime; }
    // The chart's parts; none when its module could not be loaded.
    QChartView *chartView() const;
    QTableView *table() const { return m_table; }
    platform::PushButton *exportButton() const { return m_exportButton; }
    platform::PushButton *clearButton() const { return m_clearButton; }

    // Days of the chart: the pace achieved, a point a day with reading, and the minutes
    // read, a bar a day.
    QLineSeries *paceSeries() const;
    QAreaSeries *minutesSeries() const;

    // The daily goal, in minutes, kept in the practice settings: set in the spin box ("Off",
    // the default, for none), drawn across the minutes of the chart, and the days in a row
    // that met it told beside it.
    QSpinBox *goalBox() const { return m_goalBox; }
    QLabel *goalRunLabel() const { return m_goalRun; }
    QLineSeries *goalSeries() const;

    QString logPath() const { return m_path; }
    void setLogPath(const QString &path) { m_path = path; }
    // Reads the log again and shows it. A log that cannot be read is told in a message and
    // shown empty; a missing log is an empty one. A log of lines that cannot be read is shown
    // empty and can be cleared.
    void reload();
    // A stretch just appended to the log, shown without reading the log again.
    void addStretch(const storage::Stretch &stretch);
    const QList<storage::Stretch> &stretches() const { return m_stretches; }

    // Where "today" comes from; the system's clock and time zone unless a test says.
    void setClock(std::function<QDateTime()> now, const QTimeZone &zone);

private:
    void exportLog();
    void clearLog();
    void showStretches();
    void showTotals();
    void showChart();
    void setDailyGoal(int minutes);

    TotalsLine m_today;
    TotalsLine m_lastSevenDays;
    TotalsLine m_allTime;
    QTableView *m_table;
    platform::PushButton *m_exportButton;
    platform::PushButton *m_clearButton;
    QSpinBox *m_goalBox;
    QLabel *m_goalRun;
    int m_goalMinutes = 0;
    QString m_path;
    QList<storage::Stretch> m_stretches; // as in the file, oldest first
    bool m_logHoldsAnything = false;     // lines that cannot be read count too
    StretchModel *m_model;
    std::unique_ptr<ReadingChart> m_chart;
    std::function<QDateTime()> m_now;
    QTimeZone m_zone;
};
