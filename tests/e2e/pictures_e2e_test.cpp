// A new user's first configuration, as they would do it: the saver asks for the settings once, the
// settings dialog takes an object and a background picture of the user's own through the file
// dialog, "設定" prepares them, and the saver then shows the user's object over the user's background.

#include "e2e_harness.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "picture_files.h"
#include "wmf_builder.h"

namespace fendra {
namespace {

using e2e::E2eTest;
using namespace e2e;
using namespace std::chrono_literals;


const QColor Magenta(255, 0, 255);
const QColor Green(0, 160, 0);
const QColor Blue(0, 0, 200);

// The object: a magenta disc on black, in the middle of a wider picture, so that its centred square
// holds all of it. Nothing of the background has red in it, so red on the screen is a sprite.
QImage ObjectImage()
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Magenta);
    painter.drawEllipse(QRect(90, 40, 120, 120));
    return image;
}

// The background: green above, blue below.
QImage BackgroundImage()
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Green);
    QPainter(&image).fillRect(0, 60, 160, 60, Blue);
    return image;
}

QByteArray ObjectWmf()
{
    testing::WmfBuilder wmf(0, 0, 3000, 2000, 960);
    wmf.Pen(5, 0, Qt::black).Brush(0, Qt::black).Select(0).Select(1).Rectangle(0, 0, 3000, 2000);
    wmf.Brush(0, Magenta).Select(2).Record(0x0418, {1600, 2100, 400, 900}); // ellipse
    return wmf.Bytes();
}

QByteArray BackgroundWmf()
{
    testing::WmfBuilder wmf(0, 0, 1600, 1200, 960);
    wmf.Pen(5, 0, Qt::black).Brush(0, Green).Select(0).Select(1).Rectangle(0, 0, 1600, 600);
    wmf.Brush(0, Blue).Select(2).Rectangle(0, 600, 1600, 1200);
    return wmf.Bytes();
}

struct FirstStartCase {
    const char* name;
    const char* objectFile;
    std::function<QByteArray()> object;
    const char* backgroundFile;
    std::function<QByteArray()> background;
};

void PrintTo(const FirstStartCase& c, std::ostream* os) { *os << c.name; }

class FirstStart : public E2eTest, public ::testing::WithParamInterface<FirstStartCase> {
protected:
    // Presses a file button of the dialog and types the picture's path into the file dialog.
    void ChooseFile(int buttonY, const std::string& path)
    {
        ClickAt(DialogInnerX(8 + 66), DialogInnerY(buttonY + 12));
        ASSERT_TRUE(ChoosePictureFile(path));
        std::this_thread::sleep_for(300ms);
    }
};

bool IsSprite(QRgb p) { return qRed(p) > 60; }

bool Near(QRgb p, const QColor& c)
{
    return std::abs(qRed(p) - c.red()) <= 16 && std::abs(qGreen(p) - c.green()) <= 16 &&
           std::abs(qBlue(p) - c.blue()) <= 16;
}

double Share(const QImage& shot, QRect area, const QColor& c)
{
    long hits = 0, all = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2) {
            hits += Near(shot.pixel(x, y), c);
            ++all;
        }
    return static_cast<double>(hits) / static_cast<double>(all);
}

long SpritePixels(const QImage& shot)
{
    long n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            n += IsSprite(shot.pixel(x, y));
    return n;
}

TEST_P(FirstStart, TheUsersPicturesReachTheSaver)
{
    const FirstStartCase& c = GetParam();
    // A new user starts the saver first: it asks for the settings once.
    auto first = StartFendra({"/s"});
    ASSERT_NE(WaitForShownWindow("Fendra"), 0u) << "the message box appears in an empty program folder";
    Key("Return");
    EXPECT_EQ(first.Wait(5s), 0) << "and the program ends when it is closed";

    const std::string object = (WorkDir() / c.objectFile).string();
    const std::string background = (WorkDir() / c.backgroundFile).string();
    testing::WriteFile(object, c.object());
    testing::WriteFile(background, c.background());

    auto settings = StartFendra({"/c"});
    ASSERT_NE(WaitForShownWindow("Fendraの設定"), 0u) << "the settings dialog opened; " << settings.Stderr();
    ChooseFile(8, object);
    ChooseFile(168, background);
    ClickAt(kDialogSetX, kDialogSetY);
    EXPECT_EQ(settings.Wait(10s), 0) << "\"設定\" closes the dialog and the program ends";
    EXPECT_EQ(ProgramDirListing(), (std::vector<std::string>{"Fendra", "Fendra.ini", "Fendra_Back.bmp", "Fendra_Obj.bmp"}))
        << "the settings file and the two prepared pictures, nothing else";
    const QImage prepared(QString::fromStdString((ProgramDir() / "Fendra_Obj.bmp").string()));
    EXPECT_EQ(prepared.size(), QSize(64, 64)) << "the prepared object";
    EXPECT_TRUE(Near(prepared.pixel(32, 32), Magenta)) << "the object's middle is the user's magenta";

    auto saver = StartFendra({"/s"});
    ASSERT_NE(WaitForViewableWindow("Fendra_Main"), 0u) << "the saver starts now";
    QImage shot;
    for (int i = 0; i < 15; ++i) {
        std::this_thread::sleep_for(200ms);
        shot = Screenshot();
        if (!shot.isNull() && SpritePixels(shot) > 50)
            break;
    }
    ASSERT_FALSE(shot.isNull()) << "a screenshot could be taken";
    shot.save(QString::fromStdString((WorkDir() / "saver.png").string()));
    EXPECT_GT(Share(shot, QRect(0, 0, 640, 230), Green), 0.5) << "the user's green above";
    EXPECT_GT(Share(shot, QRect(0, 250, 640, 230), Blue), 0.5) << "the user's blue below";
    EXPECT_GT(SpritePixels(shot), 50) << "the user's magenta object as the sprites; see " << WorkDir() / "saver.png";
    EXPECT_EQ(saver.Kill(SIGTERM), 0) << "the saver ends cleanly";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstStart,
    ::testing::Values(
        FirstStartCase{"BmpObjectJpegBackground", "object.bmp", [] { return testing::EncodeWithQt(ObjectImage(), "bmp"); },
                       "background.jpg", [] { return testing::EncodeWithQt(BackgroundImage(), "jpeg", 95); }},
        FirstStartCase{"WmfObjectGifBackground", "clipart.wmf", ObjectWmf, "background.gif",
                       [] { return testing::EncodeGif(BackgroundImage()); }},
        FirstStartCase{"GifObjectWmfBackground", "object.GIF", [] { return testing::EncodeGif(ObjectImage()); },
                       "background.WMF", BackgroundWmf}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra
