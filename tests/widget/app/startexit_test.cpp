// Start-up of the application object (which view, which check marks) and the exit
// (settings written, then the end function), driven through the real windows.
#include "app/form2.h"
#include "qt/qtbutton.h"
#include "qt/qtformwindow.h"
#include "qt/qtpicturebox.h"
#include "core/texts.h"
#include "support/viewrig.h"
#include "views/form1.h"
#include "views/form3.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using settings::ReadRule;

QWidget *widgetOf(views::View &view)
{
    return static_cast<qt::QtFormWindow &>(view.window()).widget();
}

// Form2 on a sandbox, with an end function that records instead of ending the process.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(box.driveTree.valid());
        pictures = box.folderWith("A/pictures", {"a.jpg", "b.bmp", "c.gif", "notes.txt"});
    }

    void start()
    {
        form2 = std::make_unique<app::Form2>(*box.env, *box.settings, [this] { endCalled(); });
        form2->start();
    }

    // What the settings file holds for a key at the moment of the call.
    std::optional<std::string> stored(const char *key, ReadRule rule = ReadRule::HalfCount) const
    {
        return box.settings->read(key, "(missing)", rule);
    }

    std::string fileText() const
    {
        QFile file(QString::fromStdString(box.settings->filePath()));
        if (!file.open(QIODevice::ReadOnly))
            return std::string();
        return file.readAll().toStdString();
    }

    virtual void endCalled()
    {
        ++ends;
        styleAtEnd = stored(texts::KeyWindowStyle);
    }

    viewtest::Sandbox box;
    std::string pictures;
    std::unique_ptr<app::Form2> form2;
    int ends = 0;
    std::optional<std::string> styleAtEnd;
};

// ---------------------------------------------------------------------------------------
// Start-up: the stored window style decides the view and its check mark.

struct StartRow {
    const char *name;
    std::optional<std::string> style;   // nothing: no settings file at all
    bool fullScreen;
};

class StartUp : public AppTest, public ::testing::WithParamInterface<StartRow> {};

TEST_P(StartUp, OpensOneViewAndMarksIt)
{
    const StartRow &row = GetParam();
    if (row.style)
        box.store(texts::KeyWindowStyle, *row.style);
    box.store(texts::KeyLastFolder, pictures + "*");
    if (!row.style)
        QFile::remove(QString::fromStdString(box.settings->filePath()));
    start();

    const engine::SharedState &s = form2->shared();
    EXPECT_EQ(s.VisibleForm, row.fullScreen ? core::FormId::FullScreen : core::FormId::Windowed);
    EXPECT_EQ(form2->FullScreenMode->checked(), row.fullScreen);
    EXPECT_EQ(form2->WindowMode->checked(), !row.fullScreen);
    EXPECT_EQ(s.Form1IsLoaded, row.fullScreen ? 1 : 0);
    EXPECT_EQ(s.Form3IsLoaded, row.fullScreen ? 0 : 1);
    EXPECT_EQ(s.ScrollSpeed, 150);
    EXPECT_EQ(s.EXE_NAME, texts::ExeName);

    // Only the chosen view exists, and it is on show.
    views::View *opened = row.fullScreen ? static_cast<views::View *>(form2->form1())
                                         : static_cast<views::View *>(form2->form3());
    views::View *other = row.fullScreen ? static_cast<views::View *>(form2->form3())
                                        : static_cast<views::View *>(form2->form1());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(other, nullptr);
    EXPECT_TRUE(opened->window().visible());
    EXPECT_EQ(form2->currentView(), opened);
}

const StartRow startRows[] = {
    {"NoSettingsFile", std::nullopt, false},
    {"Windowed", std::string(texts::WindowMode), false},
    {"FullScreen", std::string(texts::FullScreenMode), true},
    // Anything else opens the windowed view, as without a file: the program always
    // has a window to be ended from.
    {"Empty", std::string(), false},
    {"HalfWidthText", std::string("FullScreenMode"), false},
    {"OtherStylesCaption", std::string(texts::ModeA), false},
};

INSTANTIATE_TEST_SUITE_P(Styles, StartUp, ::testing::ValuesIn(startRows),
                         [](const auto &info) { return std::string(info.param.name); });

