#pragma once

#include "reading/rowstore.h"

#include <QString>

#include <memory>

namespace storage {

// A book file written while its rows are still being laid out: each stretch of finished rows
// is put in the row line format at once and written by a thread of its own, so that the disk
// is busy while the book is built. It replaces the file at its path only at commit(), holding
// then exactly what saveRowLines() writes of the same rows; until then, or when it is given
// up, the file there stays as it was.
class GrowingBookFile
{
public:
    explicit GrowingBookFile(const QString &path);
    // Gives up what was written.
    ~GrowingBookFile();
    GrowingBookFile(const GrowingBookFile &) = delete;
    GrowingBookFile &operator=(const GrowingBookFile &) = delete;

    // False once anything failed: the file could not be made, or a write failed.
    bool ok() const;
    // The rows of `rows` before row `to` are final: written after those given before. The rows
    // must all come from the one store, which changes only by rows appended to it.
    void rowsFinished(const reading::RowStore &rows, int to);
    // Whether it was given every row of `rows`, the store they were given from.
    bool holdsAllOf(const reading::RowStore &rows) const;
    // Waits for the writes to end and puts the file in place; false, with `error` set to the
    // program's sentence for it, when that failed.
    bool commit(QString *error);

private:
    struct Writer;
    std::unique_ptr<Writer> m_writer;
    QString m_path;
    QString m_openError;
    QByteArray m_piece;
    int m_rows = 0;
    const char *m_text = nullptr;
    qsizetype m_textSize = 0;
};

} // namespace storage
