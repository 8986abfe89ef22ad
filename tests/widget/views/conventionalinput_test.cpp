// The keys and the wheel a desktop adds, in both views: what each does, that a focused
// list keeps its own keys, and that combinations stay free.

#include "viewharness.h"

#include <QKeyEvent>
#include <QLabel>
#include <QWheelEvent>

#include <memory>
#include <tuple>
#include <vector>

using engine::ViewKind;
using viewtest::ViewRig;

namespace {

const auto bothViews = ::testing::Values(ViewKind::Windowed, ViewKind::FullScreen);

// A view opened on A/photos (a.jpg, b.jpg, c.jpg) with b.jpg selected and shown, the
// panels hidden, so that no list holds the keyboard.
class AddedInputRig : public ViewRig {
public:
    explicit AddedInputRig(ViewKind kind) : ViewRig(kind)
    {
        makeFolders();
        remember(photos(), "b.jpg");
        load();
        EXPECT_TRUE(showing("b.jpg"));
        moveOver(form(), (state().DirEdge + state().ListEdge) / 2.0);
        EXPECT_FALSE(c().List1->visible());
    }

    // A key press where the window system would deliver it: to the focused control.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = form()->focusWidget();
        QTest::keyClick(focus ? focus : form(), key, modifiers);
    }

    // A turn of the wheel over a widget, in eighths of a degree; negative turns it
    // towards the user.
    static void turnWheel(QWidget *widget, int eighths)
    {
        const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
        QWheelEvent turn(at, widget->mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &turn);
    }
};

struct KeyRow {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *selected;   // after the key
};

const KeyRow keyRows[] = {
    {"PageDownStepsForward", Qt::Key_PageDown, Qt::NoModifier, "c.jpg"},
    {"PageUpStepsBack", Qt::Key_PageUp, Qt::NoModifier, "a.jpg"},
    {"HomeShowsTheFirst", Qt::Key_Home, Qt::NoModifier, "a.jpg"},
    {"EndShowsTheLast", Qt::Key_End, Qt::NoModifier, "c.jpg"},
    {"ShiftPageDownIsLeftAlone", Qt::Key_PageDown, Qt::ShiftModifier, "b.jpg"},
    {"CtrlHomeIsLeftAlone", Qt::Key_Home, Qt::ControlModifier, "b.jpg"},
};

class AddedKey : public ::testing::TestWithParam<std::tuple<ViewKind, KeyRow>> {};

