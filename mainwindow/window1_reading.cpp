// The reading side of the main window: the row builder's window, pacing, speed modes,
// the time estimate and the painting of the reading view.
#include "mainwindow/window1.h"

#include "platform/messages.h"
#include "reading/module1.h"
#include "reading/numbers.h"
#include "reading/pacing.h"
#include "reading/rowbuilder.h"
#include "reading/speedmodes.h"
#include "reading/storesink.h"
#include "reading/structuretracker.h"
#include "reading/textdirection.h"
#include "reading/timeleft.h"
#include "sources/booktitle.h"
#include "sources/sourcerows.h"
#include "storage/locations.h"
#include "widgets/dialogs.h"
#include "windows/waitwindow.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>

using namespace platform;

namespace {

// Shares the one wait window, resets its row counter to 0 and redraws it at once, so that it is on
// screen before the long, blocking work starts.
WaitWindow *showRowsWorkedOn()
{
    WaitWindow *wait = shared<WaitWindow>();
    wait->FeedbackMsg->setText(Window1::tr("Working with row number"));
    wait->RowNo->setText(QStringLiteral("0"));
    wait->show();
    wait->redrawNow();
    return wait;
}

} // namespace

// ---- Row builder -----------------------------------------------------------------

bool Window1::readAsItIsLaidOut(const QString &file)
{
    // On any false return m_streamed stays unset, so openSource takes the source as a cancelled
    // choice and resumes reading.
    sources::SourceReader reader(file);
    if (!reader.open()) {
        shared<WaitWindow>()->close();
        showMessage(this, reader.errorString());
        return false;
    }
    WaitWindow *wait = showRowsWorkedOn();
    reading::StoreSink sink;
    // The sink is sized from the file's byte count before the first row arrives.
    sink.reserveFor(QFileInfo(file).size());
    reading::StructureTracker structure(reading::ParagraphBreak::BlankLine, true);
    // Cells are cut to the length of the span now chosen, so a book opened after a span change is
    // already laid out for it.
    reading::RowStream stream(sink, &structure, reading::cellLengthOf(m_appearance.span));
    // Storing the rows as they come lets the disk work while the book is built.
    auto stored = std::make_unique<storage::GrowingBookFile>(storage::currentBookFilePath());
    sources::SourceLayout layout = sources::layOutSource(
        reader, stream,
        [&] {
            // Only one fewer than the rows held is handed over as finished: with 120 rows built,
            // the 120th waits for its second cell.
            const int rows = sink.rows.rowCount();
            // The last row's second cell may be still to come.
            stored->rowsFinished(sink.rows, rows - 1);
            wait->showRowNumber(rows);
            return true;
        },
        sources::GutenbergHeaderChars);
    // Any outcome but Done closes the wait window that getNewFileData showed and reports the
    // reader's own error.
    if (layout.outcome != sources::SourceLayout::Done) {
        shared<WaitWindow>()->close();
        showMessage(this, reader.errorString());
        return false;
    }
    // An empty file opens nothing, as an empty text read whole does.
    if (layout.units == 0)
        return false;
    if (reader.windows1252())
        m_sourceNote = readAsWindows1252(file);
    // Listeners of sourceRead get a source holding only the layout's start text, not the whole
    // book.
    sources::SourceText start;
    start.text = std::move(layout.start);
    emit sourceRead(file, &start);
    // Once layout is done every row is whole, so the full count is handed over.
    stored->rowsFinished(sink.rows, sink.rows.rowCount());
    // A file that failed is dropped, and savePlist then writes the rows out afresh with
    // saveRowLines.
    if (stored->ok())
        m_growingBookFile = std::move(stored);
    m_streamed = StreamedSource{std::move(sink.rows), structure.take(), layout.rows};
    return true;
}

