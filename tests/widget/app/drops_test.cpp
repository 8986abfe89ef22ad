// Files and folders dropped onto either view: which surfaces take a drop, and what a
// dropped folder or picture does to the folder, the list, the selection and the flag
// that keeps the program's own moves of the drive and folder controls from counting.
#include "app/form2.h"
#include "qt/qtdriveselector.h"
#include "qt/qtformwindow.h"
#include "qt/qtimagelist.h"
#include "core/texts.h"
#include "support/imagefixtures.h"
#include "support/viewrig.h"
#include "views/form1.h"
#include "views/form3.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using viewtest::entries;

using Paths = std::vector<std::string>;

// A drag that enters a shown window at a point and, unless the window refuses it there,
// the drop at that point, delivered as the window system delivers them: each arrives at
// the widget under the point, or the nearest parent of it, that takes drops. The entry
// is followed at once by a move carrying the answer so far; the answer to the move
// decides whether the drop follows.
bool dropAt(QWidget *window, QPoint at, const QMimeData *data)
{
    QWindow *handle = window->windowHandle();
    if (!handle)
        return false;
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    move.setAccepted(enter.isAccepted());
    QCoreApplication::sendEvent(handle, &move);
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(handle, &leave);
        return false;
    }
    QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &drop);
    return drop.isAccepted();
}

// The picture names a folder holds, in list order (the sandbox uses lower-case names).
std::vector<std::string> picturesIn(const std::string &folder)
{
    std::vector<std::string> out;
    const QStringList names = QDir(QString::fromStdString(folder))
                                  .entryList({"*.jpg", "*.bmp", "*.gif", "*.ico"}, QDir::Files,
                                             QDir::Name | QDir::IgnoreCase);
    for (const QString &n : names)
        out.push_back(n.toStdString());
    return out;
}

struct ViewRow {
    const char *name;
    bool fullScreen;
};

const ViewRow bothViews[] = {{"Windowed", false}, {"FullScreen", true}};

auto rowName = [](const auto &info) { return std::string(info.param.name); };

class DropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(box.driveTree.valid());
        pictures = box.folderWith("A/pictures", {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "readme.txt",
                                                 "photo.jpeg"});
        other = box.folderWith("A/other", {"o1.jpg", "o2.jpg", "o3.jpg"});
        noImages = box.folderWith("A/noimages", {"notes.txt"});
        more = box.folderWith("B/more", {"m1.jpg", "m2.jpg"});
        box.folderWith("A", {"top.jpg"});
        box.folderWith("A/program", {"p1.jpg"});
        box.store(texts::KeyLastFolder, pictures + "*");
        box.store(texts::KeyDisplayMode, texts::ModeA);   // small pictures leave background free
    }

    void start(bool fullScreen)
    {
        box.store(texts::KeyWindowStyle, fullScreen ? texts::FullScreenMode : texts::WindowMode);
        form2 = std::make_unique<app::Form2>(*box.env, *box.settings, [this] { ++ends; });
        form2->start();
        ASSERT_NE(form2->currentView(), nullptr);
    }

    views::View &view() { return *form2->currentView(); }
    const engine::ViewControls &c() { return view().controls(); }
    engine::PictureList &pictureList() { return view().pictures(); }
    const std::string &path() { return form2->shared().path; }
    bool &flag() { return view().state().OutFlag; }
    bool fullScreen() { return form2->shared().VisibleForm == core::FormId::FullScreen; }

    QWidget *surface()
    {
        return static_cast<qt::QtFormWindow &>(view().window()).widget();
    }

    QPoint centreOf(const core::Control &control)
    {
        const double tpp = 15.0;
        return QPoint(int((control.left() + control.width() / 2) / tpp),
                      int((control.top() + control.height() / 2) / tpp));
    }

    // A drop onto the middle of a control, as a file manager makes it.
    bool dropOn(const core::Control &control, const Paths &paths)
    {
        return dropAt(surface(), centreOf(control), windowtest::fileUrls(paths).get());
    }

    // A drop onto the picture on show.
    bool drop(const Paths &paths) { return dropOn(*view().state().NowPic, paths); }

    void showLeftPanel() { view().ShowPanels(0); }
    void showRightPanel() { view().ShowPanels(view().state().ListEdge); }
    void hidePanels() { view().ShowPanels(view().state().DirEdge + 1); }

    // As the user does it: picks a drive in the drive selector.
    void pickDrive(const std::string &root)
    {
        auto *drives = static_cast<qt::QtDriveSelector *>(c().Drive1);
        auto *combo = static_cast<QComboBox *>(drives->widget());
        const int index = combo->findText(QString::fromStdString(root));
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
    }

    // What the viewer must always be after a drop, failed or not: path names the folder
    // the list lists, and a non-empty list is on show while an empty one shows the notice.
    void expectConsistent()
    {
        EXPECT_EQ(entries(pictureList()), picturesIn(path())) << "path " << path();
        if (pictureList().count() > 0) {
            EXPECT_TRUE(view().state().NowPic->visible());
            EXPECT_FALSE(c().Label1->visible());
            EXPECT_EQ(view().state().ListZero, false);
        } else {
            EXPECT_FALSE(view().state().NowPic->visible());
            EXPECT_TRUE(c().Label1->visible());
            EXPECT_EQ(view().state().ListZero, true);
        }
    }

    void expectShowing(const std::string &file)
    {
        EXPECT_TRUE(view().state().NowPic->visible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return view().state().NowPic->shownFile() == file; }))
            << view().state().NowPic->shownFile() << " instead of " << file;
    }

    viewtest::Sandbox box;
    std::string pictures, other, noImages, more;
    std::unique_ptr<app::Form2> form2;
    int ends = 0;
};

