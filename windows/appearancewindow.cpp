/*
 * Lets the reader pick the reading view's page, face and eye span from three radio groups, and
 * reports each pick through the chosen callback. Each button's Action calls choose(), which reads
 * all three groups back into a fresh reading::Appearance. setAppearance marks the buttons from a
 * given Appearance while m_showing keeps choose() quiet. The OpenDyslexic button exists only where
 * its first family is installed, so every use of m_dyslexic checks it for null.
 */
#include "windows/appearancewindow.h"

#include "widgets/controls.h"

#include <QFontDatabase>
#include <QLabel>

#include <algorithm>

using namespace platform;

AppearanceWindow::AppearanceWindow()
{
    setWindowTitle(tr("Appearance"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedContentSize(440, 176);
    QWidget *area = content();
    const int fixed = LockLeft | LockTop;

    place(makeLabel(area, tr("Page"), Qt::AlignLeft, Face::SystemBold), 16, 12, 120, 20, fixed);
    m_light = new RadioButton(tr("Light"), area);
    m_sepia = new RadioButton(tr("Sepia"), area);
    m_dark = new RadioButton(tr("Dark"), area);
    int top = 36;
    for (RadioButton *button : {m_light, m_sepia, m_dark}) {
        place(button, 24, top, 112, 22, fixed);
        top += 26;
    }
    RadioButton::makeGroup({m_light, m_sepia, m_dark});

    place(makeLabel(area, tr("Face"), Qt::AlignLeft, Face::SystemBold), 150, 12, 140, 20, fixed);
    m_sans = new RadioButton(tr("Sans serif"), area);
    m_serif = new RadioButton(tr("Serif"), area);
    // Offered where it is installed (Debian's fonts-opendyslexic), not required.
    const bool dyslexic =
        !reading::faceFamilies(reading::Face::OpenDyslexic).isEmpty() &&
        QFontDatabase::families().contains(
            reading::faceFamilies(reading::Face::OpenDyslexic).constFirst(), Qt::CaseInsensitive);
    // Without this button, m_dyslexic stays null and the face group below holds only two buttons.
    if (dyslexic)
        m_dyslexic = new RadioButton(QStringLiteral("OpenDyslexic"), area);
    top = 36;
    // Skipping a null m_dyslexic keeps the buttons that are shown stacked without a gap.
    for (RadioButton *button : {m_sans, m_serif, m_dyslexic}) {
        if (!button)
            continue;
        place(button, 158, top, 132, 22, fixed);
        top += 26;
    }
    if (m_dyslexic)
        RadioButton::makeGroup({m_sans, m_serif, m_dyslexic});
    else
        RadioButton::makeGroup({m_sans, m_serif});

    // The eye span: how many positions a cell's words may take.
    place(makeLabel(area, tr("Span"), Qt::AlignLeft, Face::SystemBold), 300, 12, 130, 20, fixed);
    top = 36;
    // There is one button per entry of reading::Spans, in the same order, so m_spans[i] stands for
    // reading::Spans[i]; spanButton and choose rely on that.
    for (const int span : reading::Spans) {
        auto *button = new RadioButton(tr("%1 positions").arg(span), area);
        place(button, 308, top, 124, 22, fixed);
        top += 26;
        m_spans.append(button);
        button->Action = [this] { choose(); };
    }
    RadioButton::makeGroup({m_spans[0], m_spans[1], m_spans[2], m_spans[3]});

    QLabel *note =
        makeLabel(area, tr("The reading window's own look is Light, Sans serif and 24 positions."),
                  Qt::AlignLeft, Face::System);
    note->setWordWrap(true);
    place(note, 16, 134, 408, 36, fixed);

    // The span buttons got their Action in their own loop.
    for (RadioButton *button : {m_light, m_sepia, m_dark, m_sans, m_serif, m_dyslexic}) {
        if (button)
            button->Action = [this] { choose(); };
    }
}

RadioButton *AppearanceWindow::pageButton(reading::Page page) const
{
    switch (page) {
    case reading::Page::Sepia:
        return m_sepia;
    case reading::Page::Dark:
        return m_dark;
    case reading::Page::Light:
        break;
    }
    // Light, and any page outside the cases, end here, so the result is never null.
    return m_light;
}

RadioButton *AppearanceWindow::faceButton(reading::Face face) const
{
    switch (face) {
    case reading::Face::Serif:
        return m_serif;
    case reading::Face::OpenDyslexic:
        return m_dyslexic;
    case reading::Face::Sans:
        break;
    }
    return m_sans;
}

RadioButton *AppearanceWindow::spanButton(int span) const
{
    // The span's position in reading::Spans is its index in m_spans, so the third entry gives
    // m_spans[2]. A span not in the list gives null.
    const auto *at = std::find(std::begin(reading::Spans), std::end(reading::Spans), span);
    return at == std::end(reading::Spans) ? nullptr
                                          : m_spans.value(at - std::begin(reading::Spans));
}

void AppearanceWindow::setAppearance(const reading::Appearance &appearance)
{
    // While this is set, choose() returns at once, so these selects are not reported as the
    // reader's own choice.
    m_showing = true;
    // With no button for the span, the span group keeps what it had selected.
    if (RadioButton *span = spanButton(reading::spanFrom(appearance.span)))
        span->select();
    pageButton(appearance.page)->select();
    // A face without a button (OpenDyslexic where it is not installed) is shown as Sans.
    if (RadioButton *face = faceButton(appearance.face))
        face->select();
    else
        m_sans->select();
    m_showing = false;
}

void AppearanceWindow::choose()
{
    if (m_showing || !chosen)
        return;
    reading::Appearance appearance;
    appearance.page = m_sepia->value()  ? reading::Page::Sepia
                      : m_dark->value() ? reading::Page::Dark
                                        : reading::Page::Light;
    appearance.face = m_serif->value()                    ? reading::Face::Serif
                      : m_dyslexic && m_dyslexic->value() ? reading::Face::OpenDyslexic
                                                          : reading::Face::Sans;
    // The span that results is that of the last selected button. With none selected, it keeps the
    // default reading::Appearance value.
    for (qsizetype i = 0; i < m_spans.size(); ++i) {
        if (m_spans[i]->value())
            appearance.span = reading::Spans[i];
    }
    chosen(appearance);
}