// A first run: the windowed view at its default size in the corner, mode B, on the
// program's own folder with its first picture.
TEST_F(AppTest, FirstRunWithoutSettings)
{
    box.folderWith("A/program", {"p2.jpg", "p1.jpg"});
    start();
    views::Form3 &view = *form2->form3();
    EXPECT_EQ(view.window().width(), 6000);
    EXPECT_EQ(view.window().height(), 4500);
    EXPECT_EQ(view.window().left(), 0);
    EXPECT_EQ(view.window().top(), 0);
    EXPECT_EQ(form2->shared().HyouziMode, core::DisplayMode::B);
    EXPECT_TRUE(form2->ModeB->checked());
    EXPECT_EQ(form2->shared().path, box.programFolder());
    EXPECT_EQ(view.pictures().selected(), 0);
    EXPECT_EQ(view.pictures().name(0), "p1.jpg");
}

TEST_F(AppTest, DisplayModeItemIsMarkedByTheLoadedView)
{
    box.store(texts::KeyWindowStyle, texts::FullScreenMode);
    box.store(texts::KeyDisplayMode, texts::ModeC);
    box.store(texts::KeyLastFolder, pictures + "*");
    start();
    EXPECT_EQ(form2->shared().HyouziMode, core::DisplayMode::C);
    EXPECT_FALSE(form2->ModeA->checked());
    EXPECT_FALSE(form2->ModeB->checked());
    EXPECT_TRUE(form2->ModeC->checked());
}

TEST_F(AppTest, UnknownDisplayModeStartsInModeAWithNoMark)
{
    box.store(texts::KeyDisplayMode, "mode B");
    box.store(texts::KeyLastFolder, pictures + "*");
    start();
    EXPECT_EQ(form2->shared().HyouziMode, core::DisplayMode::A);
    EXPECT_FALSE(form2->ModeA->checked());
    EXPECT_FALSE(form2->ModeB->checked());
    EXPECT_FALSE(form2->ModeC->checked());
}

// A second load of an initialised view changes nothing, whatever the file now says.
TEST_F(AppTest, LoadRunsOncePerView)
{
    const std::string other = box.folderWith("A/other", {"x.jpg"});
    box.store(texts::KeyLastFolder, pictures + "*");
    start();
    views::Form3 &view = *form2->form3();
    view.pictures().select(2);

    box.store(texts::KeyLastFolder, other + "*");
    box.store(texts::KeyDisplayMode, texts::ModeC);
    view.Form_Load();

    EXPECT_EQ(form2->shared().path, pictures);
    EXPECT_EQ(form2->shared().HyouziMode, core::DisplayMode::B);
    EXPECT_EQ(view.pictures().count(), 3);
    EXPECT_EQ(view.pictures().selected(), 2);
}

// ---------------------------------------------------------------------------------------
// Exit: IniWrite first, then the end function, from either view and either way.

enum class Ending { ExitButton, CloseWindow };

struct ExitRow {
    const char *name;
    bool fullScreen;
    Ending ending;
};

class ExitWays : public AppTest, public ::testing::WithParamInterface<ExitRow> {};

TEST_P(ExitWays, WritesTheSettingsThenEnds)
{
    const ExitRow &row = GetParam();
    box.store(texts::KeyWindowStyle, row.fullScreen ? texts::FullScreenMode : texts::WindowMode);
    box.store(texts::KeyLastFolder, pictures + "*");
    start();
    views::View &view = *form2->currentView();
    view.pictures().select(1);
    form2->ModeC->trigger();

    if (row.ending == Ending::ExitButton) {
        auto *button = static_cast<qt::QtButton *>(view.controls().Command2);
        button->button()->click();   // hidden or not, a click reaches its handler
    } else {
        widgetOf(view)->close();
    }

    EXPECT_EQ(ends, 1);
    // The end function found the file already written.
    EXPECT_EQ(styleAtEnd, row.fullScreen ? texts::FullScreenMode : texts::WindowMode);
    EXPECT_EQ(stored(texts::KeyDisplayMode), texts::ModeC);
    EXPECT_EQ(stored(texts::KeyLastFolder, ReadRule::Terminator), pictures);
    EXPECT_EQ(stored(texts::KeyLastImage, ReadRule::Terminator), "b.bmp");
}