// Book2 is filled from one of two places: the rows readAsItIsLaidOut streamed in, or BigBook as
// getNewFileData read it whole.
void Window1::addRows()
{
    WaitWindow *wait = showRowsWorkedOn();
    if (m_streamed) {
        // Emptying m_streamed lets a later cancelled dialog count as nothing opened, since
        // openSource tests it.
        StreamedSource streamed = *std::exchange(m_streamed, std::nullopt);
        setStructure(std::move(streamed.structure));
        Book2->setRows(streamed.rows);
        Module1::LastLine = streamed.result.lastLine;
        Module1::LeftFlag = streamed.result.leftFlag;
    } else {
        buildBigBook(wait);
    }
    Module1::ProblemFlag = false;

    // Called once all rows are built; repaint paints at once, while the event loop is not running.
    wait->FeedbackMsg->setText(tr("Almost finished!"));
    wait->RowNo->clear();
    wait->redrawNow();
    repaint();
}

void Window1::buildBigBook(WaitWindow *wait)
{
    reading::StoreSink sink;
    // Starts from Book2's rows, which openSource emptied just before addRows.
    sink.rows = Book2->rows();
    sink.reserveFor(Module1::BigBook.size());
    // A plain text's chapters are found by their lines; markup names its own.
    reading::StructureTracker structure(m_sourceBreaks,
                                        m_sourceBreaks == reading::ParagraphBreak::BlankLine);
    // Taken with exchange so that the next book starts with no chapters left over.
    structure.addChapters(std::exchange(m_sourceChapters, {}));
    const reading::RowBuildResult result = reading::buildRows(
        Module1::BigBook, sink, [wait](qint32 row) { wait->showRowNumber(row); }, &structure,
        reading::cellLengthOf(m_appearance.span));
    reading::BookStructure built = structure.take();
    // Which way a book reads is kept with its chapters: as its source said, else as its lines
    // show while they are at hand.
    built.direction = m_sourceDirection != reading::TextDirection::Unknown
                          ? std::exchange(m_sourceDirection, reading::TextDirection::Unknown)
                          : reading::directionOfText(Module1::BigBook);
    // Cleared only after its direction is read; an empty BigBook is also what openSource's next
    // test of a choice relies on.
    Module1::BigBook.clear();
    setStructure(std::move(built));
    Book2->setRows(sink.rows);
    Module1::LastLine = result.lastLine;
    Module1::LeftFlag = result.leftFlag;
}

// ---- Time to finish --------------------------------------------------------------

void Window1::TimeLeft()
{
    using namespace Module1;
    // MLine stays empty until the reader reaches a first line, so no estimate shows before reading
    // starts.
    if (MLine->text().isEmpty())
        return;
    // Repainted at once because this runs inside a timer tick or slider change, not from a paint.
    auto show = [](TextField *field, const QString &text) {
        field->setText(text);
        field->repaint();
    };
    const QString blank = QStringLiteral(" ");
    if (VSlo->value()) {
        show(EditField1, blank);
        show(EditField2, blank);
    } else {
        // RTimeLeft keeps the raw seconds beside the hours and minutes shown.
        const reading::TimeEstimate estimate = reading::estimateTimeLeft(RSpeed, LinesLeft);
        RTimeLeft = estimate.seconds;
        show(EditField1, estimate.hours);
        show(EditField2, estimate.minutes);
    }
    // Once M equals LastLine both fields are blanked, whatever the estimate said.
    if (M == LastLine) {
        show(EditField1, blank);
        show(EditField2, blank);
    }
}
// ---- Pacing ----------------------------------------------------------------------

bool Window1::isCurrentCell(int row, int column) const
{
    // The reader stands on a row and one of its two cells: ColZeroFlag true means column 0, false
    // means column 1.
    return row == Module1::M && column == (Module1::ColZeroFlag ? 0 : 1);
}

void Window1::repaintCurrentCell()
{
    Book1->invalidateCell(Module1::M, Module1::ColZeroFlag ? 0 : 1);
}

