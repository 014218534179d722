// Shows the main window with a book being read and saves what the screen shows, to
// look at the program as a user sees it (run under Xvfb; see bench/README.md):
//   showcase BOOK.txt design|maximised OUT.png [DIM]
#include "mainwindow/window1.h"
#include "reading/module1.h"
#include "reading/waitwindow.h"
#include "storage/sourcetext.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: showcase BOOK.txt design|maximised OUT.png [DIM]\n");
        return 2;
    }
    QString error;
    const auto source = storage::readSourceText(QString::fromLocal8Bit(argv[1]), &error);
    if (!source) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    Window1 *w = platform::shared<Window1>();
    w->show();
    const bool design = qstrcmp(argv[2], "design") == 0;

    Module1::BigBook = source->text;
    w->addRows();
    for (int r = 0; r < w->Book2->rowCount(); ++r) {
        w->Book1->addRow(w->Book2->cell(r, 0));
        w->Book1->setCell(r, 1, w->Book2->cell(r, 1));
    }
    platform::shared<WaitWindow>()->close();
    Module1::LastLine = w->Book1->rowCount();
    w->TotalLines->setText(QString::number(Module1::LastLine));
    w->Start->setEnabled(true);
    if (argc > 4)
        w->DimSlider->setValue(QByteArray(argv[4]).toInt());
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
    return app.exec();
}
