#include "widgets/controls.h"

#include "windowlogic/controlkeys.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <QButtonGroup>
#include <QHeaderView>

namespace platform {

PushButton::PushButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    setAutoDefault(false);
    // A click leaves the focus where it was, so that a key pressed next goes where the
    // reader left it; Tab still reaches the button, for Space.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        if (Action)
            Action();
    });
}

void PushButton::press()
{
    if (Action)
        Action();
}

void PushButton::setDefault(bool isDefault)
{
    if (isDefault) {
        for (auto *other : window()->findChildren<PushButton *>())
            if (other != this)
                other->QPushButton::setDefault(false);
    }
    QPushButton::setDefault(isDefault);
}

RadioButton::RadioButton(const QString &caption, QWidget *parent) : QRadioButton(caption, parent)
{
    connect(this, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked && !m_selectingFromCode && Action)
            Action();
    });
}

void RadioButton::makeGroup(std::initializer_list<RadioButton *> buttons)
{
    if (buttons.size() == 0)
        return;
    auto *group = new QButtonGroup((*buttons.begin())->parent());
    group->setExclusive(true);
    for (RadioButton *button : buttons) {
        button->setAutoExclusive(false);
        group->addButton(button);
    }
}

void RadioButton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    // Qt moves only among the buttons of a group that Tab reaches, and Tab reaches only the one
    // selected: the arrows are taken here, and at the group's edge do nothing.
    event->accept();
    QButtonGroup *buttons = group();
    if (!buttons)
        return;
    QList<QAbstractButton *> shown;
    QList<QRect> places;
    for (QAbstractButton *button : buttons->buttons()) {
        if (button->isEnabled() && button->isVisible()) {
            shown << button;
            places << QRect(button->mapTo(window(), QPoint()), button->size());
        }
    }
    const std::optional<qsizetype> to =
        controlkeys::buttonInDirection(places, shown.indexOf(this), key);
    if (!to)
        return;
    QAbstractButton *next = shown[*to];
    next->setFocus(key == Qt::Key_Left || key == Qt::Key_Up ? Qt::BacktabFocusReason
                                                            : Qt::TabFocusReason);
    // The selection goes with the focus, as in any group of radio buttons.
    if (isChecked())
        next->click();
}

void RadioButton::select()
{
    m_selectingFromCode = true;
    setChecked(true);
    m_selectingFromCode = false;
    if (Action)
        Action();
}

Slider::Slider(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    setTracking(false);
    setTickPosition(QSlider::NoTicks);
    connect(this, &QSlider::valueChanged, this, [this] {
        if (m_mouseDown || m_keyDown)
            m_changedWhileDown = true;
        else if (ValueChanged)
            ValueChanged();
    });
}

void Slider::reportHeldChange()
{
    if (m_mouseDown || m_keyDown)
        return;
    if (std::exchange(m_changedWhileDown, false) && ValueChanged)
        ValueChanged();
}

void Slider::mousePressEvent(QMouseEvent *event)
{
    m_mouseDown = true;
    QSlider::mousePressEvent(event);
}

void Slider::mouseReleaseEvent(QMouseEvent *event)
{
    QSlider::mouseReleaseEvent(event);
    // Only when no button is left down: the release of one of two buttons ends nothing.
    if (event->buttons() != Qt::NoButton)
        return;
    m_mouseDown = false;
    reportHeldChange();
}

void Slider::keyPressEvent(QKeyEvent *event)
{
    // Qt moves the slider at each press, and a held key repeats it: the change is told once
    // the key is let go, as a drag's is, so that a handler with work to do (the dim
    // slider's reloads the book) does it once.
    const bool first = m_keyDown == 0;
    if (first)
        m_keyDown = event->key();
    QSlider::keyPressEvent(event);
    if (first && !event->isAccepted())
        m_keyDown = 0; // not a key the slider moves by
}

void Slider::keyReleaseEvent(QKeyEvent *event)
{
    QSlider::keyReleaseEvent(event);
    if (!event->isAutoRepeat() && event->key() == m_keyDown) {
        m_keyDown = 0;
        reportHeldChange();
    }
}

void Slider::focusOutEvent(QFocusEvent *event)
{
    // The key's release goes where the focus went.
    m_keyDown = 0;
    reportHeldChange();
    QSlider::focusOutEvent(event);
}

TextField::TextField(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (TextChange)
            TextChange();
    });
}

QTableView *makeRowTable(QWidget *parent, QAbstractItemModel *model, const QString &name)
{
    auto *table = new QTableView(parent);
    table->setAccessibleName(name);
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->setShowGrid(false);
    table->setCornerButtonEnabled(false);
    QHeaderView *rows = table->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setHighlightSections(false);
    return table;
}

QLabel *makeLabel(QWidget *parent, const QString &text, Qt::Alignment alignment, Face face)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(alignment | Qt::AlignVCenter);
    setFace(label, face);
    return label;
}

} // namespace platform