// No target is given, so moveReader takes the next step from where the reader stands; the total
// comes from the TotalLines text.
void Window1::Timer1_Action()
{
    using namespace Module1;
    const reading::ReaderPosition from{M, ColZeroFlag};
    const reading::ReaderMove move = reading::moveReader(from, std::nullopt, ScrollFlag,
                                                         reading::textToNumber(TotalLines->text()));
    if (move.scrollTop)
        Book1->setScrollPosition(*move.scrollTop);

    M = move.to.row;
    ColZeroFlag = move.to.columnZero;
    // The move is whole before anything is redrawn: redrawing the line number at once
    // paints every pending part of the window, the reading view's too.
    Book1->invalidateCell(from.row, from.columnZero ? 0 : 1);
    repaintCurrentCell();
    Book1->announceCell(M, ColZeroFlag ? 0 : 1);
    if (move.newLine) {
        // Widened before adding 1 so that the largest row index cannot overflow.
        MLine->setText(QString::number(qint64(M) + 1));
        MLine->repaint();
        LinesLeft = move.linesLeft;
        TimeLeft();
    }

    // Reaching the last line stops the timer; otherwise the period is read again from the slider,
    // so a speed change takes effect on the next tick.
    if (M >= LastLine) {
        Timer1->setMode(Timer::Off);
        return;
    }
    Timer1->setPeriod(reading::timerPeriodMs(Slider1->value()));
}

// Moves to a chosen position with the same bookkeeping as a tick, but neither stops the timer nor
// changes its period; moving to where the reader already stands does nothing.
void Window1::moveReaderTo(reading::ReaderPosition to)
{
    using namespace Module1;
    const reading::ReaderPosition from{M, ColZeroFlag};
    if (to == from)
        return;
    const reading::ReaderMove move =
        reading::moveReader(from, to, ScrollFlag, reading::textToNumber(TotalLines->text()));
    M = move.to.row;
    ColZeroFlag = move.to.columnZero;
    Book1->invalidateCell(from.row, from.columnZero ? 0 : 1);
    repaintCurrentCell();
    Book1->announceCell(M, ColZeroFlag ? 0 : 1);
    if (move.scrollTop)
        Book1->setScrollPosition(*move.scrollTop);
    if (move.newLine) {
        MLine->setText(QString::number(qint64(M) + 1));
        LinesLeft = move.linesLeft;
        TimeLeft();
    }
}

void Window1::Start_Action()
{
    using namespace Module1;
    // Redrawn before M changes, so the cell the reader leaves loses its highlight.
    repaintCurrentCell();
    ColZeroFlag = true;
    M = -1;
    Timer1->setMode(Timer::Multiple);
    StartLine->clear();
    LastTime->clear();
    PauseStatus->hide();
    Start->setDefault(false);
    StartHere->setDefault(false);
    PauseContinue->setEnabled(true);
    PauseContinue->setDefault(true);
    StartLine->setEnabled(true);
    // In manual scrolling the view is put back at the top for a fresh start.
    if (Man->value())
        Book1->setScrollPosition(0);
}

void Window1::StartHere_Action()
{
    using namespace Module1;
    const double line = reading::textToNumber(StartLine->text());
    // The line must not pass the total: with TotalLines 500, a StartLine of 501 gives 501 < 501,
    // which is false, and nothing happens.
    if (!(line < reading::textToNumber(TotalLines->text()) + 1))
        return;
    repaintCurrentCell();
    M = reading::startRowForLine(line);
    ColZeroFlag = false;
    Timer1->setMode(Timer::Multiple);
    PauseStatus->hide();
    StartHere->setDefault(false);
    Start->setDefault(false);
    PauseContinue->setEnabled(true);
    PauseContinue->setDefault(true);
    // Away from StartLine, so Return now pauses instead of editing the line number.
    ComboBox1->setFocus();
    if (StartLine->hasFocus())
        content()->setFocus();
}

void Window1::StartLine_TextChange()
{
    // Typing a line number makes StartHere the default, so Return starts reading there.
    PauseContinue->setDefault(false);
    Start->setDefault(false);
    ChooseSource->setDefault(false);
    StartHere->setDefault(true);
}

