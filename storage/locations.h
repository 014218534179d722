#pragma once

#include <QString>

#include <optional>

// Where the program keeps its files, in one place.
namespace storage {

// The settings file "quickleafspec.txt" in the preferences folder, which is created when
// it is missing.
QString settingsFilePath();

// The current-book file "quickleafbook1.plist" in the preferences folder, which is created
// when it is missing.
QString currentBookFilePath();

// The folder "eBookshelf" in the user's documents folder.
QString eBookshelfFolder();

// Creates the eBookshelf folder (and the documents folder above it) when nothing of that
// name exists. False, with `error` set, when it cannot.
bool prepareEBookshelf(QString *error = nullptr);

// The book file for a title as the user typed it: the title followed by ".txt", directly
// inside the eBookshelf folder. Nothing, with `error` set to a sentence for the user, when
// that name cannot be one file name there: it holds "/" or a NUL character, or it is longer
// than the file system allows. Any other title is kept as it is: "" gives ".txt", "." gives
// "..txt", "a.txt" gives "a.txt.txt".
std::optional<QString> eBookshelfBookPath(const QString &title, QString *error = nullptr);

} // namespace storage
