// What assistive technology learns of the windows: a name for every control, the values of
// the read-outs, and the cell being read as it moves.
#include "appfixture.h"
#include "windows/help.h"
#include "windows/savefile.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

using namespace platform;

namespace {

// An absent accessible interface yields an empty name, so a widget that Qt cannot describe fails
// the naming check just like one that has a blank name.
QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace

class TestAccessibility : public AppTest
{
    Q_OBJECT

public:
    TestAccessibility() : AppTest(Start::BeforeEachTest) {}

private slots:
    // The Help and SaveFile windows and three menu items are opened first so that their windows
    // are visible too; then every visible control in every visible top-level window must have an
    // accessible name.
    void everyControlHasAName()
    {
        showShared<Help>();
        showShared<SaveFile>();
        chooseMenuItem(f.w, QStringLiteral("CheckforUpdateAbout"));
        chooseMenuItem(f.w, QStringLiteral("freeeBooksShowURL"));
        chooseMenuItem(f.w, QStringLiteral("CheckforUpdateCheckNow"));
        int named = 0;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (QWidget *control : window->findChildren<QWidget *>()) {
                // Only these widget kinds count as controls. Containers, frames and other plain
                // widgets are not checked.
                const bool isControl = qobject_cast<QAbstractButton *>(control) ||
                                       qobject_cast<QAbstractSlider *>(control) ||
                                       qobject_cast<QLineEdit *>(control) ||
                                       qobject_cast<QLabel *>(control) ||
                                       qobject_cast<QGroupBox *>(control) ||
                                       qobject_cast<QAbstractScrollArea *>(control);
                // Controls hidden within their window are skipped, and so are the children of a
                // scroll bar, which are parts of the bar rather than controls of their own.
                if (!isControl || !control->isVisibleTo(window) ||
                    qobject_cast<QScrollBar *>(control->parentWidget()))
                    continue;
                // The grandparent is tested because a scroll area's bars sit inside a container
                // widget of the area rather than directly under it.
                if (qobject_cast<QAbstractSlider *>(control) &&
                    qobject_cast<QAbstractScrollArea *>(control->parentWidget()->parentWidget()))
                    continue; // a scroll bar of a list or text area
                QVERIFY2(
                    !accessibleName(control).isEmpty(),
                    qPrintable(QStringLiteral("a %1 in %2 has no name")
                                   .arg(QString::fromLatin1(control->metaObject()->className()),
                                        window->windowTitle())));
                ++named;
            }
        }
        // The count guards against the loop passing with nothing to check; more than 40 named
        // controls must have been seen.
        QVERIFY(named > 40);
        // These two are held to their exact names rather than just to having one.
        QCOMPARE(accessibleName(f.w->Slider1), QStringLiteral("Words per minute"));
        QCOMPARE(accessibleName(f.w->EditField1), QStringLiteral("Estimated hours to finish"));
    }

    void readOutsGiveTheirValue()
    {
        // The book is 400 words long, so six ticks move the reader without reaching the end.
        f.chooseSource(
            f.home->write(QStringLiteral("book.txt"), QByteArray("word ").repeated(400)));
        f.w->Start->press();
        // After Start, six timer ticks leave the line read-out's accessible value at "3".
        for (int tick = 0; tick < 6; ++tick)
            f.w->Timer1->fire();
        QAccessibleInterface *line = QAccessible::queryAccessibleInterface(f.w->MLine);
        QCOMPARE(line->text(QAccessible::Name), QStringLiteral("Current line"));
        QCOMPARE(line->text(QAccessible::Value), QStringLiteral("3"));
        QAccessibleInterface *total = QAccessible::queryAccessibleInterface(f.w->TotalLines);
        QCOMPARE(total->text(QAccessible::Name), QStringLiteral("Number of lines"));
        // The line count's value must be the label's own text, whatever count the layout produced.
        QCOMPARE(total->text(QAccessible::Value), f.w->TotalLines->text());
    }

    void theCellBeingReadIsTold()
    {
        f.chooseSource(f.home->write(QStringLiteral("book.txt"),
                                     QByteArray("alpha beta gamma delta epsilon zeta eta theta "
                                                "iota kappa lambda mu nu xi omicron pi rho")));
        // The view is scrolled to the top and that position is recorded, so the end of the test
        // can show that telling the cell never moved it.
        f.w->Man->select();
        f.w->Book1->setScrollPosition(0);
        const int top = f.w->Book1->scrollPosition();
        f.w->Start->press();
        // The first tick after Start is left unchecked; the checks follow each of the next four
        // ticks.
        f.w->Timer1->fire();
        for (int tick = 0; tick < 4; ++tick) {
            f.w->Timer1->fire();
            // The expected cell is read from Module1 after each tick: the row from M, and column 0
            // when ColZeroFlag is set, otherwise column 1.
            const int row = Module1::M;
            const int column = Module1::ColZeroFlag ? 0 : 1;
            // The view's description is the cell's text, then where the reader is, and its
            // current cell the cell: what a screen reader follows. (The offscreen platform runs
            // no accessibility bridge, so the events themselves cannot be heard here.)
            QCOMPARE(f.w->Book1->accessibleDescription().section(u'\n', 0, 0),
                     f.w->Book1->cell(row, column));
            QVERIFY(f.w->Book1->accessibleDescription().section(u'\n', 1).endsWith(
                u"% of the book"_qs));
            QCOMPARE(f.w->Book1->currentIndex(), f.w->Book1->model()->index(row, column));
        }
        // Telling never scrolls: manual scrolling stays the reader's.
        QCOMPARE(f.w->Book1->scrollPosition(), top);
        // Telling also selects nothing: only the current index follows the reader, and the
        // selection stays empty.
        QVERIFY(f.w->Book1->selectionModel()->selectedIndexes().isEmpty());
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
