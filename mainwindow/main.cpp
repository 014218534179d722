#include "mainwindow/commandline.h"
#include "mainwindow/window1.h"
#include "platform/window.h"

#include <QApplication>

int main(int argc, char **argv)
{
    if (const std::optional<int> status = runCommandLine(argc, argv))
        return *status;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quickleaf"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quickleaf"));
    platform::shared<Window1>()->show();
    return app.exec();
}