class DropInView : public DropTest, public ::testing::WithParamInterface<ViewRow> {
protected:
    void SetUp() override
    {
        DropTest::SetUp();
        start(GetParam().fullScreen);
    }
};

// ---------------------------------------------------------------------------------------
// Surfaces that take a drop.

enum class Surface { Background, Picture, List1, Command2, Drive1, Dir1, Label1, HiddenList1, HiddenDir1 };

struct SurfaceRow {
    const char *name;
    bool fullScreen;
    Surface surface;
    bool accepted;
};

class DropSurfaces : public DropTest, public ::testing::WithParamInterface<SurfaceRow> {};

TEST_P(DropSurfaces, AcceptedWhereTheViewTakesDrops)
{
    const SurfaceRow &row = GetParam();
    if (row.surface == Surface::Label1)
        box.store(texts::KeyLastFolder, noImages + "*");
    start(row.fullScreen);
    const std::string before = path();
    const engine::ViewControls &ctl = c();
    QPoint at;
    switch (row.surface) {
    case Surface::Background:
        hidePanels();
        // Above the small centred picture, away from the panels.
        at = QPoint(int(view().window().width() / 15 / 2), 4);
        ASSERT_GT(view().state().NowPic->top() / 15, 8);
        break;
    case Surface::Picture: at = centreOf(*view().state().NowPic); break;
    case Surface::List1: showRightPanel(); at = centreOf(*ctl.List1); break;
    case Surface::Command2: showRightPanel(); at = centreOf(*ctl.Command2); break;
    case Surface::Drive1: showLeftPanel(); at = centreOf(*ctl.Drive1); break;
    case Surface::Dir1: showLeftPanel(); at = centreOf(*ctl.Dir1); break;
    case Surface::Label1: ASSERT_TRUE(ctl.Label1->visible()); at = centreOf(*ctl.Label1); break;
    case Surface::HiddenList1: hidePanels(); ASSERT_FALSE(ctl.List1->visible()); at = QPoint(int(ctl.List1->left() / 15) + 4, 4); break;
    case Surface::HiddenDir1: hidePanels(); ASSERT_FALSE(ctl.Dir1->visible()); at = QPoint(4, int(ctl.Dir1->top() / 15) + 4); break;
    }

    const bool dropped = dropAt(surface(), at, windowtest::fileUrls({other}).get());

    EXPECT_EQ(dropped, row.accepted);
    EXPECT_EQ(path(), row.accepted ? other : before);
    expectConsistent();
}

const SurfaceRow surfaceRows[] = {
    {"WindowedBackground", false, Surface::Background, true},
    {"WindowedPicture", false, Surface::Picture, true},
    {"WindowedList", false, Surface::List1, true},
    {"WindowedExitButton", false, Surface::Command2, true},
    {"WindowedDriveSelector", false, Surface::Drive1, true},
    {"WindowedFolderList", false, Surface::Dir1, true},
    {"WindowedNotice", false, Surface::Label1, true},
    {"FullScreenBackground", true, Surface::Background, false},
    {"FullScreenPicture", true, Surface::Picture, true},
    {"FullScreenList", true, Surface::List1, true},
    {"FullScreenExitButton", true, Surface::Command2, true},
    {"FullScreenDriveSelector", true, Surface::Drive1, true},
    {"FullScreenFolderList", true, Surface::Dir1, true},
    {"FullScreenNotice", true, Surface::Label1, true},
    // A hidden panel takes nothing: the drop falls on the bare background.
    {"FullScreenHiddenList", true, Surface::HiddenList1, false},
    {"FullScreenHiddenFolderList", true, Surface::HiddenDir1, false},
};

