// The toolkit pieces under the dialog: the scroll bar's range, the persistent picture box, labels
// and closing with the query first.

#include "platform/toolkit/controls.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

#include "fake_host.h"
#include "test_pixels.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/qt_controls.h"
#include "platform/base/qt_image.h"
#include "platform/toolkit/qt_controls.h"

namespace fendra::testing {
namespace {

TEST(ScrollBar, MinimumAboveMaximumRunsUpwards)
{
    ScrollBar bar(ScrollOrientation::Vertical, nullptr);
    bar.SetMin(30);
    bar.SetMax(5);
    bar.SetValue(20);
    int changes = 0;
    bar.Change = [&] { ++changes; };
    QtScrollBar(bar)->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(bar.Value(), 21) << "the upper arrow moves towards Min, 30, so the value rises";
    QtScrollBar(bar)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QtScrollBar(bar)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar.Value(), 19) << "the lower arrow moves towards Max, 5";
    EXPECT_EQ(changes, 3) << "every step is reported";
    EXPECT_EQ(QtScrollBar(bar)->sliderPosition(), 16) << "Qt's own position mirrors the value, so the top end is 30";
}

TEST(PictureBox, KeepsWhatIsDrawnAndAssignsPicturesAtTheTopLeft)
{
    PictureBox box(nullptr);
    box.Place(0, 0, 20, 10);
    box.SetBackColor(0xFFFFFF);
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    box.SetPicture(FromQImage(picture));
    EXPECT_EQ(ToQImage(box.Image()).size(), QSize(20, 10)) << "without AutoSize the box keeps its size";
    EXPECT_EQ(Pixel(ToQImage(box.Image()), 3, 2), 0x0A141Eu) << "the picture lies at the top-left";
    EXPECT_EQ(Pixel(ToQImage(box.Image()), 4, 2), 0xFFFFFFu) << "beside it the back colour stays";
    const QImage shown = QtWidget(box)->grab().toImage();
    EXPECT_EQ(Pixel(shown, 0, 0), 0x0A141Eu) << "the box paints from its persistent image";
    box.Resize(30, 12);
    EXPECT_EQ(Pixel(ToQImage(box.Image()), 0, 0), 0x0A141Eu) << "resizing keeps what was drawn";
    EXPECT_EQ(Pixel(ToQImage(box.Image()), 25, 11), 0xFFFFFFu) << "the grown part takes the back colour";

    box.SetAutoSize(true);
    box.SetPicture(FromQImage(QImage(563, 21, QImage::Format_RGB32)));
    EXPECT_EQ(QSize(box.Width(), box.Height()), QSize(563, 21)) << "with AutoSize the box takes the picture's size";
}

TEST(PictureBox, TransparentPartsOfAPictureShowTheBackColour)
{
    PictureBox box(nullptr);
    box.Place(0, 0, 4, 1);
    box.SetBackColor(0x0000FF);
    QImage picture(4, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
    picture.setPixel(1, 0, qRgba(255, 0, 0, 0));
    picture.setPixel(2, 0, qRgba(255, 255, 255, 0));
    picture.setPixel(3, 0, qRgba(255, 0, 0, 128));
    box.SetPicture(FromQImage(picture));
    EXPECT_EQ(Pixel(ToQImage(box.Image()), 0, 0), 0xFF0000u) << "an opaque pixel is the picture's";
    EXPECT_EQ(Pixel(ToQImage(box.Image()), 1, 0), 0x0000FFu) << "a transparent one is the back colour, whatever colour it carries";
    EXPECT_EQ(Pixel(ToQImage(box.Image()), 2, 0), 0x0000FFu) << "also for a transparent white";
    EXPECT_NEAR(qRed(ToQImage(box.Image()).pixel(3, 0)), 128, 1) << "a half-covered pixel mixes the two";
    EXPECT_NEAR(qBlue(ToQImage(box.Image()).pixel(3, 0)), 127, 1) << "a half-covered pixel mixes the two";
}

TEST(PictureBox, SunkenBorderLeavesTheClientAreaTwoPixelsIn)
{
    PictureBox box(nullptr);
    box.Place(0, 0, 517, 425);
    box.SetBorder(BoxBorder::Sunken3D);
    EXPECT_EQ(box.ScaleWidth(), 513) << "client width inside the two-pixel border";
    EXPECT_EQ(box.ScaleHeight(), 421) << "client height inside the two-pixel border";
    EXPECT_EQ(QtClientWidget(box.Client())->geometry(), QRect(2, 2, 513, 421)) << "children sit on the client area";
    const QImage shown = QtWidget(box)->grab().toImage();
    EXPECT_EQ(Pixel(shown, 0, 0), kColor3DShadow) << "sunken: shadow at the outer top-left";
    EXPECT_EQ(Pixel(shown, 1, 1), kColor3DDarkShadow) << "sunken: dark shadow inside it";
    EXPECT_EQ(Pixel(shown, 516, 424), kColor3DHighlight) << "sunken: highlight at the outer bottom-right";
}

TEST(Label, AutoSizeFitsTheTextAndTheBackgroundShowsThrough)
{
    PictureBox box(nullptr);
    box.Place(0, 0, 200, 40);
    box.SetBackColor(0x00FF00);
    Label label(box.Client());
    label.Place(10, 10, 5, 5);
    label.SetCaption("ｵﾌﾞｼﾞｪのMax件数");
    EXPECT_EQ(label.Width(), 5) << "without AutoSize the label keeps its size";
    label.SetAutoSize(true);
    const QFontMetrics metrics(QtWidget(label)->font());
    EXPECT_EQ(label.Width(), metrics.horizontalAdvance(QString::fromUtf8("ｵﾌﾞｼﾞｪのMax件数"))) << "fits the text";
    EXPECT_EQ(label.Height(), metrics.height()) << "one line high";
    label.SetCaption("10件");
    EXPECT_EQ(label.Width(), metrics.horizontalAdvance(QString::fromUtf8("10件"))) << "follows a new text";
    const QImage shown = QtWidget(box)->grab().toImage();
    EXPECT_EQ(Pixel(shown, 10 + label.Width() - 1, 10), 0x00FF00u)
        << "the label's background is transparent: the box shows at its corner";
}

class ClosingForm final : public Form {
public:
    using Form::Form;
    std::vector<std::string> events;
    bool refuse = false;

protected:
    void Form_QueryUnload(bool& cancel, int mode) override
    {
        events.push_back("QueryUnload " + std::to_string(mode));
        cancel = refuse;
    }
    void Form_Unload() override { events.push_back("Unload"); }
};

TEST(Form, ClosingAsksTheQueryFirst)
{
    FakeHost host;
    ClosingForm form(host.toolkit);
    QtDialog(form)->show();
    form.refuse = true;
    QtDialog(form)->close();
    EXPECT_TRUE(QtDialog(form)->isVisible()) << "a refused query keeps the window";
    form.refuse = false;
    QtDialog(form)->close();
    EXPECT_FALSE(QtDialog(form)->isVisible()) << "the close box closes it";
    form.Unload();
    EXPECT_EQ(form.events, (std::vector<std::string>{"QueryUnload 0", "QueryUnload 0", "Unload"}))
        << "close box: query then unload, once";
}

TEST(Form, SizeAndPlaceAreTwipsOfTheOuterWindow)
{
    FakeHost host;
    Form form(host.toolkit);
    form.SetWidth(523 * 15);
    form.SetHeight(450 * 15);
    form.SetLeft(877);
    form.SetTop(15 * 15);
    EXPECT_EQ(QtDialog(form)->size(), QSize(517, 425)) << "the client area is the outer size less the classic frame";
    EXPECT_EQ(form.Width(), 523 * 15) << "the outer width reads back in twips";
    EXPECT_EQ(QtDialog(form)->geometry().topLeft(), QPoint(58 + 3, 15 + 22)) << "the client lies inside border and caption";
}

} // namespace
} // namespace fendra::testing

namespace fendra::testing {
namespace {

// A query that is itself interrupted by a second close request, as one that processes events may be.
class NestedCloseForm final : public Form {
public:
    using Form::Form;
    int queries = 0;

protected:
    void Form_QueryUnload(bool&, int) override
    {
        ++queries;
        QtDialog(*this)->close();
    }
};

TEST(Form, ASecondCloseDuringTheQueryIsTheSameClose)
{
    FakeHost host;
    NestedCloseForm form(host.toolkit);
    QtDialog(form)->show();
    QtDialog(form)->close();
    EXPECT_EQ(form.queries, 1) << "the query ran once";
    EXPECT_FALSE(QtDialog(form)->isVisible()) << "and the window closed";
}

} // namespace
} // namespace fendra::testing