void Window1::PauseContinue_Action()
{
    if (!(reading::textToNumber(TotalLines->text()) > 0))
        return;
    // PauseStatus being shown is the paused state: a visible status resumes ticking, a hidden one
    // stops it.
    if (!PauseStatus->isHidden()) {
        Timer1->setMode(Timer::Multiple);
        PauseStatus->hide();
    } else {
        Timer1->setMode(Timer::Off);
        PauseStatus->show();
    }
}

void Window1::Auto_Action()
{
    // Read by moveReader to decide whether a move scrolls the view.
    Module1::ScrollFlag = true;
}

void Window1::Man_Action()
{
    Module1::ScrollFlag = false;
}
// ---- Speed modes -----------------------------------------------------------------

void Window1::switchSpeedMode(RadioButton *button, QStringView name)
{
    // Each radio action also runs for a button being switched off; only the one switched on goes
    // on.
    if (!button->value())
        return;
    const reading::SpeedMode *mode = reading::speedModeNamed(name);
    // The range first: the slider holds its value within the range in force.
    Slider1->setRange(mode->minimum, mode->maximum);
    Slider1->setValue(mode->value);
    Low->setText(mode->low.toString());
    Hi->setText(mode->hi.toString());
    Med->setVisible(mode->medVisible);
    // Taken from the slider after setValue, so it is the value as the new range holds it.
    Module1::RSpeed = Slider1->value();
    TimeLeft();
}

void Window1::VSlo_Action()
{
    switchSpeedMode(VSlo, u"VSlo");
}

void Window1::Slow_Action()
{
    switchSpeedMode(Slow, u"Slow");
}

void Window1::Medium_Action()
{
    switchSpeedMode(Medium, u"Medium");
}

void Window1::Fast_Action()
{
    switchSpeedMode(Fast, u"Fast");
}

void Window1::Slider1_ValueChanged()
{
    Module1::RSpeed = Slider1->value();
    TimeLeft();
}

void Window1::GroupBox1_Open()
{
    Slider1->setValue(Slider1->minimum());
}
// ---- The reading view ------------------------------------------------------------

void Window1::Book1_Open()
{
    // The two cells of a row meet in the middle of the view.
    Book1->setColumnAlignment(0, Qt::AlignRight);
    Book1->setColumnAlignment(1, Qt::AlignLeft);
}

bool Window1::Book1_CellTextPaint(CellGraphics &g, int row, int column, int, int)
{
    // Text is coloured by the dim level kept in Z, with the current cell told apart from unread
    // ones.
    const reading::CellColors colors = reading::cellColors(m_appearance.page, Module1::Z);
    const reading::Rgb color = isCurrentCell(row, column) ? colors.current : colors.unread;
    g.setForeColor(QColor(color.red, color.green, color.blue));
    return false;
}

bool Window1::Book1_CellBackgroundPaint(CellGraphics &g, int row, int column)
{
    // Reads the dim level straight from DimSlider, which DimSlider_ValueChanged keeps equal to Z.
    const reading::CellColors colors = reading::cellColors(m_appearance.page, DimSlider->value());
    if (colors.highlighted && isCurrentCell(row, column)) {
        g.setForeColor(QColor(colors.highlight.red, colors.highlight.green, colors.highlight.blue));
        // At least the whole cell, however tall the rows have grown.
        g.fillRect(0, 0, qMax(Book1->width() / 2, g.width()), qMax(40, g.height()));
    }
    return true;
}

void Window1::DimSlider_ValueChanged()
{
    // Z is what savePlistSimple stores. With more than one row, the line in view is kept as
    // LastLineLastTime and UseLastSource is pressed, which stops the timer, reloads the book and
    // sets StartLine and LastTime to that line.
    Module1::Z = DimSlider->value();
    if (Book1->rowCount() > 1) {
        Module1::LastLineLastTime = MLine->text();
        UseLastSource->press();
    } else {
        Book1->viewport()->update();
    }
}
