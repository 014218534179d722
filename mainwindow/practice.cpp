#include "mainwindow/practice.h"

#include "mainwindow/window1.h"
#include "platform/router.h"
#include "reading/module1.h"
#include "reading/numbers.h"
#include "reading/speedmodes.h"
#include "sources/booktypes.h"
#include "sources/gutenberg.h"
#include "storage/readinglog.h"
#include "widgets/dialogs.h"
#include "widgets/menus.h"
#include "windows/pacewindow.h"
#include "windows/readinglogwindow.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QToolTip>

#include <limits>

using namespace platform;
using reading::ReaderKey;

namespace {

const QString RememberPlaces = QStringLiteral("PracticeRememberPlaces");
const QString SkipGutenberg = QStringLiteral("PracticeSkipGutenberg");
const QString NaturalRhythm = QStringLiteral("PracticeNaturalRhythm");

} // namespace

Practice::Practice(Window1 *window)
    : QObject(window), m_window(window), m_book(window->Book1),
      m_settings(storage::practiceSettingsPath())
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    SteadyClock = [clock] { return clock->elapsed(); };
    WallClock = [] { return QDateTime::currentDateTimeUtc(); };
    window->Book1->installEventFilter(this);
    window->setAcceptDrops(true);
    window->installEventFilter(this);

    Timer *timer = window->Timer1;
    timer->Action = [this, timer, tick = timer->Action] {
        tick();
        readerTicked();
        // How long the cell just shown stays: the period set, weighted by what it holds.
        if (m_settings.naturalRhythm && timer->mode() != Timer::Off) {
            timer->setPeriod(
                m_rhythm.periodMs(reading::Rhythm::cellIndex(Module1::M, Module1::ColZeroFlag),
                                  reading::timerPeriodMs(m_window->Slider1->value())));
        }
    };
    timer->RunningChanged = [this](bool running) {
        if (running) {
            readerStarted();
        } else {
            m_meter.breakRun();
            endStretch();
        }
    };

    Slider *slider = window->Slider1;
    connect(slider, &QSlider::valueChanged, this, [this](int value) { showPaceTip(value, false); });
    connect(slider, &QSlider::sliderMoved, this, [this](int value) { showPaceTip(value, true); });
    showPaceTip(slider->value(), false);

    setMenuItemChecked(RememberPlaces, m_settings.rememberPlaces);
    setMenuItemChecked(SkipGutenberg, m_settings.skipGutenberg);
    setMenuItemChecked(NaturalRhythm, m_settings.naturalRhythm);
    addMenuHandlers();
    // Told once: the same thing stands in the way of saving, which is then not told again.
    if (const QString error = m_settings.readError(); !error.isEmpty()) {
        m_toldSaveFailure = true;
        showMessage(m_window, error);
    }
}

void Practice::addMenuHandlers()
{
    // The application's, not the window's: chosen from any window's menu they act on the
    // reader, whatever has the focus.
    CommandRouter &router = CommandRouter::instance();
    const QPointer<Practice> self(this);
    const auto key = [&router, self](const char *item, ReaderKey key) {
        router.addAppHandler(QString::fromLatin1(item), [self, key] {
            if (self)
                self->act(key);
            return true;
        });
    };
    key("PracticePauseContinue", ReaderKey::PauseContinue);
    key("PracticeBackCell", ReaderKey::BackCell);
    key("PracticeForwardCell", ReaderKey::ForwardCell);
    key("PracticeBackLine", ReaderKey::BackLine);
    key("PracticeForwardLine", ReaderKey::ForwardLine);
    key("PracticeBeginning", ReaderKey::Beginning);
    key("PracticeFaster", ReaderKey::Faster);
    key("PracticeSlower", ReaderKey::Slower);
    router.addAppHandler(QStringLiteral("PracticePace"), [self] {
        if (self) {
            PaceWindow *pace = showShared<PaceWindow>();
            pace->PaceSet = [self] { return self ? self->paceSet() : 0.0; };
            pace->PaceAchieved = [self] {
                return self ? self->paceAchieved() : std::optional<double>();
            };
            pace->refresh();
        }
        return true;
    });
    router.addAppHandler(QStringLiteral("PracticeReadingLog"), [] {
        ReadingLogWindow::showLog();
        return true;
    });
    router.addAppHandler(RememberPlaces, [self] {
        if (self)
            self->toggle(RememberPlaces, self->m_settings.rememberPlaces);
        return true;
    });
    router.addAppHandler(SkipGutenberg, [self] {
        if (self)
            self->toggle(SkipGutenberg, self->m_settings.skipGutenberg);
        return true;
    });
    router.addAppHandler(NaturalRhythm, [self] {
        if (self) {
            self->toggle(NaturalRhythm, self->m_settings.naturalRhythm);
            self->prepareRhythm();
        }
        return true;
    });
}

