#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;
struct libdeflate_decompressor;

// The files of a ZIP archive, such as an EPUB book, read as they are stored and unpacked
// apart, so that the unpacking may be done on threads of their own.
namespace sources::zip {

enum class Unpacked { Done, Missing, Damaged, TooBig, Protected };

// A file of the archive as it is stored, read but not yet unpacked.
struct PackedFile
{
    QByteArray bytes;
    int method = 0;
    quint32 crc = 0;
    // What the archive's directory says the file unpacks to, counted against the cap before
    // it is unpacked; a file that unpacks to anything else is damaged.
    qint64 size = 0;
};

// Inflates the deflated files of an archive: one for each thread.
class Inflater
{
public:
    Inflater();
    ~Inflater();
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    // Unpacks `file` into `bytes`, whose room is kept. Touches nothing else, so that files
    // may be unpacked on threads of their own.
    Unpacked unpack(const PackedFile &file, QByteArray &bytes);

private:
    libdeflate_decompressor *m_inflater;
};

// The archive's files by name, read as they are stored.
class Archive
{
public:
    // `device` is read from, seeking, for as long as the archive is.
    explicit Archive(QIODevice &device);
    ~Archive();
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    // Reads the archive's directory: false for what is not a ZIP archive, or a damaged one.
    bool open();

    bool contains(const QString &name) const;

    // Reads a file as it is stored, refusing it as too big when it says it unpacks to more
    // than `budget` bytes, or is more than any file that unpacks to that can be.
    Unpacked read(const QString &name, PackedFile &file, qint64 budget);

private:
    struct Directory;
    std::unique_ptr<Directory> m_directory;
};

} // namespace sources::zip
