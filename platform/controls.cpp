/*
 * Wraps Qt's push button, radio button, slider and line edit so that each runs an optional
 * std::function (Action, ValueChanged, TextChange) instead of exposing signals, and does nothing
 * while that function is empty. PushButton runs Action on a click and on press() alike.
 * RadioButton runs Action once whenever it becomes checked, whether the user checked it or
 * select() did. makeLabel builds a vertically centred label in a given face.
 */
#include "platform/controls.h"

#include <QButtonGroup>

namespace platform {

PushButton::PushButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    // Kept from becoming the default just by taking focus; only setDefault below chooses the
    // default.
    setAutoDefault(false);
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
    // Clears the default flag on every other PushButton in the same window, so at most one of them
    // is the default.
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
        // toggled also fires on unchecking, hence the checked test; m_selectingFromCode stops
        // select() from running Action twice.
        if (checked && !m_selectingFromCode && Action)
            Action();
    });
}

void RadioButton::makeGroup(std::initializer_list<RadioButton *> buttons)
{
    if (buttons.size() == 0)
        return;
    // The group is parented to the first button's parent, so it is deleted with that widget;
    // auto-exclusivity is turned off so that the group alone keeps one button checked.
    auto *group = new QButtonGroup((*buttons.begin())->parent());
    group->setExclusive(true);
    for (RadioButton *button : buttons) {
        button->setAutoExclusive(false);
        group->addButton(button);
    }
}

void RadioButton::select()
{
    // setChecked would emit toggled and run Action through the connection above; the flag mutes
    // that, and Action then runs once below, even when the button was already checked.
    m_selectingFromCode = true;
    setChecked(true);
    m_selectingFromCode = false;
    if (Action)
        Action();
}

Slider::Slider(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    // With tracking off, dragging reports only on release; setValue from code still emits
    // valueChanged and so runs ValueChanged.
    setTracking(false);
    setTickPosition(QSlider::NoTicks);
    connect(this, &QSlider::valueChanged, this, [this] {
        if (ValueChanged)
            ValueChanged();
    });
}

TextField::TextField(QWidget *parent) : QLineEdit(parent)
{
    // textChanged also fires for text set from code, not only for typing.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (TextChange)
            TextChange();
    });
}

QLabel *makeLabel(QWidget *parent, const QString &text, Qt::Alignment alignment, Face face)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(alignment | Qt::AlignVCenter);
    setFace(label, face);
    return label;
}

} // namespace platform
