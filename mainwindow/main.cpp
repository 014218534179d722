#include "command/commandline.h"
#include "config.h"
#include "mainwindow/app.h"
#include "platform/translations.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    if (const std::optional<int> status = runCommandLine(argc, argv))
        return *status;

    // Takes Qt's own options (-platform and the like) out of the arguments.
    QApplication application(argc, argv);
    platform::installTranslations(platform::uiLanguage());
    QApplication::setApplicationName(QStringLiteral("quickleaf"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quickleaf"));
    QApplication::setApplicationVersion(QStringLiteral(QUICKLEAF_VERSION));
    // The one id of the desktop entry and the icon, so the desktop ties the windows to them.
    const QString id = QStringLiteral("io.github.quickleaf.Quickleaf");
    QGuiApplication::setDesktopFileName(id);
    QApplication::setWindowIcon(QIcon::fromTheme(id));
    const WindowArguments arguments = parseWindowArguments(QApplication::arguments());

    App app;
    app.start(arguments.book);
    return application.exec();
}
