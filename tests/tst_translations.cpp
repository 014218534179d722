/*
 * Tests the platform language helpers. uiLanguage picks the interface language from locale
 * variables read through a lookup the caller supplies. Each language that translatedLanguages
 * lists must have a .ts file in the source tree, and that file is parsed as XML so that every
 * message can be checked against its source. installTranslations is exercised through the real
 * QCoreApplication::translate, so a later install is seen to replace an earlier one and English is
 * seen to remove it.
 */
#include "platform/translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

#include <map>

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void languageFromTheEnvironment_data()
    {
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcMessages");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("spoken");

        QTest::newRow("nothing set") << ""
                                     << ""
                                     << ""
                                     << ""
                                     << "en";
        QTest::newRow("LANG") << ""
                              << ""
                              << "de_DE.UTF-8"
                              << ""
                              << "de";
        QTest::newRow("LC_MESSAGES before LANG") << ""
                                                 << "fr_FR.UTF-8"
                                                 << "de_DE.UTF-8"
                                                 << ""
                                                 << "fr";
        QTest::newRow("LC_ALL before both") << "es_ES.UTF-8"
                                            << "fr_FR"
                                            << "de_DE"
                                            << ""
                                            << "es";
        // "it" has no translation and is skipped, so the next entry, fr, wins over both the rest
        // of the list and LANG's de.
        QTest::newRow("LANGUAGE's list first") << ""
                                               << ""
                                               << "de_DE.UTF-8"
                                               << "it:fr:de"
                                               << "fr";
        // en_GB counts as English and ends the search, even though de, which has a translation,
        // follows it.
        QTest::newRow("LANGUAGE naming English") << ""
                                                 << ""
                                                 << "de_DE.UTF-8"
                                                 << "en_GB:de"
                                                 << "en";
        // A C locale in LC_ALL gives English even while LANGUAGE names a translated language.
        QTest::newRow("C locale: English, LANGUAGE aside") << "C.UTF-8"
                                                           << ""
                                                           << "de_DE"
                                                           << "de"
                                                           << "en";
        QTest::newRow("POSIX") << ""
                               << ""
                               << "POSIX"
                               << ""
                               << "en";
        QTest::newRow("a language without a translation") << ""
                                                          << ""
                                                          << "ja_JP.UTF-8"
                                                          << ""
                                                          << "en";
        // The @euro modifier is dropped along with the country, leaving fr.
        QTest::newRow("a modifier") << ""
                                    << ""
                                    << "fr_FR@euro"
                                    << ""
                                    << "fr";
    }

    void languageFromTheEnvironment()
    {
        QFETCH(QString, lcAll);
        QFETCH(QString, lcMessages);
        QFETCH(QString, lang);
        QFETCH(QString, language);
        QFETCH(QString, spoken);
        // The lookup uses at(), so a request for any variable other than these four throws
        // std::out_of_range and fails the row.
        const std::map<QByteArray, QString> variables{
            {"LC_ALL", lcAll}, {"LC_MESSAGES", lcMessages}, {"LANG", lang}, {"LANGUAGE", language}};
        QCOMPARE(platform::uiLanguage([&](const char *name) { return variables.at(name); }),
                 spoken);
    }

    void everyTranslationIsComplete_data()
    {
        QTest::addColumn<QString>("language");
        // One row per listed language, named by its code.
        for (const QString &language : platform::translatedLanguages())
            QTest::newRow(qPrintable(language)) << language;
    }

    void everyTranslationIsComplete()
    {
        QFETCH(QString, language);
        // QUICKLEAF_SOURCE_DIR is joined to the path as a string literal, so the check reads the
        // source files, not any installed ones.
        QFile file(
            QStringLiteral(QUICKLEAF_SOURCE_DIR "/translations/quickleaf_%1.ts").arg(language));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Matches %1, %L1 and %n; it is static, so it is built once for all rows.
        static const QRegularExpression placeholder(QStringLiteral("%L?\\d+|%n"));
        const auto placeholders = [](const QString &text) {
            QStringList found;
            for (auto match = placeholder.globalMatch(text); match.hasNext();)
                found << match.next().captured();
            // Sorted, so a translation may reorder its placeholders, as "%2 ... %1" against "%1
            // ... %2"; a duplicate still has to appear the same number of times.
            found.sort();
            return found;
        };
        QXmlStreamReader xml(&file);
        QString source;
        int messages = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // The source is kept until the next translation arrives, so each translation is
            // checked against the nearest source before it.
            if (xml.name() == u"source") {
                source = xml.readElementText();
            } else if (xml.name() == u"translation") {
                // Any type attribute fails the message, whatever its value.
                const bool unfinished = xml.attributes().hasAttribute(QStringLiteral("type"));
                const QString translation = xml.readElementText();
                const QString where = language + QStringLiteral(": ") + source.left(60);
                QVERIFY2(!unfinished, qPrintable(where));
                // An empty translation passes only when its source is empty too.
                QVERIFY2(!translation.isEmpty() || source.isEmpty(), qPrintable(where));
                QVERIFY2(placeholders(translation) == placeholders(source), qPrintable(where));
                QVERIFY2(translation.contains(u'\t') == source.contains(u'\t'), qPrintable(where));
                ++messages;
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // More than 200 translations must have been read, so a cut-short or misread file fails
        // even when the XML parses without error.
        QVERIFY(messages > 200);
    }

    void installedAndTakenBack()
    {
        const char *const source = "Cannot write to standard output: %1.";
        // The German text must differ from the source and still carry %1 for arg() to fill.
        QVERIFY(platform::installTranslations(QStringLiteral("de")));
        const QString german = QCoreApplication::translate("PrepareCommand", source);
        QVERIFY(german != QLatin1StringView(source));
        QVERIFY(german.contains(QStringLiteral("%1")));
        QVERIFY(platform::installTranslations(QStringLiteral("fr")));
        QVERIFY(QCoreApplication::translate("PrepareCommand", source) != german);
        // English is the program's own words.
        QVERIFY(!platform::installTranslations(QStringLiteral("en")));
        QCOMPARE(QCoreApplication::translate("PrepareCommand", source), QLatin1StringView(source));
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
