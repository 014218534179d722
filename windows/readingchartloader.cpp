// Finds the reading log's chart module where the program is, installed or built.
#include "windows/readingchart.h"

#include <QCoreApplication>
#include <QLibrary>

std::unique_ptr<ReadingChart> loadReadingChart(QWidget *parent, const ReadingChart::Texts &texts,
                                               QString *error, const QString &folder)
{
    // Once loaded it stays: the charts it made live on in their windows.
    QLibrary library((folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder) +
                     QStringLiteral("/quickleaf-chart"));
    auto *make = reinterpret_cast<MakeReadingChart *>(library.resolve(MakeReadingChartName));
    if (!make) {
        if (error)
            *error = library.errorString();
        return nullptr;
    }
    return std::unique_ptr<ReadingChart>(make(parent, texts));
}