const ExitRow exitRows[] = {
    {"WindowedButton", false, Ending::ExitButton},
    {"WindowedClose", false, Ending::CloseWindow},
    {"FullScreenButton", true, Ending::ExitButton},
    {"FullScreenClose", true, Ending::CloseWindow},
};

INSTANTIATE_TEST_SUITE_P(Ways, ExitWays, ::testing::ValuesIn(exitRows),
                         [](const auto &info) { return std::string(info.param.name); });

// A settings file that cannot be written (a folder stands in its place) does not
// keep the program from ending.
TEST_F(AppTest, ExitEndsEvenWhenTheSettingsCannotBeWritten)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(box.settings->filePath())));
    start();
    ASSERT_EQ(form2->shared().VisibleForm, core::FormId::Windowed);
    form2->exitProgram();
    EXPECT_EQ(ends, 1);
}

TEST_F(AppTest, NextStartOpensTheViewThatWasCurrentAtTheEnd)
{
    box.store(texts::KeyLastFolder, pictures + "*");
    start();
    form2->FullScreenMode->trigger();
    form2->exitProgram();
    form2.reset();

    start();
    EXPECT_EQ(form2->shared().VisibleForm, core::FormId::FullScreen);
    EXPECT_TRUE(form2->FullScreenMode->checked());
    EXPECT_EQ(form2->form3(), nullptr);

    form2->WindowMode->trigger();
    form2->exitProgram();
    form2.reset();

    start();
    EXPECT_EQ(form2->shared().VisibleForm, core::FormId::Windowed);
    EXPECT_EQ(form2->form1(), nullptr);
}

// The image stored is the current view's selection, whichever view holds another.
TEST_F(AppTest, StoredImageIsTheCurrentViewsSelection)
{
    box.store(texts::KeyLastFolder, pictures + "*");
    start();
    form2->FullScreenMode->trigger();
    form2->form1()->browser().StepList(core::StepForward);
    form2->form1()->browser().StepList(core::StepForward);
    ASSERT_EQ(form2->form3()->pictures().selected(), 0);

    form2->exitProgram();
    EXPECT_EQ(stored(texts::KeyLastImage, ReadRule::Terminator), "c.gif");
}

TEST_F(AppTest, EndingWithAnEmptyListStoresNoImage)
{
    const std::string empty = box.folderWith("A/empty", {"readme.txt"});
    box.store(texts::KeyLastFolder, empty + "*");
    box.store(texts::KeyLastImage, "a.jpg*");
    start();
    form2->exitProgram();
    EXPECT_EQ(stored(texts::KeyLastImage, ReadRule::Terminator), "");
    EXPECT_NE(fileText().find("*\r\n"), std::string::npos);
}

// A folder left empty at the end is where the next start opens, with the notice for it.
TEST_F(AppTest, AFolderLeftEmptyAtTheEndOpensEmptyAtTheNextStart)
{
    const std::string empty = box.folderWith("A/empty", {"readme.txt"});
    for (const char *style : {texts::WindowMode, texts::FullScreenMode}) {
        SCOPED_TRACE(style);
        box.store(texts::KeyWindowStyle, style);
        box.store(texts::KeyLastFolder, pictures + "*");
        start();
        views::View &view = *form2->currentView();
        ASSERT_TRUE(view.controls().Dir1->setPath(empty));   // as the user opens it
        ASSERT_TRUE(view.state().ListZero);
        form2->exitProgram();
        form2.reset();

        start();
        views::View &again = *form2->currentView();
        EXPECT_EQ(form2->shared().path, empty);
        EXPECT_EQ(again.controls().Dir1->path(), empty);
        EXPECT_TRUE(again.state().ListZero);
        EXPECT_EQ(again.pictures().count(), 0);
        EXPECT_TRUE(again.controls().Label1->visible());
        EXPECT_FALSE(again.state().NowPic->visible());
        if (form2->shared().VisibleForm == core::FormId::Windowed) {
            EXPECT_EQ(again.window().caption(), std::string(texts::ExeName) + " " + empty);
        }
        form2.reset();
    }
}

