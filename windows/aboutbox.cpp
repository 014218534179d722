/*
 * Builds the fixed-size About window: bold Arial labels for the name and version, a credits label,
 * and two buttons that open the author's mail address and the maker's web site. Every control sits
 * at a fixed position locked to the top left. The constructor wires the buttons' Action callbacks
 * and fills in the version label last, once that label exists.
 */
#include "windows/aboutbox.h"

#include "widgets/dialogs.h"
#include "windowlogic/addresses.h"

using namespace platform;

namespace {

QLabel *arialLabel(QWidget *parent, const QString &text, Qt::Alignment alignment, double pixels)
{
    // Bold is set on a copy of the label's font, and the pixel size is passed to setPixelSize with
    // the label's own logical vertical DPI, so setFont must follow for either change to show.
    QLabel *label = makeLabel(parent, text, alignment, Face::Arial);
    QFont font = label->font();
    font.setBold(true);
    setPixelSize(font, pixels, label->logicalDpiY());
    label->setFont(font);
    return label;
}

} // namespace

AboutBox::AboutBox()
{
    setWindowTitle(tr("About..."));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedContentSize(264, 258);
    QWidget *area = content();
    const int fixed = LockLeft | LockTop;

    StaticText1 = arialLabel(area, tr("Quickleaf"), Qt::AlignHCenter, 30);
    place(StaticText1, 20, 20, 224, 45, fixed);
    StaticText3 = arialLabel(area, tr("Version:"), Qt::AlignLeft, 12);
    place(StaticText3, 72, 60, 56, 20, fixed);
    // Created empty; StaticText4_Open fills it with the long version text.
    StaticText4 = arialLabel(area, QString(), Qt::AlignRight, 12);
    place(StaticText4, 131, 60, 61, 20, fixed);
    StaticText2 = makeLabel(area,
                            tr("Developer") + u'\n' + tr("Quickleaf team") + u'\n' + u'\n' +
                                tr("Senior tester") + u'\n' + tr("First readers"),
                            Qt::AlignHCenter);
    // A translation longer than the narrow column wraps rather than losing letters.
    StaticText2->setWordWrap(true);
    place(StaticText2, 80, 86, 104, 87, fixed);
    PushButton1 = new PushButton(tr("Email Author"), area);
    setFace(PushButton1, Face::SystemBold);
    place(PushButton1, 72, 180, 120, 21, fixed);
    PushButton2 = new PushButton(tr("Visit Web Site"), area);
    setFace(PushButton2, Face::SystemBold);
    place(PushButton2, 72, 217, 120, 21, fixed);

    PushButton1->Action = [this] { PushButton1_Action(); };
    PushButton2->Action = [this] { PushButton2_Action(); };
    StaticText4_Open();
}

void AboutBox::StaticText4_Open()
{
    StaticText4->setText(addresses::programVersion().longText);
}

void AboutBox::PushButton1_Action()
{
    openAddress(addresses::authorMail());
}

void AboutBox::PushButton2_Action()
{
    openAddress(addresses::makerSite());
}