INSTANTIATE_TEST_SUITE_P(Table, DropSurfaces, ::testing::ValuesIn(surfaceRows), rowName);

// Without a local path there is nothing to open; the drag is refused outright.
TEST_P(DropInView, DataWithoutALocalPathIsRefused)
{
    auto text = windowtest::plainText(QString::fromStdString(other));
    auto remote = std::make_unique<QMimeData>();
    remote->setUrls({QUrl("https://example.com/pictures/a.jpg")});
    const QPoint at = centreOf(*view().state().NowPic);

    EXPECT_FALSE(dropAt(surface(), at, text.get()));
    EXPECT_FALSE(dropAt(surface(), at, remote.get()));
    EXPECT_EQ(path(), pictures);
    EXPECT_FALSE(flag());
    expectConsistent();
}

// A file URL names a path on this machine when it names no host or "localhost"; one
// naming another host carries no local path, even where the same path exists here.
// Disabled: the drop handling of the controls still reads "file://localhost/x" as the
// path "/localhost/x".
TEST_P(DropInView, FileUrlsWithAHost)
{
    QUrl local = QUrl::fromLocalFile(QString::fromStdString(other));
    local.setHost("localhost");
    QUrl remote = QUrl::fromLocalFile(QString::fromStdString(noImages));
    remote.setHost("fileserver.example");
    auto data = std::make_unique<QMimeData>();
    const QPoint at = centreOf(*view().state().NowPic);

    data->setUrls({remote});
    dropAt(surface(), at, data.get());
    EXPECT_EQ(path(), pictures);

    data->setUrls({local});
    EXPECT_TRUE(dropAt(surface(), at, data.get()));
    EXPECT_EQ(path(), other);
    expectConsistent();
}

// A second drop that arrives while the first one is still showing its picture runs
// nested in it. Whichever ends up current (the first drop goes on with its own steps
// after the nested one), the viewer shows a dropped picture in its folder.
TEST_P(DropInView, DropArrivingDuringADropEndsConsistent)
{
    bool nested = false;
    QTimer::singleShot(0, [&] {
        nested = true;
        dropOn(*view().state().NowPic, {more + "/m2.jpg"});
    });
    EXPECT_TRUE(drop({other + "/o2.jpg"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return nested; }));

    ASSERT_TRUE(path() == more || path() == other) << path();
    const std::string picture = path() == more ? "m2.jpg" : "o2.jpg";
    EXPECT_EQ(pictureList().name(pictureList().selected()), picture);
    EXPECT_EQ(c().Dir1->path(), path());
    expectShowing(path() + "/" + picture);
    expectConsistent();
}

// ---------------------------------------------------------------------------------------
// What is opened, and what is not.

struct IgnoredRow {
    const char *name;
    const char *relative;   // under the sandbox root
};

class IgnoredDrop : public DropTest,
                    public ::testing::WithParamInterface<std::tuple<ViewRow, IgnoredRow>> {};

// Anything but a folder or a picture file is ignored before anything changes.
TEST_P(IgnoredDrop, ChangesNothingAndLeavesTheFlag)
{
    const auto &[viewRow, row] = GetParam();
    box.driveTree.makeFolder("A/special");
    ASSERT_EQ(::mkfifo(box.driveTree.path("A/special/pipe.jpg").c_str(), 0600), 0);
    start(viewRow.fullScreen);
    pictureList().select(2);
    view().Lapper(core::Para::Redisplay);

    EXPECT_TRUE(drop({box.driveTree.path(row.relative)}));

    EXPECT_EQ(path(), pictures);
    EXPECT_FALSE(flag());
    EXPECT_EQ(c().Dir1->path(), pictures);
    EXPECT_EQ(pictureList().selected(), 2);
    expectConsistent();
}

const IgnoredRow ignoredRows[] = {
    {"TextFile", "A/pictures/readme.txt"},
    {"FourLetterExtension", "A/pictures/photo.jpeg"},
    {"Pipe", "A/special/pipe.jpg"},
    {"MissingFile", "A/pictures/gone.jpg"},
    {"MissingFolder", "A/gone"},
};

