#pragma once

#include "widgets/fonts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableView>

#include <functional>
#include <initializer_list>

namespace platform {

// A push button whose Action also runs when code presses it. At most one button of
// a window is its default button, the one Return or Enter presses (see Window).
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButton(const QString &caption, QWidget *parent = nullptr);

    std::function<void()> Action;

    // Runs Action as a click would, even while the button is disabled.
    void press();
    // Making a button the default takes the role from any other button of its window.
    void setDefault(bool isDefault);
    // Whether the user moved the focus here with Tab: then Return presses this button
    // rather than the default one.
    bool focusedByKeyboard() const { return hasFocus() && m_focusedByKeyboard; }

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    bool m_focusedByKeyboard = false;
};

// A radio button whose Action runs when the user selects it and every time code
// selects it, also when it is already selected: handlers that put a mode in force
// rely on that.
class RadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit RadioButton(const QString &caption, QWidget *parent = nullptr);

    std::function<void()> Action;

    bool value() const { return isChecked(); }
    void select();

    // Makes the buttons one group of which exactly one is selected, whatever their
    // parent: our windows place every control in the content area.
    static void makeGroup(std::initializer_list<RadioButton *> buttons);

private:
    bool m_selectingFromCode = false;
};

// An integer slider that holds its value within its range and reports every change
// of it, the user's or the code's, through ValueChanged. It does not report while
// the user drags, so a drag ends in one change.
class Slider : public QSlider
{
    Q_OBJECT
public:
    explicit Slider(QWidget *parent = nullptr);

    // Runs on every change of the value, code's too; a change made with the mouse runs it
    // once the button is released.
    std::function<void()> ValueChanged;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // A handler that shows a message box while the button is down would take the release
    // from the slider, which would then page on to the pointer by itself.
    bool m_mouseDown = false;
    bool m_changedWhileDown = false;
};

// A one-line text field; TextChange runs on every change of its text, code's too.
class TextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);

    std::function<void()> TextChange;
};

// A label of the given text, alignment (always centred vertically) and face.
QLabel *makeLabel(QWidget *parent, const QString &text, Qt::Alignment alignment,
                  Face face = Face::System);

// A table of `model`'s rows, one chosen at a time and none edited, named `name` for assistive
// technology: no grid, no row headers, and rows of one fixed height, so that a model of many
// thousand rows opens and scrolls as fast as a short one.
QTableView *makeRowTable(QWidget *parent, QAbstractItemModel *model, const QString &name);

} // namespace platform
