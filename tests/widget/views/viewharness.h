#pragma once

// One real view (full-screen or windowed) on the sandbox of support/viewrig.h, with
// the working folder on the program's folder, a recording host, and the means to
// reach its widgets the way a user does.

#include "engine/sharedstate.h"
#include "imaging/pictureprovider.h"
#include "qt/qtbutton.h"
#include "qt/qtdriveselector.h"
#include "qt/qtfolderlist.h"
#include "qt/qtformwindow.h"
#include "qt/qtimagelist.h"
#include "qt/qtlabel.h"
#include "qt/qtpicturebox.h"
#include "core/texts.h"
#include "support/viewrig.h"
#include "views/form1.h"
#include "views/form3.h"

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace viewtest {

// Decodes at once, as the default provider does, and remembers which file each request was for.
class CountingProvider : public imaging::PictureProvider {
public:
    void request(imaging::PictureRequest r) override
    {
        files.push_back(r.source.file);
        imaging::directPictureProvider().request(std::move(r));
    }
    std::vector<std::string> files;
};

inline bool waitFor(const std::function<bool()> &condition, int ms = 5000)
{
    return QTest::qWaitFor(condition, ms);
}

inline std::string baseName(const std::string &file)
{
    const auto slash = file.find_last_of('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

inline const char *kindName(engine::ViewKind kind)
{
    return kind == engine::ViewKind::Windowed ? "Windowed" : "FullScreen";
}

// Everything the view reads and writes, to compare a state before and after.
struct Snapshot {
    std::string drive;
    std::string folder;       // the folder list's open folder
    int folderIndex = 0;      // the folder list's current entry
    std::string path;
    std::vector<std::string> list;
    int selection = -1;
    bool OutFlag = false;
    std::string shown;

    bool operator==(const Snapshot &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const Snapshot &s)
{
    out << "{drive " << s.drive << ", folder " << s.folder << " @" << s.folderIndex << ", path "
        << s.path << ", list [";
    for (const std::string &name : s.list)
        out << name << " ";
    return out << "] @" << s.selection << ", flag " << s.OutFlag << ", shown " << s.shown << "}";
}

class ViewRig {
public:
    explicit ViewRig(engine::ViewKind kind) : m_kind(kind)
    {
        m_cwd = std::make_unique<windowtest::WorkingFolder>(box.programFolder());
        shared.EXE_NAME = texts::ExeName;
    }

    // Drive A: the program's folder with one picture, photos with three pictures and a
    // text file, and below it sub with two; drive B: two pictures at its root and a
    // folder pics with two more. Pictures are 320 x 120 pixels, wider than any view.
    void makeFolders()
    {
        box.folderWith("A/program", {"p1.jpg"}, 320, 120);
        box.folderWith("A/photos", {"a.jpg", "b.jpg", "c.jpg", "notes.txt"}, 320, 120);
        box.folderWith("A/photos/sub", {"s1.jpg", "s2.bmp"}, 320, 120);
        box.folderWith("B", {"x.gif", "y.jpg"}, 320, 120);
        box.folderWith("B/pics", {"q.jpg", "r.jpg"}, 320, 120);
    }
    std::string at(const std::string &relative) const { return box.driveTree.path(relative); }
    std::string photos() const { return at("A/photos"); }
    std::string sub() const { return at("A/photos/sub"); }
    std::string pics() const { return at("B/pics"); }

    // Another screen for the view; call before create().
    void useScreen(int widthPx, int heightPx, double tppX, double tppY)
    {
        box.useScreen(widthPx, heightPx, tppX, tppY);
    }

    // Remembers a folder (and optionally an image) in the settings file.
    void remember(const std::string &folder, const std::string &image = std::string())
    {
        box.store(texts::KeyLastFolder, folder + "*");
        if (!image.empty())
            box.store(texts::KeyLastImage, image + "*");
    }

    views::View &create()
    {
        if (m_kind == engine::ViewKind::Windowed)
            view = std::make_unique<views::Form3>(shared, host, *box.env, *box.settings);
        else
            view = std::make_unique<views::Form1>(shared, host, *box.env, *box.settings);
        for (core::PictureBox *slot : {c().Picture1, c().Picture3, c().Picture4})
            static_cast<qt::QtPictureBox *>(slot)->setProvider(&draws);
        return *view;
    }

    views::View &load()
    {
        if (!view)
            create();
        view->Form_Load();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form()));
        return *view;
    }

    engine::ViewKind kind() const { return m_kind; }
    bool windowed() const { return m_kind == engine::ViewKind::Windowed; }
    views::Form3 &form3() { return static_cast<views::Form3 &>(*view); }
    const engine::ViewControls &c() const { return view->controls(); }
    engine::PictureList &pictures() const { return view->pictures(); }
    engine::ViewState &state() { return view->state(); }

    // Widgets, for real input.
    QWidget *form() const { return static_cast<qt::QtFormWindow &>(view->window()).widget(); }
    QComboBox *driveCombo() const
    {
        return static_cast<QComboBox *>(static_cast<qt::QtDriveSelector *>(c().Drive1)->widget());
    }
    QListWidget *folderWidget() const
    {
        return static_cast<qt::QtFolderList *>(c().Dir1)->listWidget();
    }
    QListView *listWidget() const
    {
        return static_cast<qt::QtImageList *>(c().List1)->listView();
    }
    QWidget *buttonWidget() const { return static_cast<qt::QtButton *>(c().Command2)->widget(); }
    static QWidget *slotWidget(core::PictureBox *slot)
    {
        return static_cast<qt::QtPictureBox *>(slot)->widget();
    }
    static QWidget *widgetOf(core::Control *control)
    {
        if (auto *x = dynamic_cast<qt::QtPictureBox *>(control))
            return x->widget();
        if (auto *x = dynamic_cast<qt::QtImageList *>(control))
            return x->widget();
        if (auto *x = dynamic_cast<qt::QtFolderList *>(control))
            return x->widget();
        if (auto *x = dynamic_cast<qt::QtDriveSelector *>(control))
            return x->widget();
        if (auto *x = dynamic_cast<qt::QtButton *>(control))
            return x->widget();
        if (auto *x = dynamic_cast<qt::QtLabel *>(control))
            return x->widget();
        return nullptr;
    }

    // The user picks a drive in the drive selector.
    void pickDrive(const std::string &root)
    {
        QComboBox *combo = driveCombo();
        const int index = combo->findText(QString::fromStdString(root));
        ASSERT_GE(index, 0) << root;
        combo->setCurrentIndex(index);
    }

    // The user highlights an entry of the folder list without opening it.
    bool highlight(const std::string &folder)
    {
        QListWidget *lw = folderWidget();
        for (int row = 0; row < lw->count(); ++row) {
            lw->setCurrentRow(row);
            if (c().Dir1->list(c().Dir1->listIndex()) == folder)
                return true;
        }
        return false;
    }

    // The user highlights a folder in the folder list and opens it with Enter.
    void openFolder(const std::string &folder)
    {
        ASSERT_TRUE(highlight(folder)) << folder;
        QTest::keyClick(folderWidget(), Qt::Key_Return);
    }

    // A mouse movement over a widget, at a position in twips of that widget.
    void moveOver(QWidget *widget, double xTwips, double yTwips = 600)
    {
        const core::ScreenMetrics &s = box.env->screen();
        const QPointF local(xTwips / s.tppX, yTwips / s.tppY);
        QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }

    // The view's list and its selected entry; the image list shows the same.
    std::vector<std::string> listed() const
    {
        const std::vector<std::string> names = entries(pictures());
        QListView *widget = listWidget();
        std::vector<std::string> rows;
        for (int row = 0; row < widget->model()->rowCount(); ++row)
            rows.push_back(widget->model()->index(row, 0).data().toString().toStdString());
        EXPECT_EQ(rows, names) << "the image list shows other entries";
        return names;
    }
    std::string selected() const
    {
        const int at = pictures().selected();
        EXPECT_EQ(listWidget()->currentIndex().row(), at) << "the image list highlights another entry";
        return pictures().name(at);
    }
    std::string shown() const { return baseName(view->state().NowPic->shownFile()); }

    // Waits for the current slot to show the file of that name.
    ::testing::AssertionResult showing(const std::string &name)
    {
        if (waitFor([&] { return shown() == name && view->state().NowPic->visible(); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the current slot shows '" << shown() << "'"
               << (view->state().NowPic->visible() ? "" : " (hidden)") << ", not '" << name << "'";
    }

    Snapshot snapshot() const
    {
        Snapshot s;
        s.drive = c().Drive1->drive();
        s.folder = c().Dir1->path();
        s.folderIndex = c().Dir1->listIndex();
        s.path = shared.path;
        s.list = listed();
        s.selection = pictures().selected();
        s.OutFlag = view->state().OutFlag;
        s.shown = shown();
        return s;
    }

    static std::string token(const std::string &root)
    {
        return qt::QtDriveSelector::tokenFor(root);
    }

    Sandbox box;
    engine::SharedState shared;
    RecordingHost host;
    CountingProvider draws;
    std::unique_ptr<views::View> view;

private:
    engine::ViewKind m_kind;
    std::unique_ptr<windowtest::WorkingFolder> m_cwd;
};

} // namespace viewtest
