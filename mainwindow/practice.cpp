#include "mainwindow/practice.h"

#include "mainwindow/readingview.h"
#include "platform/router.h"
#include "reading/numbers.h"
#include "reading/rowstore.h"
#include "reading/speedmodes.h"
#include "sources/booktitle.h"
#include "sources/booktypes.h"
#include "sources/gutenberg.h"
#include "sources/sourcetext.h"
#include "storage/bookidentity.h"
#include "storage/readinglog.h"
#include "widgets/dialogs.h"
#include "widgets/listbox.h"
#include "widgets/menus.h"
#include "windowlogic/controlkeys.h"
#include "windows/appearancewindow.h"
#include "windows/chapterswindow.h"
#include "windows/findwindow.h"
#include "windows/pacewindow.h"
#include "windows/readinglogwindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

using namespace platform;
using reading::ReaderKey;

namespace {

const QString RememberPlaces = QStringLiteral("PracticeRememberPlaces");
const QString SkipGutenberg = QStringLiteral("PracticeSkipGutenberg");
const QString NaturalRhythm = QStringLiteral("PracticeNaturalRhythm");

controlkeys::Control controlOf(const QWidget *widget)
{
    using controlkeys::Control;
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget) ||
        qobject_cast<const QPlainTextEdit *>(widget) ||
        qobject_cast<const QAbstractSpinBox *>(widget))
        return Control::TextField;
    if (qobject_cast<const QMenuBar *>(widget))
        return Control::MenuBar;
    if (qobject_cast<const QAbstractSlider *>(widget))
        return Control::Slider;
    if (qobject_cast<const QRadioButton *>(widget))
        return Control::RadioButton;
    if (qobject_cast<const QAbstractButton *>(widget))
        return Control::PushButton;
    return Control::Other;
}

} // namespace

