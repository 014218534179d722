#pragma once

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>

#include <memory>

class QAreaSeries;
class QChartView;
class QLineSeries;
class QWidget;

// The reading log's chart: minutes read as bars behind the pace achieved as a line, and the
// daily goal across them. Drawn with Qt Charts in a module of its own, loaded the first time
// the log is shown, so that no start of the program loads Qt Charts and its OpenGL libraries.
class ReadingChart
{
public:
    // The window's own words for the chart's parts.
    struct Texts
    {
        QString minutes;
        QString pace;
        QString goal;
        QString paceAxis;
        QString minutesAxis;
        QString accessibleName;
    };
    // What it shows; points are at milliseconds since the epoch.
    struct Days
    {
        QList<QPointF> pace;
        QList<QPointF> bars; // the outline of the bars, four points a day
        QList<QPointF> goal; // none without a goal
        QDateTime from;
        QDateTime to;
        int tickCount = 2;
        QString dateFormat;
        double mostPace = 0;
        double mostMinutes = 0;
        QString title;
    };

    virtual ~ReadingChart() = default;
    // The chart's view as the window places it, and as what it is.
    virtual QWidget *widget() const = 0;
    virtual QChartView *view() const = 0;
    virtual QLineSeries *paceSeries() const = 0;
    virtual QAreaSeries *minutesSeries() const = 0;
    virtual QLineSeries *goalSeries() const = 0;
    virtual void show(const Days &days) = 0;
};

// The module's one entry point, by this name: a chart with its view a child of `parent`.
using MakeReadingChart = ReadingChart *(QWidget *parent, const ReadingChart::Texts &texts);
inline constexpr char MakeReadingChartName[] = "quickleafMakeReadingChart";

// Loads the module from `folder`, beside the program unless told, and makes a chart; nothing,
// with `error` set to the reason, when it cannot.
std::unique_ptr<ReadingChart> loadReadingChart(QWidget *parent, const ReadingChart::Texts &texts,
                                               QString *error, const QString &folder = {});
