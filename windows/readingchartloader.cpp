// Finds the reading log's chart module where the program is, installed or built.
#include "windows/readingchart.h"

#include "platform/modules.h"

std::unique_ptr<ReadingChart> loadReadingChart(QWidget *parent, const ReadingChart::Texts &texts,
                                               QString *error, const QString &folder)
{
    auto *const make = reinterpret_cast<MakeReadingChart *>(platform::moduleFunction(
        QStringLiteral("quickleaf-chart"), MakeReadingChartName,
        folder.isEmpty() ? platform::moduleFolders() : QStringList{folder}, error));
    if (!make)
        return nullptr;
    return std::unique_ptr<ReadingChart>(make(parent, texts));
}
