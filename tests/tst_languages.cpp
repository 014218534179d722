#include "appfixture.h"
#include "platform/translations.h"
#include "windows/appearancewindow.h"
#include "windows/pacewindow.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QLabel>
#include <QtTest>

using namespace platform;

namespace {

// The texts of a window's labels and buttons that do not fit their width.
QStringList cutOff(QWidget *window)
{
    QStringList cut;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(window) || label->wordWrap() || label->text().isEmpty())
            continue;
        if (label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
            cut << label->text();
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        if (button->sizeHint().width() > button->width() + 1)
            cut << button->text();
    }
    return cut;
}

// The captions of a window's labels and buttons set so small that their capitals stand under
// 9 pixels: a translation too long for its place is to be shortened, not shrunk past reading.
// What the window sets, not fitCaptions()'s own limit, is measured.
QStringList tooSmall(QWidget *window)
{
    QStringList small;
    const auto check = [&small](QWidget *control, const QString &text) {
        const double capitals = QFontMetricsF(control->font()).capHeight();
        if (capitals < 9)
            small << QStringLiteral("%1 (%2 px)").arg(text).arg(capitals, 0, 'f', 1);
    };
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->isVisibleTo(window) && !label->text().isEmpty())
            check(label, label->text());
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->isVisibleTo(window) && !button->text().isEmpty())
            check(button, button->text());
    }
    return small;
}

} // namespace

class TestLanguages : public AppTest
{
    Q_OBJECT

public:
    TestLanguages() : AppTest(Start::ByTheTest) {}

protected:
    void tearDown() override { platform::installTranslations(QStringLiteral("en")); }

private slots:
    void windowSpeaksTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("chooseSource");
        QTest::newRow("German") << "de" << QString();
        QTest::newRow("French") << "fr" << QString();
        QTest::newRow("Spanish") << "es" << QString();
        QTest::newRow("English") << "en"
                                 << "Choose New Source";
    }

    void windowSpeaksTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, chooseSource);
        QCOMPARE(platform::installTranslations(language), language != u"en");
        f.start();
        const QString shown = f.w->ChooseSource->text();
        if (language == u"en")
            QCOMPARE(shown, chooseSource);
        else
            QVERIFY2(shown != QStringLiteral("Choose New Source") && !shown.isEmpty(),
                     qPrintable(shown));
        QCOMPARE(shown, QCoreApplication::translate("Window1", "Choose New Source"));
        QVERIFY(f.w->UseLastSource->text() != QStringLiteral("Use Last Source") ||
                language == u"en");
        // Nothing cut off at the window's design size, nor in the practice aids' windows, and
        // nothing set too small to read to make it fit.
        QCOMPARE(cutOff(f.w), QStringList());
        const auto noneTooSmall = [](QWidget *window) {
            const QStringList small = tooSmall(window);
            QVERIFY2(small.isEmpty(), qPrintable(small.join(QStringLiteral(", "))));
        };
        noneTooSmall(f.w);
        chooseMenuItem(f.w, QStringLiteral("PracticeAppearance"));
        QCOMPARE(cutOff(existing<AppearanceWindow>()), QStringList());
        noneTooSmall(existing<AppearanceWindow>());
        chooseMenuItem(f.w, QStringLiteral("PracticePace"));
        QCOMPARE(cutOff(existing<PaceWindow>()), QStringList());
        noneTooSmall(existing<PaceWindow>());
    }
};

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
