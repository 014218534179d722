// Shows every window of the program in the language the system speaks, at the size its design
// gives it, and saves each as OUT_DIR/NAME.png: to look for text cut off in a translation.
//   LANG=de_DE.UTF-8 allwindows BOOK.txt OUT_DIR
#include "mainwindow/app.h"
#include "mainwindow/window1.h"
#include "platform/translations.h"
#include "widgets/dialogs.h"
#include "widgets/menus.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    QApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: allwindows BOOK.txt OUT_DIR\n");
        return 2;
    }
    platform::installTranslations(platform::uiLanguage());
    const QDir out(QString::fromLocal8Bit(argv[2]));
    platform::script::enable();
    App app;
    app.start(QString::fromLocal8Bit(argv[1]));
    Window1 *w = platform::shared<Window1>();
    QTest::qWait(200);
    const auto save = [&](const QString &name) {
        QTest::qWait(100);
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window != w)
                window->grab().save(out.filePath(name + QStringLiteral(".png")));
        }
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window != w)
                window->close();
        }
    };
    w->grab().save(out.filePath(QStringLiteral("main.png")));
    for (const char *item : {"HelpShow", "untitledAboutBox", "CheckforUpdateAbout",
                             "eBooksSaveBookoneBookshelf", "PracticePace", "PracticeReadingLog",
                             "PracticeChapters", "PracticeFind", "PracticeAppearance"}) {
        platform::chooseMenuItem(w, QString::fromLatin1(item));
        save(QString::fromLatin1(item));
    }
    return 0;
}
