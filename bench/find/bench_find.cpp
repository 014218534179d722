// Find in a big book: bench_find BOOK.txt [RUNS]
// Lays the book out in rows as the window does, puts one made-up word 2,000 characters before
// its end, and times searchBook for it (the word near the end the target speaks of) and for
// a few other queries: a common word (the first thousand matches kept, the rest counted), a
// phrase across cells, accents, and a word that is not there. Prints the median, the fastest
// and the slowest of RUNS runs (9) of each.
#include "reading/booksearch.h"
#include "reading/rowbuilder.h"
#include "reading/rowstore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace reading;

namespace {

struct RowsSink : RowSink
{
    RowStore rows;
    void appendRow(QStringView column0) override { rows.appendRow(column0); }
    void setColumn1(qint32 row, QStringView column1) override { rows.setCell(row, 1, column1); }
};

const char16_t Marker[] = u"Quickleafmark";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: bench_find BOOK.txt [RUNS]\n");
        return 2;
    }
    const int runs = args.size() == 3 ? qMax(1, args[2].toInt()) : 9;
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(args[1]));
    QString text = QString::fromUtf8(file.readAll());
    const qsizetype bytes = file.size();
    text.insert(qMax<qsizetype>(0, text.size() - 2000),
                QLatin1Char(' ') + QString::fromUtf16(Marker) + QLatin1Char(' '));
    RowsSink sink;
    buildRows(text, sink);
    text.clear();
    const RowStore &rows = sink.rows;
    std::printf("%s: %.1f MB, %d rows\n", qPrintable(args[1]), bytes / 1e6, rows.rowCount());

    const QString queries[] = {QString::fromUtf16(Marker).toLower(), QStringLiteral("the"),
                               QStringLiteral("the lord god of israel"),
                               QStringLiteral("\u00C9TERNEL"), QStringLiteral("zzyzx")};
    for (const QString &query : queries) {
        std::vector<double> took;
        BookSearchResult result;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer clock;
            clock.start();
            result = searchBook(rows, query);
            took.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::sort(took.begin(), took.end());
        const QString first =
            result.matches.isEmpty() ? QStringLiteral("-")
                                     : QString::number(result.matches.front().row() + 1);
        const QString last = result.matches.isEmpty()
                                 ? QStringLiteral("-")
                                 : QString::number(result.matches.back().row() + 1);
        std::printf("%-24s %8lld matches (%lld kept, lines %s to %s): %6.1f ms median, %.1f to "
                    "%.1f ms\n",
                    qPrintable(u'"' + query + u'"'), qint64(result.total),
                    qint64(result.matches.size()), qPrintable(first), qPrintable(last),
                    took[took.size() / 2], took.front(), took.back());
    }
    return 0;
}
