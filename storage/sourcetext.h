#pragma once

#include <QString>

#include <optional>

namespace storage {

struct SourceText
{
    QString text;
    // The file was not valid UTF-8 and was read as Windows-1252 instead.
    bool windows1252 = false;
};

// Reads a book source whole: UTF-8 with any leading byte-order mark dropped, or
// Windows-1252 when the bytes are not valid UTF-8. On failure returns nothing and sets
// `error` to one sentence naming the file and the reason.
std::optional<SourceText> readSourceText(const QString &path, QString *error = nullptr);

} // namespace storage
