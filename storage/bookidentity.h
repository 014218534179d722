#pragma once

#include <QString>

#include <optional>

// A book known by its content rather than by where it lies, so that a book moved or renamed
// is still the same book.
namespace storage {

// The bytes at each end of a book file that make its identity: enough to tell books apart,
// little enough to read at once however big the book.
inline constexpr qint64 IdentityEndBytes = 64 * 1024;

// The identity of the book file at `path`: a SHA-1 of its size, its first IdentityEndBytes and
// its last IdentityEndBytes (the whole file when it is smaller), as 40 hexadecimal digits.
// Nothing, with `reason` set to the words that follow "Cannot read file PATH:", when the file
// cannot be read or is not a regular file.
std::optional<QString> bookIdentity(const QString &path, QString *reason = nullptr);

// Whether `key` is an identity bookIdentity() gives, not a path.
bool isBookIdentity(const QString &key);

} // namespace storage
