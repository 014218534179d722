// The reading log's chart with Qt Charts: built on its own into the module the log loads.
#include "windows/readingchart.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>

#include <cmath>

namespace {

class QtReadingChart : public ReadingChart
{
public:
    QtReadingChart(QWidget *parent, const Texts &texts) : m_chart(new QChart)
    {
        m_chart->setAnimationOptions(QChart::NoAnimation);
        m_chart->setMargins(QMargins(4, 4, 4, 4));
        m_chart->legend()->setAlignment(Qt::AlignBottom);
        auto *barTops = new QLineSeries;
        m_minutesSeries = new QAreaSeries(barTops);
        barTops->setParent(m_minutesSeries);
        m_minutesSeries->setName(texts.minutes);
        QColor barColor = QColor(0x4f, 0x86, 0xc6);
        m_minutesSeries->setPen(QPen(barColor.darker(120), 1));
        barColor.setAlpha(110);
        m_minutesSeries->setBrush(barColor);
        m_paceSeries = new QLineSeries;
        m_paceSeries->setName(texts.pace);
        m_paceSeries->setPen(QPen(QColor(0xd0, 0x5a, 0x1c), 2));
        m_goalSeries = new QLineSeries;
        m_goalSeries->setName(texts.goal);
        m_goalSeries->setPen(QPen(QColor(0x2e, 0x8b, 0x3e), 2, Qt::DashLine));
        m_chart->addSeries(m_minutesSeries);
        m_chart->addSeries(m_goalSeries);
        m_chart->addSeries(m_paceSeries);
        m_days = new QDateTimeAxis;
        m_paceAxis = new QValueAxis;
        m_paceAxis->setTitleText(texts.paceAxis);
        m_minutesAxis = new QValueAxis;
        m_minutesAxis->setTitleText(texts.minutesAxis);
        // The axes' titles in the labels' size: in Qt's larger default "Words per minute" is
        // cut off beside a plot this high.
        for (QValueAxis *axis : {m_paceAxis, m_minutesAxis})
            axis->setTitleFont(axis->labelsFont());
        m_chart->addAxis(m_days, Qt::AlignBottom);
        m_chart->addAxis(m_paceAxis, Qt::AlignLeft);
        m_chart->addAxis(m_minutesAxis, Qt::AlignRight);
        m_minutesSeries->attachAxis(m_days);
        m_minutesSeries->attachAxis(m_minutesAxis);
        m_goalSeries->attachAxis(m_days);
        m_goalSeries->attachAxis(m_minutesAxis);
        m_paceSeries->attachAxis(m_days);
        m_paceSeries->attachAxis(m_paceAxis);
        m_view = new QChartView(m_chart, parent);
        m_view->setRenderHint(QPainter::Antialiasing);
        m_view->setAccessibleName(texts.accessibleName);
    }

    QWidget *widget() const override { return m_view; }
    QChartView *view() const override { return m_view; }
    QLineSeries *paceSeries() const override { return m_paceSeries; }
    QAreaSeries *minutesSeries() const override { return m_minutesSeries; }
    QLineSeries *goalSeries() const override { return m_goalSeries; }

    void show(const Days &days) override
    {
        m_paceSeries->replace(days.pace);
        m_minutesSeries->upperSeries()->replace(days.bars);
        // Markers help a few scattered days; a year of them would hide the line.
        m_paceSeries->setPointsVisible(days.pace.size() <= 60);
        m_days->setRange(days.from, days.to);
        m_days->setTickCount(days.tickCount);
        m_days->setFormat(days.dateFormat);
        m_paceAxis->setRange(0, days.mostPace > 0 ? days.mostPace * 1.1 : 100);
        m_goalSeries->replace(days.goal);
        // The series stays, empty without a goal: one hidden and shown again loses its
        // legend's label. Its entry in the legend goes instead.
        const bool goal = !days.goal.isEmpty();
        bool shownAgain = false;
        for (QLegendMarker *marker : m_chart->legend()->markers(m_goalSeries)) {
            shownAgain = shownAgain || (goal && !marker->isVisible());
            marker->setVisible(goal);
            // An entry shown again comes back without its label and over its neighbour until
            // the legend is laid out anew.
            marker->setLabel(m_goalSeries->name());
        }
        if (shownAgain) {
            m_chart->legend()->hide();
            m_chart->legend()->show();
        }
        m_minutesAxis->setRange(0, days.mostMinutes > 0 ? days.mostMinutes * 1.1 : 10);
        for (QValueAxis *axis : {m_paceAxis, m_minutesAxis}) {
            axis->applyNiceNumbers();
            // As many decimals as the ticks' step has: a few seconds read make steps of 0.05
            // minutes, which whole numbers would label "0", "0", "0", "0".
            const double step = (axis->max() - axis->min()) / std::max(1, axis->tickCount() - 1);
            int decimals = 0;
            for (double scaled = step; decimals < 3 && std::abs(scaled - std::round(scaled)) > 1e-6;
                 scaled *= 10)
                ++decimals;
            axis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
        }
        m_chart->setTitle(days.title);
    }

private:
    QChart *m_chart;
    QChartView *m_view;
    QLineSeries *m_paceSeries;
    QAreaSeries *m_minutesSeries;
    QLineSeries *m_goalSeries;
    QDateTimeAxis *m_days;
    QValueAxis *m_paceAxis;
    QValueAxis *m_minutesAxis;
};

} // namespace

extern "C" Q_DECL_EXPORT ReadingChart *quickleafMakeReadingChart(QWidget *parent,
                                                                 const ReadingChart::Texts &texts)
{
    return new QtReadingChart(parent, texts);
}