TEST_P(AddedKey, MovesThroughThePictures)
{
    AddedInputRig rig(std::get<0>(GetParam()));
    const KeyRow &r = std::get<1>(GetParam());
    rig.pressKey(r.key, r.modifiers);
    EXPECT_EQ(rig.selected(), r.selected);
    EXPECT_TRUE(rig.showing(r.selected));
    // A second press at the end it reached changes nothing.
    rig.pressKey(r.key, r.modifiers);
    EXPECT_EQ(rig.selected(), r.selected);
    EXPECT_TRUE(rig.showing(r.selected));
    EXPECT_EQ(rig.host.exits, 0);
    EXPECT_TRUE(rig.host.switches.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, AddedKey, ::testing::Combine(bothViews, ::testing::ValuesIn(keyRows)),
                         [](const auto &info) {
                             return std::string(viewtest::kindName(std::get<0>(info.param))) + "_"
                                    + std::get<1>(info.param).name;
                         });

class AddedInput : public ::testing::TestWithParam<ViewKind> {};

// A list that has the keyboard moves its own highlight with Home, End, Page Up and
// Page Down, as with the arrow keys: the picture stays until a click shows the entry.
TEST_P(AddedInput, AFocusedImageListKeepsItsOwnKeys)
{
    AddedInputRig rig(GetParam());
    rig.moveOver(rig.form(), rig.state().ListEdge);
    rig.c().List1->setFocus();
    ASSERT_TRUE(rig.c().List1->hasFocus());
    for (const auto &[key, highlighted] : std::vector<std::pair<Qt::Key, const char *>>{
             {Qt::Key_Home, "a.jpg"}, {Qt::Key_End, "c.jpg"}, {Qt::Key_PageUp, "a.jpg"},
             {Qt::Key_PageDown, "c.jpg"}}) {
        rig.pressKey(key);
        EXPECT_EQ(rig.selected(), highlighted) << key;
        EXPECT_TRUE(rig.showing("b.jpg")) << key;
    }
    // Once the panel hides, the keys are the view's again.
    rig.moveOver(rig.form(), (rig.state().DirEdge + rig.state().ListEdge) / 2.0);
    ASSERT_FALSE(rig.c().List1->hasFocus());
    rig.pressKey(Qt::Key_Home);
    EXPECT_TRUE(rig.showing("a.jpg"));
}

TEST_P(AddedInput, AFocusedFolderListKeepsItsOwnKeys)
{
    AddedInputRig rig(GetParam());
    rig.moveOver(rig.form(), 0);
    rig.c().Dir1->setFocus();
    ASSERT_TRUE(rig.c().Dir1->hasFocus());
    const int before = rig.c().Dir1->listIndex();
    rig.pressKey(Qt::Key_End);
    EXPECT_NE(rig.c().Dir1->listIndex(), before);
    rig.pressKey(Qt::Key_Home);
    EXPECT_EQ(rig.selected(), "b.jpg");
    EXPECT_TRUE(rig.showing("b.jpg"));
    EXPECT_EQ(rig.c().Dir1->path(), rig.photos());
}

TEST_P(AddedInput, CtrlQEndsTheProgramAndF11SwitchesViews)
{
    AddedInputRig rig(GetParam());
    rig.pressKey(Qt::Key_Q);
    rig.pressKey(Qt::Key_F11, Qt::ShiftModifier);
    EXPECT_EQ(rig.host.exits, 0);
    EXPECT_TRUE(rig.host.switches.empty());

    rig.pressKey(Qt::Key_F11);
    const core::FormId other = rig.windowed() ? core::FormId::FullScreen : core::FormId::Windowed;
    EXPECT_EQ(rig.host.switches, std::vector<core::FormId>{other});
    // The image list with the keyboard does not keep these.
    rig.moveOver(rig.form(), rig.state().ListEdge);
    rig.c().List1->setFocus();
    rig.pressKey(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(rig.host.exits, 1);
}

TEST_P(AddedInput, EscapeLeavesTheFullScreenViewOnly)
{
    AddedInputRig rig(GetParam());
    rig.pressKey(Qt::Key_Escape);
    if (rig.windowed())
        EXPECT_TRUE(rig.host.switches.empty());
    else
        EXPECT_EQ(rig.host.switches, std::vector<core::FormId>{core::FormId::Windowed});
    EXPECT_EQ(rig.selected(), "b.jpg");
}

TEST_P(AddedInput, TheWheelStepsOverThePictureAndTheBackground)
{
    AddedInputRig rig(GetParam());
    QWidget *picture = ViewRig::slotWidget(rig.state().NowPic);
    AddedInputRig::turnWheel(picture, -120);   // towards the user: forward
    EXPECT_TRUE(rig.showing("c.jpg"));
    AddedInputRig::turnWheel(ViewRig::slotWidget(rig.state().NowPic), 120);
    EXPECT_TRUE(rig.showing("b.jpg"));
    // Over the view's own surface too; two notches in one turn step twice.
    AddedInputRig::turnWheel(rig.form(), 240);
    EXPECT_EQ(rig.selected(), "a.jpg");
    EXPECT_TRUE(rig.showing("a.jpg"));
}

TEST_P(AddedInput, AFineWheelStepsOncePerNotch)
{
    AddedInputRig rig(GetParam());
    QWidget *picture = ViewRig::slotWidget(rig.state().NowPic);
    AddedInputRig::turnWheel(picture, -60);
    EXPECT_EQ(rig.selected(), "b.jpg");
    // Turned back, the half notch the other way is dropped.
    AddedInputRig::turnWheel(picture, 60);
    AddedInputRig::turnWheel(picture, -60);
    EXPECT_EQ(rig.selected(), "b.jpg");
    AddedInputRig::turnWheel(picture, -60);
    EXPECT_EQ(rig.selected(), "c.jpg");
    EXPECT_TRUE(rig.showing("c.jpg"));
}

TEST_P(AddedInput, TheWheelOverAListScrollsTheListOnly)
{
    AddedInputRig rig(GetParam());
    rig.moveOver(rig.form(), rig.state().ListEdge);
    AddedInputRig::turnWheel(rig.listWidget()->viewport(), -120);
    rig.moveOver(rig.form(), 0);
    AddedInputRig::turnWheel(rig.folderWidget()->viewport(), -120);
    EXPECT_EQ(rig.selected(), "b.jpg");
    EXPECT_TRUE(rig.showing("b.jpg"));
}

// A trash that moves nothing on disk: it answers as it is told and keeps what it was asked.
struct ToldTrash : core::Trash {
    core::TrashOutcome moveToTrash(const std::string &path) override
    {
        asked.push_back(path);
        if (refusal == core::TrashRefusal::None)
            moved.push_back(path);
        return {refusal, path};
    }
    core::TrashOutcome putBack() override
    {
        if (moved.empty())
            return {core::TrashRefusal::NothingToPutBack, {}};
        const std::string back = moved.back();
        moved.pop_back();
        return {core::TrashRefusal::None, back};
    }
    core::TrashRefusal refusal = core::TrashRefusal::None;
    std::vector<std::string> asked, moved;
};

// Delete moves the picture on screen, once per press however long the key is held, and
// shows the next; Ctrl+Z brings it back; a refusal keeps it and says why; a list that has
// the keyboard keeps Delete.
TEST_P(AddedInput, DeleteMovesThePictureOnScreenAndCtrlZPutsItBack)
{
    AddedInputRig rig(GetParam());
    auto trash = std::make_shared<ToldTrash>();
    rig.box.env->setTrash(trash);
    const std::string b = rig.photos() + "/b.jpg";

    rig.pressKey(Qt::Key_Delete);
    EXPECT_EQ(trash->asked, std::vector<std::string>{b});
    EXPECT_EQ(viewtest::entries(rig.pictures()), (std::vector<std::string>{"a.jpg", "c.jpg"}));
    EXPECT_TRUE(rig.showing("c.jpg"));
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(rig.form()->focusWidget() ? rig.form()->focusWidget() : rig.form(), &repeat);
    EXPECT_EQ(trash->asked.size(), 1u);

    rig.pressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(viewtest::entries(rig.pictures()), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(rig.selected(), "b.jpg");
    EXPECT_TRUE(rig.showing("b.jpg"));

    trash->refusal = core::TrashRefusal::NotPermitted;
    rig.pressKey(Qt::Key_Delete);
    EXPECT_EQ(viewtest::entries(rig.pictures()).size(), 3u);
    EXPECT_TRUE(rig.showing("b.jpg"));
    const QLabel *notice = nullptr;
    for (const QLabel *label : rig.form()->findChildren<QLabel *>())
        notice = label->isVisible() && label->text() == texts::NotMovedNotPermitted ? label : notice;
    ASSERT_NE(notice, nullptr);
    rig.pressKey(Qt::Key_Right);   // the next input takes the notice away
    EXPECT_FALSE(notice->isVisible());

    rig.moveOver(rig.form(), rig.state().ListEdge);
    rig.c().List1->setFocus();
    ASSERT_TRUE(rig.c().List1->hasFocus());
    rig.pressKey(Qt::Key_Delete);
    EXPECT_EQ(trash->asked.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(BothViews, AddedInput, bothViews,
                         [](const auto &info) { return std::string(viewtest::kindName(info.param)); });

} // namespace
