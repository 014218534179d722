#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The settings file: four lines, the line the reader stopped at, the speed mode's word,
// the speed slider's value and the dim level.
namespace storage {

struct Settings
{
    QString lastLine = QStringLiteral("0");     // line 1, as the current-line label showed it
    QString speedMode = QStringLiteral("Slow"); // line 2: VSlo, Slow, Medium or Fast
    QString speed = QStringLiteral("0");        // line 3, the speed slider's value as text
    qint32 dimLevel = 245;                      // line 4
};

// The dim level a fourth line gives: the decimal number at its start with any fraction
// dropped and held within 32 bits; 0 when the line does not start with a number.
qint32 dimLevelFromText(QStringView text);

// The settings that lines read from the file give. A line past the end reads as empty text,
// so a missing fourth line gives the dim level 0; lines after the fourth are ignored.
Settings parseSettings(const QStringList &lines);

// The four lines the file holds for `settings`.
QStringList formatSettings(const Settings &settings);

// Reads the settings file at `path`, first creating it with the default values when it is
// missing. When it cannot be created or read, returns the defaults and sets `error`.
Settings loadSettings(const QString &path, QString *error = nullptr);

// Replaces the file at `path` atomically; false with `error` set when it cannot.
bool saveSettings(const QString &path, const Settings &settings, QString *error = nullptr);

} // namespace storage
