#include "reading/textdirection.h"

#include "reading/rowstore.h"

namespace reading {

StrongLetters countStrongLetters(QStringView text)
{
    StrongLetters count;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text[i].unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(char16_t(code), text[++i].unicode());
        switch (QChar::direction(code)) {
        case QChar::DirL:
            ++count.leftToRight;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            ++count.rightToLeft;
            break;
        default:
            break;
        }
    }
    return count;
}

bool readsRightToLeft(const RowStore &rows)
{
    const int total = rows.rowCount();
    const int sampled = qMin(total, DirectionSampleRows);
    StrongLetters count;
    QByteArray scratch;
    for (int i = 0; i < sampled; ++i) {
        const int row = int(qint64(i) * total / sampled);
        for (int column = 0; column < 2; ++column) {
            // A row file made by hand may hold a cell of any length; the row builder's are
            // shorter than this.
            constexpr qsizetype MostBytes = 256;
            const QByteArrayView text = rows.cellUtf8(row, column, scratch);
            const StrongLetters cell =
                countStrongLetters(QString::fromUtf8(text.first(qMin(MostBytes, text.size()))));
            count.leftToRight += cell.leftToRight;
            count.rightToLeft += cell.rightToLeft;
        }
    }
    return count.mostlyRightToLeft();
}

} // namespace reading