Practice::Practice(ReadingView &view, QObject *parent)
    : QObject(parent), m_view(view), m_window(&view), m_settings(storage::practiceSettingsPath())
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    m_steadyClock = [clock] { return clock->elapsed(); };
    m_wallClock = [] { return QDateTime::currentDateTimeUtc(); };
    // The reading keys act wherever the focus is in the window, so they are caught before
    // any of its controls sees them.
    qApp->installEventFilter(this);
    view.setAcceptDrops(true);

    // Each at the moment the window tells it, before the window goes on: the place of the
    // book leaving is kept while the window still shows it.
    connect(&view, &ReadingView::bookLeaving, this, &Practice::leaveBook);
    connect(&view, &ReadingView::bookArrived, this, &Practice::arriveAtBook);
    connect(&view, &ReadingView::bookSavedOnShelf, this, &Practice::bookSavedAs);
    connect(&view, &ReadingView::currentBookReopened, this, &Practice::reopenCurrentBook);
    connect(
        &view, &ReadingView::sourceOpening, this,
        [this](const QString &, bool *readWhole) {
            // Cutting the Gutenberg end needs the end before the start is laid out.
            if (m_settings.skipGutenberg)
                *readWhole = true;
        },
        Qt::DirectConnection);
    connect(&view, &ReadingView::sourceRead, this, &Practice::readSource, Qt::DirectConnection);
    connect(&view, &ReadingView::closing, this, &Practice::closing);
    connect(&view, &ReadingView::structureChanged, this, &Practice::structureChanged);
    connect(&view, &ReadingView::ticked, this, &Practice::readerTicked);
    connect(&view, &ReadingView::timerRunningChanged, this, &Practice::timerRunningChanged);
    connect(&view, &ReadingView::speedChanged, this,
            [this](int value) { showPaceTip(value, false); });
    connect(&view, &ReadingView::speedDragged, this,
            [this](int value) { showPaceTip(value, true); });
    showPaceTip(view.speed().value, false);
    // A double-click on a cell offers its line to start with; a click keeps doing what it did.
    if (auto *book = qobject_cast<QAbstractItemView *>(view.bookView())) {
        connect(book, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex &cell) { offerRow(cell.row()); });
    }
    connect(&view, &ReadingView::bookArrived, this, [] {
        if (FindWindow *find = existing<FindWindow>())
            find->bookChanged();
    });

    // The look chosen last time; the window's own unless one was.
    m_view.setAppearance({reading::pageNamed(m_settings.appearancePage),
                          reading::faceNamed(m_settings.appearanceFace),
                          m_settings.appearanceSpan});
    setMenuItemChecked(RememberPlaces, m_settings.rememberPlaces);
    setMenuItemChecked(SkipGutenberg, m_settings.skipGutenberg);
    setMenuItemChecked(NaturalRhythm, m_settings.naturalRhythm);
    addMenuHandlers();
    addRecentBookHandlers();
    showRecentBooks();
    // Told once: the same thing stands in the way of saving, which is then not told again.
    if (const QString error = m_settings.readError(); !error.isEmpty()) {
        m_toldSaveFailure = true;
        showMessage(&m_view, error);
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
    key("PracticeNextChapter", ReaderKey::NextChapter);
    key("PracticePreviousChapter", ReaderKey::PreviousChapter);
    router.addAppHandler(QStringLiteral("PracticeChapters"), [self] {
        if (self)
            self->showChapters();
        return true;
    });
    router.addAppHandler(QStringLiteral("PracticePace"), [self] {
        if (self) {
            PaceWindow *pace = showShared<PaceWindow>();
            pace->setSources(
                [self] { return self ? self->paceSet() : 0.0; },
                [self] { return self ? self->paceAchieved() : std::optional<double>(); });
            pace->setWhere([self] { return self ? self->whereInBook() : QString(); });
            pace->refresh();
        }
        return true;
    });
    router.addAppHandler(QStringLiteral("PracticeAppearance"), [self] {
        if (self)
            self->showAppearance();
        return true;
    });
    router.addAppHandler(QStringLiteral("PracticeReadingLog"), [] {
        ReadingLogWindow::showLog();
        return true;
    });
    router.addAppHandler(QStringLiteral("PracticeFind"), [self] {
        if (self)
            self->showFind();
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

// ---- Find ------------------------------------------------------------------------

void Practice::showFind()
{
    FindWindow *find = showShared<FindWindow>();
    const QPointer<Practice> self(this);
    find->setBook([self] { return self ? self->m_view.rows() : reading::RowStore(); },
                  [self] { return self ? self->m_view.rowsRevision() : 0; });
    connect(find, &FindWindow::matchChosen, this, &Practice::goToMatch, Qt::UniqueConnection);
    find->focusSearch();
}

void Practice::goToMatch(int row)
{
    if (!offerRow(row))
        return;
    m_view.revealRow(row);
    // Where the reader starts it, with the button or Return.
    m_view.raise();
    m_view.activateWindow();
}

bool Practice::offerRow(int row)
{
    if (row < 0 || row >= m_view.rows().rowCount())
        return false;
    m_view.offerStartLine(QString::number(qint64(row) + 1));
    return true;
}

void Practice::toggle(const QString &item, bool &setting)
{
    setting = !setting;
    setMenuItemChecked(item, setting);
    saveSettings();
}

void Practice::setClocks(std::function<qint64()> steady, std::function<QDateTime()> wall)
{
    m_steadyClock = std::move(steady);
    m_wallClock = std::move(wall);
}

void Practice::showAppearance()
{
    AppearanceWindow *window = showShared<AppearanceWindow>();
    window->setAppearance(m_view.appearance());
    const QPointer<Practice> self(this);
    window->chosen = [self](const reading::Appearance &appearance) {
        if (!self)
            return;
        self->m_view.setAppearance(appearance);
        self->m_settings.appearancePage = reading::pageName(appearance.page);
        self->m_settings.appearanceFace = reading::faceName(appearance.face);
        self->m_settings.appearanceSpan = appearance.span;
        self->saveSettings();
    };
}

void Practice::saveSettings()
{
    QString error;
    if (m_settings.save(&error))
        return;
    // Once a run: the reader can do nothing about it mid-book, and the practice aids work
    // on without their file.
    if (!std::exchange(m_toldSaveFailure, true))
        showMessage(&m_view, error);
}

// ---- The reading keys ------------------------------------------------------------

bool Practice::act(ReaderKey key)
{
    const reading::ReaderPosition at = m_view.readerPosition();
    const qint32 rows = m_view.rows().rowCount();
    const auto move = [&](reading::ReaderPosition to) {
        if (rows == 0)
            return false;
        m_view.moveReaderTo(to);
        return true;
    };
    switch (key) {
    case ReaderKey::PauseContinue:
        return m_view.pressPauseContinue();
    case ReaderKey::NextChapter:
    case ReaderKey::PreviousChapter:
        return goToChapter(key == ReaderKey::NextChapter ? 1 : -1);
    case ReaderKey::Beginning:
        return m_view.pressStartAtBeginning();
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
        const reading::SpeedSetting now = m_view.speed();
        if (now.mode.isEmpty())
            return false;
        const reading::SpeedSetting to = reading::stepSpeed(now, key == ReaderKey::Faster ? 1 : -1);
        if (to.mode != now.mode)
            m_view.selectSpeedMode(*reading::speedModeNamed(to.mode));
        m_view.setSpeedValue(to.value);
        return true;
    }
    }
    return false;
}

// ---- The pace --------------------------------------------------------------------

void Practice::readerTicked()
{
    const qint64 now = m_steadyClock();
    const reading::ReaderPosition at = m_view.readerPosition();
    m_meter.tick(now);
    if (m_stretch) {
        if (m_stretch->cells++ == 0) {
            m_stretch->firstTickMs = now;
            // Start's first tick shows no cell yet: line 1 is where it begins.
            m_stretch->lineStart = qMax<qint64>(1, qint64(at.row) + 1);
        }
        m_stretch->lastTickMs = now;
        m_stretch->paceSetSum += paceSet();
        m_stretch->words += wordsShownAt(at);
    }
    // How long the cell just shown stays: the period set, weighted by what it holds.
    if (m_settings.naturalRhythm && m_view.isTimerRunning()) {
        m_view.setTimerPeriod(m_rhythm.periodMs(reading::Rhythm::cellIndex(at.row, at.columnZero),
                                                reading::timerPeriodMs(m_view.speed().value)));
    }
    tellWhere();
    if (ChaptersWindow *chapters = existing<ChaptersWindow>(); chapters && chapters->isVisible())
        chapters->setReading(rowsReading());
}

void Practice::timerRunningChanged(bool running)
{
    if (running) {
        readerStarted();
    } else {
        m_meter.breakRun();
        endStretch();
    }
}

// ---- The reading log ------------------------------------------------------------

void Practice::prepareRhythm()
{
    // One pass over the book, once for each book: never work per tick that grows with it.
    if (!m_settings.naturalRhythm || m_view.rowsRevision() == m_rhythmRevision)
        return;
    m_rhythm = reading::Rhythm::fromRows(m_view.rows(), m_view.bookStructure().pauses);
    m_rhythmRevision = m_view.rowsRevision();
}

void Practice::readerStarted()
{
    prepareRhythm();
    StretchUnderWay stretch;
    stretch.start = m_wallClock();
    stretch.startMs = m_steadyClock();
    stretch.book = m_settings.currentBookName;
    stretch.bookId = m_settings.currentBookId;
    m_stretch = stretch;
}

void Practice::endStretch()
{
    const std::optional<StretchUnderWay> under = std::exchange(m_stretch, std::nullopt);
    if (!under)
        return;
    ChaptersWindow *chapters = existing<ChaptersWindow>();
    if (chapters)
        chapters->setReading(std::nullopt);
    storage::Stretch stretch;
    stretch.start = under->start;
    stretch.durationMs = m_steadyClock() - under->startMs;
    stretch.book = under->book;
    stretch.bookId = under->bookId;
    stretch.rows = m_view.rows().rowCount();
    stretch.lineStart = under->lineStart;
    stretch.lineEnd = qint64(m_view.readerPosition().row) + 1;
    stretch.cells = under->cells;
    stretch.words = under->words;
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
        if (const std::optional<rowsread::RowRun> rows = rowsread::rowsOf(stretch, stretch.rows);
            rows && chapters)
            chapters->addRead(*rows);
    } else if (!std::exchange(m_toldLogFailure, true)) {
        // Once a run; reading goes on without its record.
        showMessage(&m_view, error);
    }
}

void Practice::closing()
{
    leaveBook();
    endStretch();
}

double Practice::wordsShownAt(reading::ReaderPosition at) const
{
    const reading::RowStore &rows = m_view.rows();
    if (at.row < 0 || at.row >= rows.rowCount())
        return 0;
    QByteArray scratch;
    return reading::wordsIn(
        QString::fromUtf8(rows.cellUtf8(at.row, at.columnZero ? 0 : 1, scratch)));
}

double Practice::paceSet() const
{
    return reading::paceForSlider(m_view.speed().value);
}

std::optional<double> Practice::paceAchieved() const
{
    if (!m_view.isTimerRunning())
        return std::nullopt;
    return m_meter.achieved(m_steadyClock());
}

void Practice::showPaceTip(int sliderValue, bool now)
{
    m_view.setSpeedTip(reading::paceText(reading::paceForSlider(sliderValue)), now);
}

// ---- Each book's place -----------------------------------------------------------

void Practice::leaveBook()
{
    const QString file = m_settings.currentBook;
    const QString id = m_settings.currentBookId;
    // With the view empty, as at start-up, the current book is not in view: what the window
    // shows, such as the speed, is not its own.
    if ((file.isEmpty() && id.isEmpty()) || m_view.rows().rowCount() == 0)
        return;
    updateRecentBook();
    if (m_settings.rememberPlaces) {
        storage::BookPlace place = m_settings.place(id, file).value_or(storage::BookPlace{});
        // Kept by the book's content; by its path only when that could not be read.
        place.book = id.isEmpty() ? file : id;
        place.file = id.isEmpty() ? QString() : file;
        // A book opened and left unread keeps the line it had.
        if (const QString line = m_view.lineShown(); !line.isEmpty())
            place.line = line;
        const reading::SpeedSetting speed = m_view.speed();
        if (!speed.mode.isEmpty())
            place.speedMode = speed.mode.toString();
        place.speed = speed.value;
        m_settings.setPlace(place);
    }
    saveSettings();
}

void Practice::becomeCurrent(const QString &file, const QString &name)
{
    m_settings.currentBook = file;
    // Read afresh each time: the file may have changed since the book was last in view.
    m_settings.currentBookId = storage::bookIdentity(file).value_or(QString());
    m_settings.currentBookName = name;
    readLogForChapters();
}

void Practice::arriveAtBook(const QString &shelfPath)
{
    const bool onShelf = !shelfPath.isEmpty();
    const QString file = onShelf ? QFileInfo(shelfPath).absoluteFilePath() : m_pendingSource;
    const QString name = onShelf ? QFileInfo(shelfPath).completeBaseName() : m_pendingSourceName;
    becomeCurrent(file, name);
    noteRecentBook(onShelf ? name : m_pendingTitle, onShelf);
    saveSettings();
    putPlaceBack();
}

void Practice::reopenCurrentBook()
{
    // A book the program before identities kept by its path on the eBookshelf: known by its
    // content from now on.
    if (m_settings.currentBookId.isEmpty() && !m_settings.currentBook.isEmpty()) {
        if (const std::optional<QString> id = storage::bookIdentity(m_settings.currentBook)) {
            m_settings.currentBookId = *id;
            saveSettings();
        }
    }
    readLogForChapters();
    putPlaceBack();
}

void Practice::putPlaceBack()
{
    if (!m_settings.rememberPlaces || m_view.rows().rowCount() == 0)
        return;
    const std::optional<storage::BookPlace> place =
        m_settings.place(m_settings.currentBookId, m_settings.currentBook);
    if (!place)
        return;
    if (const reading::SpeedMode *mode = reading::speedModeNamed(place->speedMode)) {
        m_view.selectSpeedMode(*mode);
        m_view.setSpeedValue(place->speed);
    }
    const double line = reading::textToNumber(place->line);
    if (line >= 1 && line <= m_view.rows().rowCount())
        m_view.offerStartLine(place->line);
}

void Practice::bookSavedAs(const QString &shelfPath)
{
    // The source keeps its place, and the book on the shelf takes it on from here.
    leaveBook();
    const QFileInfo shelf(shelfPath);
    becomeCurrent(shelf.absoluteFilePath(), shelf.completeBaseName());
    saveSettings();
}

void Practice::readSource(const QString &path, sources::SourceText *source)
{
    m_pendingSource = QFileInfo(path).absoluteFilePath();
    m_pendingSourceName = QFileInfo(path).fileName();
    // From the text as read, before the Gutenberg header that holds it is cut.
    m_pendingTitle = sources::bookTitle(path, source->text);
    if (m_settings.skipGutenberg)
        sources::skipGutenberg(*source);
}

// ---- Keys and drops --------------------------------------------------------------

bool Practice::takesReadingKey(const QObject *watched, int key) const
{
    if (!watched->isWidgetType())
        return false;
    const auto *widget = static_cast<const QWidget *>(watched);
    if (widget->window() != m_window)
        return false;
    // A key the control with the focus had no use for just then (Up in a one-line field) is
    // passed on to the controls around it: it is still that control's.
    if (const QWidget *focus = widget->window()->focusWidget();
        focus && focus != widget && widget->isAncestorOf(focus))
        widget = focus;
    const QWidget *book = m_view.bookView();
    if (widget == book || book->isAncestorOf(widget))
        return true;
    return m_view.rows().rowCount() > 0 && !controlkeys::keepsKey(controlOf(widget), key);
}

bool Practice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *press = static_cast<QKeyEvent *>(event);
        const std::optional<ReaderKey> key =
            reading::readerKeyFor(press->key(), press->modifiers());
        if (key && takesReadingKey(watched, press->key())) {
            act(m_view.bookView()->isRightToLeft() ? reading::inRightToLeftBook(*key) : *key);
            return true;
        }
    } else if (watched == m_window && event->type() == QEvent::DragEnter) {
        auto *drag = static_cast<QDragEnterEvent *>(event);
        m_draggedBook = sources::droppedBookPath(drag->mimeData()->urls());
        if (!m_draggedBook.isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (watched == m_window && event->type() == QEvent::DragMove) {
        if (!m_draggedBook.isEmpty()) {
            static_cast<QDragMoveEvent *>(event)->acceptProposedAction();
            return true;
        }
    } else if (watched == m_window && event->type() == QEvent::DragLeave) {
        m_draggedBook.clear();
    } else if (watched == m_window && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        m_draggedBook.clear();
        const QString path = sources::droppedBookPath(drop->mimeData()->urls());
        if (!path.isEmpty()) {
            drop->acceptProposedAction();
            // Opened once the drop is over: the source's dialogs and progress window must
            // not run inside the drag's own event.
            QMetaObject::invokeMethod(
                this, [this, path] { m_view.openSource(path); }, Qt::QueuedConnection);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
