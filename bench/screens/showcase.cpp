// Shows the main window with a book being read and saves what the screen shows, to
// look at the program as a user sees it (run under Xvfb; see bench/README.md):
//   showcase BOOK.txt design|maximised OUT.png [DIM]
#include "mainwindow/app.h"
#include "mainwindow/window1.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    // A home of its own, so the user's stored book and settings stay as they are.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    QApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: showcase BOOK.txt design|maximised OUT.png [DIM]\n");
        return 2;
    }
    const bool design = qstrcmp(argv[2], "design") == 0;
    platform::script::enable();
    App app;
    app.start();
    Window1 *w = platform::shared<Window1>();
    if (argc > 4)
        w->DimSlider->setValue(QByteArray(argv[4]).toInt());
    platform::script::queueFile(QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1])));
    w->ChooseSource->press();
    for (const QString &message : platform::script::messages())
        std::fprintf(stderr, "%s\n", qPrintable(message));
    if (w->Book1->rowCount() == 0)
        return 1;

    w->Medium->select();
    w->Start->press();
    // Ticks by hand, so the picture always shows the same moment.
    w->Timer1->setPeriod(1000000);
    for (int tick = 0; tick < 57; ++tick)
        w->Timer1->fire();

    const QString out = QString::fromLocal8Bit(argv[3]);
    QTimer::singleShot(1500, [w, out, design] {
        w->settleResize();
        if (design)
            w->setContentSize(645, 511);
        QTimer::singleShot(500, [out] {
            QApplication::primaryScreen()->grabWindow(0).save(out);
            QApplication::quit();
        });
    });
    return application.exec();
}
