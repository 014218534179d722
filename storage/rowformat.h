#pragma once

#include "reading/rowbuilder.h"

#include <QString>
#include <QStringView>

#include <array>

class QIODevice;

namespace storage {

// Writes rows in the row line format, one line per row: column 0, a tab, column 1 and "\n",
// in UTF-8. Rows are encoded straight into a buffer that goes to the device every 64 KiB,
// so a book of any size streams through in little memory.
class RowLineWriter final : public reading::RowSink
{
public:
    explicit RowLineWriter(QIODevice &device);

    void appendRow(QStringView column0) override;
    void setColumn1(qint32 row, QStringView column1) override;
    void appendLatin1Row(QLatin1StringView column0) override;
    void setLatin1Column1(qint32 row, QLatin1StringView column1) override;

    // Ends the last row, even one whose column 1 was never set, and hands everything to the
    // device. False when any write failed; see errorString().
    bool finish();

    bool failed() const { return m_failed; }
    // The device's account of the first failed write.
    QString errorString() const { return m_error; }

private:
    void put(QStringView text);
    void put(char byte);
    // Where `bytes` more can go in the buffer, emptied first if need be; null when it can
    // never hold that many.
    char *room(qsizetype bytes);
    void flushBuffer();
    void fail();

    static constexpr qsizetype Capacity = 64 * 1024;

    QIODevice &m_device;
    std::array<char, Capacity> m_buffer;
    qsizetype m_used = 0;
    bool m_anyRow = false;
    bool m_rowOpen = false;
    bool m_failed = false;
    QString m_error;
};

} // namespace storage
