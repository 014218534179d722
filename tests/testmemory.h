#pragma once

// How far the test program's resident memory rose above where it stood when the watch
// began, at its highest: the kernel's own peak (VmHWM, reset through /proc/self/clear_refs)
// where that can be reset, else the highest of samples taken every few milliseconds.
#include <QFile>
#include <QObject>
#include <QTimer>

class MemoryWatch
{
public:
    MemoryWatch()
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        m_kernelPeak = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
        clear.close();
        m_start = m_highest = kib("VmRSS:");
        m_sampler.setInterval(5);
        QObject::connect(&m_sampler, &QTimer::timeout,
                         [this] { m_highest = std::max(m_highest, kib("VmRSS:")); });
        m_sampler.start();
    }

    qint64 risenMegabytes() const
    {
        const qint64 peak = std::max(m_highest, m_kernelPeak ? kib("VmHWM:") : 0);
        return (peak - m_start) / 1024;
    }

    // The line `field` of /proc/self/status, in kilobytes.
    static qint64 kib(const char *field)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            qFatal("cannot read /proc/self/status");
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith(field))
                return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
        }
        qFatal("no %s in /proc/self/status", field);
    }

private:
    bool m_kernelPeak = false;
    qint64 m_start = 0;
    qint64 m_highest = 0;
    QTimer m_sampler;
};
