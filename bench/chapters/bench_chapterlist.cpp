// The chapter list of a big book, by hand (never from ctest):
//   bench_chapterlist [CHAPTERS]   the time from choosing "Chapters..." to the window drawn
//                                  with CHAPTERS entries (1,189, the King James Bible's, by
//                                  default), the reader in the middle: the median of 11 runs.
// Run it on a display (Xvfb, QT_QPA_PLATFORM=xcb) or offscreen.
#include "windows/chapterswindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1189;
    QList<reading::Chapter> chapters;
    for (int i = 0; i < count; ++i)
        chapters.append({QStringLiteral("Chapter %1 of the book, with a name").arg(i + 1), 40 * i});
    const qint32 rows = 40 * count;

    std::vector<double> runs;
    for (int run = 0; run < 11; ++run) {
        QElapsedTimer clock;
        clock.start();
        auto *window = new ChaptersWindow;
        window->setBook(chapters, rows, rows / 2);
        window->show();
        // Drawn now, as it would be on the screen: the table and all it shows.
        window->table()->viewport()->grab();
        QCoreApplication::processEvents();
        runs.push_back(clock.nsecsElapsed() / 1e6);
        delete window;
    }
    std::sort(runs.begin(), runs.end());
    std::printf("%d chapters: window shown and drawn in %.1f ms (median of 11; %.1f to %.1f)\n",
                count, runs[runs.size() / 2], runs.front(), runs.back());
    return runs[runs.size() / 2] < 100 ? 0 : 1;
}
