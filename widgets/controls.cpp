#include "widgets/controls.h"

#include <QFocusEvent>
#include <QMouseEvent>

#include <QButtonGroup>
#include <QHeaderView>

namespace platform {

PushButton::PushButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    setAutoDefault(false);
    // A click leaves the focus where it was, so that a key pressed next goes where the
    // reader left it; Tab still reaches the button, and Return then presses it.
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

void PushButton::focusInEvent(QFocusEvent *event)
{
    m_focusedByKeyboard =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QPushButton::focusInEvent(event);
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
        if (m_mouseDown)
            m_changedWhileDown = true;
        else if (ValueChanged)
            ValueChanged();
    });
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
    if (std::exchange(m_changedWhileDown, false) && ValueChanged)
        ValueChanged();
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
