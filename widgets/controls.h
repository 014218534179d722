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
// a window is its default button, the one Return or Enter presses wherever the focus is,
// also on another button reached with Tab (see Window).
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

protected:
    // The arrows move the selection to the next button that way in the group, and at the
    // group's edge do nothing: they are the button's keys even there.
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_selectingFromCode = false;
};

// An integer slider that holds its value within its range and reports every change
// of it, the user's or the code's, through ValueChanged. It does not report while
// the user drags or holds a key down, so a drag, or a key held, ends in one change.
class Slider : public QSlider
{
    Q_OBJECT
public:
    explicit Slider(QWidget *parent = nullptr);

    // Runs on every change of the value, code's too; a change made with the mouse runs it
    // once the button is released, one made with a key once the key is.
    std::function<void()> ValueChanged;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Reports a change made while the mouse or a key was down, once neither is.
    void reportHeldChange();

    // A handler that shows a message box while the button is down would take the release
    // from the slider, which would then page on to the pointer by itself.
    bool m_mouseDown = false;
    // The key whose release ends the change under way; 0 for none.
    int m_keyDown = 0;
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