INSTANTIATE_TEST_SUITE_P(Table, IgnoredDrop,
                         ::testing::Combine(::testing::ValuesIn(bothViews), ::testing::ValuesIn(ignoredRows)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// Only the first dropped item counts, whatever follows it.
TEST_P(DropInView, OnlyTheFirstItemCounts)
{
    EXPECT_TRUE(drop({other, more, noImages}));
    EXPECT_EQ(path(), other);
    expectConsistent();

    EXPECT_TRUE(drop({pictures + "/readme.txt", more}));
    EXPECT_EQ(path(), other);

    EXPECT_TRUE(drop({more + "/m2.jpg", other + "/o1.jpg"}));
    EXPECT_EQ(path(), more);
    EXPECT_EQ(pictureList().name(pictureList().selected()), "m2.jpg");
    expectConsistent();
}

TEST_P(DropInView, FolderBecomesTheCurrentFolder)
{
    EXPECT_TRUE(drop({other}));

    EXPECT_EQ(path(), other);
    EXPECT_EQ(c().Dir1->path(), other);
    EXPECT_EQ(entries(pictureList()), (std::vector<std::string>{"o1.jpg", "o2.jpg", "o3.jpg"}));
    EXPECT_EQ(pictureList().selected(), 0);
    expectShowing(other + "/o1.jpg");
    // The folder list's move runs the full-screen view's folder handling without using
    // the flag, and no drive change follows on the same drive.
    EXPECT_EQ(flag(), fullScreen());
}

TEST_P(DropInView, FolderWithoutPicturesShowsTheNotice)
{
    EXPECT_TRUE(drop({noImages}));

    EXPECT_EQ(path(), noImages);
    EXPECT_EQ(pictureList().count(), 0);
    EXPECT_EQ(pictureList().selected(), -1);
    expectConsistent();
    if (!fullScreen()) {
        EXPECT_EQ(view().window().caption(), std::string(texts::ExeName) + " " + noImages);
    }
}

TEST_P(DropInView, PictureInTheCurrentFolderIsSelected)
{
    ASSERT_EQ(pictureList().selected(), 0);
    EXPECT_TRUE(drop({pictures + "/c.jpg"}));

    EXPECT_EQ(path(), pictures);
    EXPECT_EQ(pictureList().selected(), 2);
    expectShowing(pictures + "/c.jpg");
    EXPECT_TRUE(flag());   // no control changed, so nothing used it up
    expectConsistent();
}

// The picture already on show: nothing is shown anew, and the flag stays set.
TEST_P(DropInView, PictureAlreadySelectedDoesNothing)
{
    pictureList().select(2);
    view().Lapper(core::Para::Redisplay);
    const double width = view().state().NowPic->width();
    // Were it decoded again, the new size would show.
    fixtures::writeImage(QString::fromStdString(pictures + "/c.jpg"), 40, 30, Qt::green, "jpg");

    EXPECT_TRUE(drop({pictures + "/c.jpg"}));

    EXPECT_EQ(pictureList().selected(), 2);
    EXPECT_EQ(view().state().NowPic->width(), width);
    EXPECT_TRUE(flag());
}

// A picture in another folder of the same drive: the full-screen view lists the folder
// through its folder handling and shows its first picture before the dropped one; the
// windowed view lists the folder with the dropped picture selected from the start.
TEST_P(DropInView, PictureInAnotherFolderOfTheSameDrive)
{
    std::vector<int> selections;
    auto *list = dynamic_cast<qt::QtImageList *>(c().List1);
    ASSERT_NE(list, nullptr);
    QObject::connect(list->listView()->selectionModel(), &QItemSelectionModel::currentRowChanged,
                     [&](const QModelIndex &row) { selections.push_back(row.row()); });

    EXPECT_TRUE(drop({other + "/o3.jpg"}));

    EXPECT_EQ(path(), other);
    EXPECT_EQ(c().Dir1->path(), other);
    EXPECT_EQ(pictureList().selected(), 2);
    expectShowing(other + "/o3.jpg");
    expectConsistent();
    const bool firstShown = std::find(selections.begin(), selections.end(), 0) != selections.end();
    EXPECT_EQ(firstShown, fullScreen());
    EXPECT_EQ(flag(), fullScreen());
}

// On another drive the drive selector follows, and its change uses up the flag.
TEST_P(DropInView, FolderOrPictureOnAnotherDrive)
{
    EXPECT_TRUE(drop({more}));
    EXPECT_EQ(path(), more);
    EXPECT_EQ(c().Drive1->drive(), qt::QtDriveSelector::tokenFor(box.driveB()));
    EXPECT_EQ(entries(pictureList()), (std::vector<std::string>{"m1.jpg", "m2.jpg"}));
    EXPECT_FALSE(flag());
    expectConsistent();

    EXPECT_TRUE(drop({pictures + "/d.jpg"}));
    EXPECT_EQ(path(), pictures);
    EXPECT_EQ(c().Drive1->drive(), qt::QtDriveSelector::tokenFor(box.driveA()));
    EXPECT_EQ(pictureList().name(pictureList().selected()), "d.jpg");
    expectShowing(pictures + "/d.jpg");
    EXPECT_FALSE(flag());
    expectConsistent();
}

// A picture in a drive's root: path is the root as the folder list names it.
TEST_P(DropInView, PictureInTheRootOfADrive)
{
    EXPECT_TRUE(drop({box.driveA() + "/top.jpg"}));
    EXPECT_EQ(path(), box.driveA());
    EXPECT_EQ(c().Dir1->path(), path());
    EXPECT_EQ(pictureList().name(pictureList().selected()), "top.jpg");
    expectShowing(box.driveA() + "/top.jpg");
    expectConsistent();
}

// A picture the file list does not show (a hidden file) in a folder of nothing else:
// the folder is listed empty and shows its notice.
TEST_P(DropInView, HiddenPictureAloneInItsFolderGivesTheEmptyState)
{
    box.driveTree.makeFolder("A/hidden");
    ASSERT_TRUE(fixtures::writeImage(QString::fromStdString(box.driveTree.path("A/hidden/.only.jpg")),
                                     20, 20, Qt::blue, "jpg"));
    EXPECT_TRUE(drop({box.driveTree.path("A/hidden/.only.jpg")}));
    EXPECT_EQ(path(), box.driveTree.path("A/hidden"));
    EXPECT_EQ(pictureList().count(), 0);
    expectConsistent();
}

// A path off every drive cannot be taken by the drive selector: the drop ends there,
// and the viewer is left consistent and usable.
TEST_P(DropInView, PathOffEveryDriveEndsTheDropConsistently)
{
    windowtest::FolderTree elsewhere;
    elsewhere.makeFolder("loose");
    const std::string loose = elsewhere.path("loose");
    fixtures::writeImage(QString::fromStdString(loose + "/x.jpg"), 20, 20, Qt::blue, "jpg");

    EXPECT_TRUE(drop({loose}));
    expectConsistent();
    EXPECT_TRUE(drop({loose + "/x.jpg"}));
    expectConsistent();

    EXPECT_TRUE(drop({other}));
    EXPECT_EQ(path(), other);
    expectConsistent();
}

INSTANTIATE_TEST_SUITE_P(Views, DropInView, ::testing::ValuesIn(bothViews), rowName);

// ---------------------------------------------------------------------------------------
// A flag left set by a drop swallows exactly one later change: in the windowed view the
// next folder opening or drive pick, in the full-screen view the next drive pick.

enum class UserMove { OpenFolder, PickDrive };

struct SwallowRow {
    const char *name;
    bool fullScreen;
    UserMove move;
    bool swallowed;
};

class LeftoverFlag : public DropTest, public ::testing::WithParamInterface<SwallowRow> {};

TEST_P(LeftoverFlag, SwallowsTheNextChangeThatReadsIt)
{
    const SwallowRow &row = GetParam();
    start(row.fullScreen);
    ASSERT_TRUE(drop({pictures}));   // the folder on show: no control changes
    ASSERT_TRUE(flag());

    std::string expectedPath;
    if (row.move == UserMove::OpenFolder) {
        c().Dir1->setPath(other);
        expectedPath = other;
    } else {
        pickDrive(box.driveB());
        expectedPath = box.driveB();
    }

    EXPECT_EQ(path(), row.swallowed ? pictures : expectedPath);
    EXPECT_EQ(flag(), !row.swallowed);
    expectConsistent();

    // Once used up, the next opening works.
    if (!row.swallowed)
        pickDrive(box.driveB());   // the full-screen view's flag goes with the drive pick
    EXPECT_FALSE(flag());
    c().Dir1->setPath(noImages);
    EXPECT_EQ(path(), noImages);
    expectConsistent();
}

const SwallowRow swallowRows[] = {
    {"WindowedFolderOpening", false, UserMove::OpenFolder, true},
    {"WindowedDrivePick", false, UserMove::PickDrive, true},
    {"FullScreenFolderOpening", true, UserMove::OpenFolder, false},
    {"FullScreenDrivePick", true, UserMove::PickDrive, true},
};

INSTANTIATE_TEST_SUITE_P(Table, LeftoverFlag, ::testing::ValuesIn(swallowRows), rowName);

} // namespace
