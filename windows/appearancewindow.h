#pragma once

#include "reading/appearance.h"
#include "widgets/window.h"

#include <functional>

namespace platform {
class RadioButton;
}

// The reading view's look as the reader chooses it: the page (light, sepia or dark) and the
// face of the text. Each choice is put in force as it is made.
class AppearanceWindow : public platform::Window
{
    Q_OBJECT
public:
    AppearanceWindow();

    // Shows `appearance` as chosen; `chosen` hears each choice the reader makes.
    void setAppearance(const reading::Appearance &appearance);
    std::function<void(const reading::Appearance &)> chosen;

    platform::RadioButton *pageButton(reading::Page page) const;
    // None for OpenDyslexic where it is not installed.
    platform::RadioButton *faceButton(reading::Face face) const;
    // None for a span that is not one of reading::Spans.
    platform::RadioButton *spanButton(int span) const;

private:
    void choose();

    platform::RadioButton *m_light;
    platform::RadioButton *m_sepia;
    platform::RadioButton *m_dark;
    platform::RadioButton *m_sans;
    platform::RadioButton *m_serif;
    platform::RadioButton *m_dyslexic = nullptr;
    QList<platform::RadioButton *> m_spans; // as reading::Spans
    bool m_showing = false;
};
