// What a user sees of the base windows: whole captions, fixed sizes where the border is
// fixed, readable texts, the printer glyph, the preview's zoom list.
#include "forms/C_Form5.h"
#include "forms/C_Print_Form5.h"
#include "forms/PreviewLogic.h"
#include "forms/U_Preview.h"
#include "platform/ui/WindowLook.h"
#include "tests/support/WindowChecks.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using testsupport::expectFixedSize;
using testsupport::expectReadableTexts;
using testsupport::expectWholeCaptions;

// Gives the client area a label and a radio button, so the readable-text check has real contents
// to look at.
class Relatorio : public TF_Print_Form5 {
public:
    Relatorio()
    {
        auto* layout = new QVBoxLayout(clientArea());
        label = new QLabel(QStringLiteral("Período"), clientArea());
        radio = new QRadioButton(QStringLiteral("&Analítico"), clientArea());
        layout->addWidget(label);
        layout->addWidget(radio);
    }
    QLabel* label;
    QRadioButton* radio;
};

class Simples : public TF_Single_Form5 {
public:
    Simples()
    {
        auto* layout = new QVBoxLayout(clientArea());
        layout->addWidget(new QLabel(QStringLiteral("Texto"), clientArea()));
    }
};

TEST(WindowLook, PrintFormShowsWholeCaptionsReadableTextsAndKeepsItsSize)
{
    // A larger font than the windows were drawn for, as a desktop may use.
    QFont big = QApplication::font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    // The font is application-wide, so it is set before the window is built and put back at the
    // end of each pass. The second pass uses one and a half times the size.
    for (const QFont& f : {QApplication::font(), big}) {
        const QFont before = QApplication::font();
        QApplication::setFont(f);
        Relatorio w;
        w.show();
        expectWholeCaptions(w.ToolBar1);
        expectFixedSize(w);
        expectReadableTexts(w);
        // A larger font may make the window grow, but with neither font may it fall below 481 by
        // 199.
        EXPECT_GE(w.width(), 481);
        EXPECT_GE(w.height(), 199);
        w.close();
        QApplication::setFont(before);
    }
}

TEST(WindowLook, SingleFormStaysResizable)
{
    Simples w;
    w.show();
    // Room on both sides of the present width means that the user can make the window narrower and
    // wider.
    EXPECT_LT(w.minimumWidth(), w.width());
    EXPECT_GT(w.maximumWidth(), w.width());
    expectWholeCaptions(w.ToolBar1);
    expectReadableTexts(w);
}

TEST(WindowLook, ThePrintButtonShowsAPrinterNotABlankPage)
{
    Relatorio w;
    const QImage print = w.B_Imprime->icon().pixmap(16, 16).toImage();
    const QImage blank = w.style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16).toImage();
    ASSERT_FALSE(print.isNull());
    // Both images get the same format first, since a difference in format alone could make them
    // unequal.
    EXPECT_NE(print.convertToFormat(QImage::Format_ARGB32), blank.convertToFormat(QImage::Format_ARGB32));
    // An empty icon would also differ from the blank page, so pixels that are not fully
    // transparent are counted as well.
    int inked = 0;
    for (int y = 0; y < print.height(); ++y)
        for (int x = 0; x < print.width(); ++x) inked += qAlpha(print.pixel(x, y)) > 0;
    EXPECT_GT(inked, 40);
}

TEST(WindowLook, PreviewZoomListShowsItsLongestEntryWhole)
{
    TF_Preview preview;
    QComboBox* zoom = preview.zoomChooser;
    const QFontMetrics fm(zoom->font());
    int longest = 0;
    // Measured in the chooser's own font, since the width of a text depends on it.
    for (const QString& item : preview::zoomItems()) longest = std::max(longest, fm.horizontalAdvance(item));
    QStyleOptionComboBox opt;
    opt.initFrom(zoom);
    opt.rect = QRect(QPoint(), zoom->size());
    // Only the edit field counts: the arrow and the frame take part of the chooser's width.
    const QRect text = zoom->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, zoom);
    EXPECT_GE(text.width(), longest);
    // A wide enough chooser could still be cut off by its parents, so it must lie inside the
    // panel, and the panel inside the strip.
    EXPECT_TRUE(preview.zoomPanel->rect().contains(zoom->geometry()));
    EXPECT_TRUE(preview.navigationStrip->rect().contains(preview.zoomPanel->geometry()));
}

} // namespace
