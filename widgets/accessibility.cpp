/*
 * Makes a QLabel read out as a caption with a value. makeReadOut marks the label with a dynamic
 * property and gives it the caption as its accessible name. On the first call it also installs a
 * factory that wraps each marked label in ReadOut. ReadOut reports the label's text as the
 * accessible value and adds the read-only state.
 */
#include "widgets/accessibility.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace platform {

namespace {

constexpr char ReadOutProperty[] = "quickleafReadOut";

// A label's own interface names it by its text, which for a read-out is only a number.
class ReadOut : public QAccessibleWidget
{
public:
    explicit ReadOut(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return static_cast<QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }
};

QAccessibleInterface *readOutFactory(const QString &, QObject *object)
{
    auto *label = qobject_cast<QLabel *>(object);
    // Returning null for any unmarked label or other object leaves it to the interfaces Qt would
    // otherwise create.
    if (label && label->property(ReadOutProperty).toBool())
        return new ReadOut(label);
    return nullptr;
}

} // namespace

void makeReadOut(QLabel *label, const QString &caption)
{
    // A function-local static is initialised once, so the factory is installed on the first call
    // only.
    static const bool installed = [] {
        QAccessible::installFactory(readOutFactory);
        return true;
    }();
    Q_UNUSED(installed);
    label->setProperty(ReadOutProperty, true);
    label->setAccessibleName(caption);
}

} // namespace platform