// Input still waiting to be handled when Exit is clicked (a step key, a press on the
// picture, a display-mode choice) is never handled: the file holds what was on show.
class PendingAtExit : public AppTest {
protected:
    void endCalled() override
    {
        AppTest::endCalled();
        imageAtEnd = stored(texts::KeyLastImage, ReadRule::Terminator);
        modeAtEnd = stored(texts::KeyDisplayMode);
        selectionAtEnd = form2->currentView()->pictures().selected();
    }

    std::optional<std::string> imageAtEnd, modeAtEnd;
    int selectionAtEnd = -2;
};

TEST_F(PendingAtExit, ExitIgnoresEventsStillPendingFromBeforeTheClick)
{
    box.store(texts::KeyLastFolder, pictures + "*");
    box.store(texts::KeyDisplayMode, texts::ModeB);
    start();
    views::View &view = *form2->currentView();
    ASSERT_EQ(view.selectedImage(), "a.jpg");
    QWidget *window = widgetOf(view);
    QWidget *picture = static_cast<qt::QtPictureBox *>(view.state().NowPic)->widget();
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
    const QPointF at(2, 2);
    QCoreApplication::postEvent(picture, new QMouseEvent(QEvent::MouseButtonPress, at, picture->mapToGlobal(at),
                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QMetaObject::invokeMethod(window, [this] { form2->ModeC->trigger(); }, Qt::QueuedConnection);

    static_cast<qt::QtButton *>(view.controls().Command2)->button()->click();

    EXPECT_EQ(ends, 1);
    EXPECT_EQ(selectionAtEnd, 0);
    EXPECT_EQ(imageAtEnd, "a.jpg");
    EXPECT_EQ(modeAtEnd, texts::ModeB);
}

// The file is removed once the view is up, so the exit writes it afresh and its
// lines show exactly which keys IniWrite wrote.
TEST_F(AppTest, FullScreenRunThatNeverLoadedTheWindowedViewWritesFourKeys)
{
    box.store(texts::KeyWindowStyle, texts::FullScreenMode);
    box.store(texts::KeyLastFolder, pictures + "*");
    start();
    ASSERT_TRUE(QFile::remove(QString::fromStdString(box.settings->filePath())));

    form2->exitProgram();

    const std::string text = fileText();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << text;
    EXPECT_EQ(stored(texts::KeyWidth, ReadRule::ByteCount), "(missing)");
    EXPECT_EQ(stored(texts::KeyLeft, ReadRule::ByteCount), "(missing)");
}

TEST_F(AppTest, FullScreenRunKeepsStoredGeometryWhenTheWindowedViewWasNeverLoaded)
{
    box.store(texts::KeyWindowStyle, texts::FullScreenMode);
    box.store(texts::KeyLastFolder, pictures + "*");
    box.store(texts::KeyWidth, "7777");
    box.store(texts::KeyTop, "-30");
    start();
    form2->exitProgram();
    EXPECT_EQ(box.settings->readGeometry(settings::WindowWidth), 7777);
    EXPECT_EQ(box.settings->readGeometry(settings::WindowTop), -30);
}

TEST_F(AppTest, EndingInFullScreenAfterTheWindowedViewWritesItsHiddenGeometry)
{
    box.store(texts::KeyLastFolder, pictures + "*");
    start();
    core::FormWindow &windowed = form2->form3()->window();
    windowed.setWidth(7200);
    windowed.setHeight(5100);
    windowed.setLeft(1500);
    windowed.setTop(900);
    form2->FullScreenMode->trigger();
    ASSERT_FALSE(windowed.visible());
    ASSERT_TRUE(QFile::remove(QString::fromStdString(box.settings->filePath())));

    form2->exitProgram();

    const std::string text = fileText();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9) << text;
    EXPECT_EQ(stored(texts::KeyWindowStyle), texts::FullScreenMode);
    EXPECT_EQ(box.settings->readGeometry({texts::KeyWidth, 0}), windowed.width());
    EXPECT_EQ(box.settings->readGeometry({texts::KeyHeight, 0}), windowed.height());
    EXPECT_EQ(box.settings->readGeometry({texts::KeyLeft, -1}), windowed.left());
    EXPECT_EQ(box.settings->readGeometry({texts::KeyTop, -1}), windowed.top());
    EXPECT_EQ(windowed.width(), 7200);
    EXPECT_EQ(windowed.height(), 5100);
}

} // namespace