void Practice::toggle(const QString &item, bool &setting)
{
    setting = !setting;
    setMenuItemChecked(item, setting);
    saveSettings();
}

void Practice::saveSettings()
{
    QString error;
    if (m_settings.save(&error))
        return;
    // Once a run: the reader can do nothing about it mid-book, and the practice aids work
    // on without their file.
    if (!std::exchange(m_toldSaveFailure, true))
        showMessage(m_window, error);
}

// ---- The reading keys ------------------------------------------------------------

bool Practice::act(ReaderKey key)
{
    Window1 *w = m_window;
    const auto press = [](PushButton *button) {
        if (!button->isEnabled())
            return false;
        button->press();
        return true;
    };
    const reading::ReaderPosition at{Module1::M, Module1::ColZeroFlag};
    const qint32 rows = w->Book1->rowCount();
    const auto move = [&](reading::ReaderPosition to) {
        if (rows == 0)
            return false;
        moveReader(to);
        return true;
    };
    switch (key) {
    case ReaderKey::PauseContinue:
        return press(w->PauseContinue);
    case ReaderKey::Beginning:
        return press(w->Start);
    case ReaderKey::BackCell:
        return move(reading::stepCell(at, -1, rows));
    case ReaderKey::ForwardCell:
        return move(reading::stepCell(at, 1, rows));
    case ReaderKey::BackLine:
        return move(reading::stepLine(at, -1, rows));
    case ReaderKey::ForwardLine:
        return move(reading::stepLine(at, 1, rows));
    case ReaderKey::Faster:
    case ReaderKey::Slower: {
        const reading::SpeedMode *mode = nullptr;
        for (const reading::SpeedMode &candidate : reading::speedModes()) {
            if (w->speedModeButton(candidate)->value())
                mode = &candidate;
        }
        if (!mode)
            return false;
        const reading::SpeedSetting to = reading::stepSpeed({mode->name, w->Slider1->value()},
                                                            key == ReaderKey::Faster ? 1 : -1);
        if (to.mode != mode->name)
            w->speedModeButton(*reading::speedModeNamed(to.mode))->select();
        w->Slider1->setValue(to.value);
        return true;
    }
    }
    return false;
}

void Practice::moveReader(reading::ReaderPosition to)
{
    using namespace Module1;
    Window1 *w = m_window;
    const reading::ReaderPosition from{M, ColZeroFlag};
    if (to == from)
        return;
    M = to.row;
    ColZeroFlag = to.columnZero;
    w->Book1->invalidateCell(from.row, from.columnZero ? 0 : 1);
    w->Book1->invalidateCell(M, ColZeroFlag ? 0 : 1);
    w->Book1->announceCell(M, ColZeroFlag ? 0 : 1);
    if (ScrollFlag)
        w->Book1->setScrollPosition(qMax(0, M - 10));
    w->MLine->setText(QString::number(qint64(M) + 1));
    const double shown = reading::textToNumber(w->TotalLines->text());
    LinesLeft = qint32(qBound(-2147483648.0, shown - (double(M) + 1), 2147483647.0));
    w->TimeLeft();
}

// ---- The pace --------------------------------------------------------------------

void Practice::readerTicked()
{
    const qint64 now = SteadyClock();
    m_meter.tick(now);
    if (!m_stretch)
        return;
    if (m_stretch->cells++ == 0) {
        m_stretch->firstTickMs = now;
        // Start's first tick shows no cell yet: line 1 is where it begins.
        m_stretch->lineStart = qMax<qint64>(1, qint64(Module1::M) + 1);
    }
    m_stretch->lastTickMs = now;
    m_stretch->paceSetSum += paceSet();
}

// ---- The reading log ------------------------------------------------------------

void Practice::prepareRhythm()
{
    // One pass over the book, once for each book: never work per tick that grows with it.
    if (!m_settings.naturalRhythm || m_window->Book1->revision() == m_rhythmRevision)
        return;
    m_rhythm = reading::Rhythm::fromRows(m_window->Book1->rows());
    m_rhythmRevision = m_window->Book1->revision();
}

void Practice::readerStarted()
{
    prepareRhythm();
    StretchUnderWay stretch;
    stretch.start = WallClock();
    stretch.startMs = SteadyClock();
    stretch.book = m_settings.currentBookName;
    m_stretch = stretch;
}

void Practice::endStretch()
{
    const std::optional<StretchUnderWay> under = std::exchange(m_stretch, std::nullopt);
    if (!under)
        return;
    storage::Stretch stretch;
    stretch.start = under->start;
    stretch.durationMs = SteadyClock() - under->startMs;
    stretch.book = under->book;
    stretch.lineStart = under->lineStart;
    stretch.lineEnd = qint64(Module1::M) + 1;
    stretch.cells = under->cells;
    stretch.words = double(under->cells) * storage::WordsPerCell;
    if (under->cells > 0)
        stretch.paceSet = under->paceSetSum / double(under->cells);
    // From the first cell shown to the last: the wait before the first is not reading.
    if (under->cells > 1 && under->lastTickMs > under->firstTickMs) {
        stretch.paceAchieved = reading::wordsPerMinute(
            double(under->lastTickMs - under->firstTickMs) / double(under->cells - 1));
    }
    if (!storage::worthRecording(stretch))
        return;
    QString error;
    if (storage::appendStretch(storage::readingLogPath(), stretch, &error)) {
        if (ReadingLogWindow *log = existing<ReadingLogWindow>())
            log->addStretch(stretch);
    } else if (!std::exchange(m_toldLogFailure, true)) {
        // Once a run; reading goes on without its record.
        showMessage(m_window, error);
    }
}

void Practice::closing()
{
    leaveBook();
    endStretch();
}

double Practice::paceSet() const
{
    return reading::paceForSlider(m_window->Slider1->value());
}

std::optional<double> Practice::paceAchieved() const
{
    if (m_window->Timer1->mode() == Timer::Off)
        return std::nullopt;
    return m_meter.achieved(SteadyClock());
}

void Practice::showPaceTip(int sliderValue, bool now)
{
    const QString text = reading::paceText(reading::paceForSlider(sliderValue));
    Slider *slider = m_window->Slider1;
    slider->setToolTip(text);
    if (now)
        QToolTip::showText(QCursor::pos(), text, slider);
}

// ---- Each book's place -----------------------------------------------------------

void Practice::leaveBook()
{
    if (!m_settings.rememberPlaces || m_settings.currentBook.isEmpty())
        return;
    Window1 *w = m_window;
    storage::BookPlace place =
        m_settings.place(m_settings.currentBook).value_or(storage::BookPlace{});
    place.book = m_settings.currentBook;
    // A book opened and left unread keeps the line it had.
    if (!w->MLine->text().isEmpty())
        place.line = w->MLine->text();
    for (const reading::SpeedMode &mode : reading::speedModes()) {
        if (w->speedModeButton(mode)->value())
            place.speedMode = mode.name.toString();
    }
    place.speed = w->Slider1->value();
    m_settings.setPlace(place);
    saveSettings();
}

void Practice::arriveAtBook(const QString &shelfPath)
{
    const QString book = shelfPath.isEmpty() ? QString() : QFileInfo(shelfPath).absoluteFilePath();
    const QString name =
        shelfPath.isEmpty() ? m_pendingSourceName : QFileInfo(shelfPath).completeBaseName();
    if (m_settings.currentBook != book || m_settings.currentBookName != name) {
        m_settings.currentBook = book;
        m_settings.currentBookName = name;
        saveSettings();
    }
    const std::optional<storage::BookPlace> place = m_settings.place(book);
    if (book.isEmpty() || !m_settings.rememberPlaces || !place)
        return;
    Window1 *w = m_window;
    if (const reading::SpeedMode *mode = reading::speedModeNamed(place->speedMode)) {
        w->speedModeButton(*mode)->select();
        w->Slider1->setValue(place->speed);
    }
    const double line = reading::textToNumber(place->line);
    if (line >= 1 && line <= w->Book1->rowCount()) {
        // Right after start-up the button that resumes is still disabled.
        w->StartHere->setEnabled(true);
        w->StartLine->setText(place->line);
        w->LastTime->setText(place->line);
    }
}

void Practice::bookSavedAs(const QString &shelfPath)
{
    m_settings.currentBook = QFileInfo(shelfPath).absoluteFilePath();
    m_settings.currentBookName = QFileInfo(shelfPath).completeBaseName();
    saveSettings();
}

QString Practice::sourceBody(QString &&text, const QString &path)
{
    m_pendingSourceName = QFileInfo(path).fileName();
    if (m_settings.skipGutenberg)
        sources::skipGutenberg(text);
    return std::move(text);
}

// ---- Keys and drops --------------------------------------------------------------

bool Practice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_book && event->type() == QEvent::KeyPress) {
        const auto *press = static_cast<QKeyEvent *>(event);
        if (const std::optional<ReaderKey> key =
                reading::readerKeyFor(press->key(), press->modifiers())) {
            act(*key);
            return true;
        }
    } else if (watched == m_window &&
               (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (drag->mimeData()->hasUrls() &&
            !sources::droppedBookPath(drag->mimeData()->urls()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (watched == m_window && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString path = sources::droppedBookPath(drop->mimeData()->urls());
        if (!path.isEmpty()) {
            drop->acceptProposedAction();
            // Opened once the drop is over: the source's dialogs and progress window must
            // not run inside the drag's own event.
            QMetaObject::invokeMethod(
                m_window,
                [w = QPointer<Window1>(m_window), path] {
                    if (w)
                        w->openSource(path);
                },
                Qt::QueuedConnection);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
