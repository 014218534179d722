#pragma once

// A home of the test's own: HOME and the XDG folders point into a temporary folder, so the
// program's files are real files that each test starts without.
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestHome
{
public:
    // Unset leaves the preferences folder for the program to find from HOME alone, as it
    // does where XDG_CONFIG_HOME is not set.
    enum class ConfigHome { InHome, Unset };

    explicit TestHome(ConfigHome configHome = ConfigHome::InHome)
        : m_dir(std::make_unique<QTemporaryDir>())
    {
        QVERIFY(m_dir->isValid());
        qputenv("HOME", QFile::encodeName(m_dir->path()));
        if (configHome == ConfigHome::InHome)
            qputenv("XDG_CONFIG_HOME",
                    QFile::encodeName(m_dir->filePath(QStringLiteral(".config"))));
        else
            qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DOCUMENTS_DIR");
    }

    QString path(const QString &relative = {}) const
    {
        return relative.isEmpty() ? m_dir->path() : m_dir->filePath(relative);
    }

    QString preferences(const QString &name) const
    {
        return path(QStringLiteral(".config/quickleaf/") + name);
    }
    QString settingsFile() const { return preferences(QStringLiteral("quickleafspec.txt")); }
    QString currentBookFile() const { return preferences(QStringLiteral("quickleafbook1.plist")); }
    QString shelf(const QString &name = {}) const
    {
        return path(QStringLiteral("Documents/eBookshelf") +
                    (name.isEmpty() ? QString() : u'/' + name));
    }

    // Writes `bytes` to the file, making its folders; returns its path.
    QString write(const QString &relative, const QByteArray &bytes) const
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!writeFile(file, bytes))
            qFatal("cannot write the test file %s", qPrintable(file));
        return file;
    }

    static QByteArray read(const QString &file) { return readFile(file); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};
