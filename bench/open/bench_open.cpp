// Opens a book the way a user does, on the offscreen platform, and says how long it took:
//   bench_open startup          start and quit
//   bench_open choose BOOK.txt  start, "Choose New Source" with BOOK.txt chosen, quit
//   bench_open uselast          start, "Use Last Source", quit
// Run it with HOME pointing at a folder of its own; see bench/README.md.
#include "mainwindow/app.h"
#include "mainwindow/window1.h"
#include "widgets/dialogs.h"
#include "windows/waitwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

// Times the progress window's redraws, to show it keeps moving while a book is built.
class RedrawWatch : public QObject
{
public:
    QElapsedTimer clock;
    qint64 last = -1;
    qint64 longestGap = 0;
    int redraws = 0;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const qint64 now = clock.elapsed();
            if (last >= 0)
                longestGap = qMax(longestGap, now - last);
            last = now;
            ++redraws;
        }
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const QString mode = arguments.value(1);
    if (mode != QLatin1String("startup") && mode != QLatin1String("uselast") &&
        !(mode == QLatin1String("choose") && arguments.size() == 3)) {
        std::fprintf(stderr, "usage: bench_open startup | choose BOOK.txt | uselast\n");
        return 2;
    }
    platform::script::enable();
    App app;
    app.start();
    Window1 *w = platform::shared<Window1>();
    QCoreApplication::processEvents();

    RedrawWatch watch;
    platform::shared<WaitWindow>()->installEventFilter(&watch);
    QElapsedTimer timer;
    timer.start();
    watch.clock.start();
    if (mode == QLatin1String("choose")) {
        platform::script::queueFile(arguments.at(2));
        w->ChooseSource->press();
    } else if (mode == QLatin1String("uselast")) {
        w->UseLastSource->press();
    }
    // Until the view has shown the book.
    QCoreApplication::processEvents();
    const qint64 elapsed = timer.elapsed();

    QTextStream out(stdout);
    out << mode << ": " << elapsed << " ms, " << w->Book1->rowCount() << " rows";
    // What the book holds once open, the program idle: the resident memory now.
    if (QFile status(QStringLiteral("/proc/self/status")); status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                out << ", resident "
                    << line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024 << " MiB";
        }
    }
    if (mode == QLatin1String("choose"))
        out << ", progress window redrawn " << watch.redraws << " times, longest gap "
            << watch.longestGap << " ms";
    out << '\n';
    for (const QString &message : platform::script::messages())
        out << "message: " << message << '\n';
    out.flush();
    // Leave without the close handler's settings file, which the runs do not need.
    std::fflush(stdout);
    std::_Exit(0);
}
