// File and folder names that are not UTF-8 (here with the Latin-1 byte of "é"): the
// program keeps them byte for byte from the folder's listing to the decoder, the
// drops and the settings file, and shows the byte that does not decode as the
// replacement mark only on screen.
#include "app/form2.h"
#include "core/texts.h"
#include "qt/qtfolderlist.h"
#include "qt/qtformwindow.h"
#include "qt/qtimagelist.h"
#include "qt/qtpicturebox.h"
#include "support/imagefixtures.h"
#include "support/qtwindowhelpers.h"
#include "support/viewrig.h"
#include "views/form3.h"

#include <QAbstractItemModel>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using settings::ReadRule;

const std::string Cafe = "caf\xe9.jpg";   // a JPEG
const std::string Ete = "\xe9t\xe9.bmp";   // a bitmap, read by the toolkit
const std::string CafeFolder = "caf\xe9";
const QColor Red(200, 40, 40);

// A file URL of a path's bytes, as a file manager writes it for a name that is not UTF-8.
std::unique_ptr<QMimeData> byteUrl(const std::string &path)
{
    auto data = std::make_unique<QMimeData>();
    const QByteArray bytes(path.data(), qsizetype(path.size()));
    data->setUrls({QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"))});
    return data;
}

class ByteNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(box.driveTree.valid());
        pictures = box.folderWith("A/pictures", {"a.jpg", "z.jpg"});
        // Written under UTF-8 names, then given their names as bytes.
        box.folderWith("A/pictures", {"cafe.jpg", "ete.bmp"});
        rename(pictures + "/cafe.jpg", pictures + "/" + Cafe);
        rename(pictures + "/ete.bmp", pictures + "/" + Ete);
        box.folderWith("A/cafe", {"in.jpg"});
        cafeFolder = box.driveA() + "/" + CafeFolder;
        rename(box.driveA() + "/cafe", cafeFolder);
        box.store(texts::KeyWindowStyle, texts::WindowMode);
        box.store(texts::KeyLastFolder, pictures + "*");
        box.store(texts::KeyLastImage, "a.jpg*");
    }

    static void rename(const std::string &from, const std::string &to)
    {
        ASSERT_EQ(std::rename(from.c_str(), to.c_str()), 0) << to;
    }

    void start()
    {
        form2 = std::make_unique<app::Form2>(*box.env, *box.settings, [] {});
        form2->start();
        ASSERT_NE(form2->form3(), nullptr);
    }

    views::Form3 &view() { return *form2->form3(); }
    const engine::ViewControls &c() { return view().controls(); }
    engine::PictureList &pictureList() { return view().pictures(); }
    std::string selected() { return pictureList().name(pictureList().selected()); }

    // The current slot shows that file, decoded: the middle of the slot is the picture's red.
    ::testing::AssertionResult showsDecoded(const std::string &file)
    {
        qt::QtPictureBox *now = static_cast<qt::QtPictureBox *>(view().state().NowPic);
        QColor middle;
        const bool drawn = QTest::qWaitFor([&] {
            if (now->shownFile() != file || !now->visible())
                return false;
            const QImage shot = now->widget()->grab().toImage();
            middle = shot.pixelColor(shot.rect().center());
            return fixtures::nearColour(middle, Red, fixtures::ScaledTolerance);
        });
        if (drawn)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the slot shows '" << now->shownFile() << "' in "
                                             << middle.name().toStdString();
    }

    viewtest::Sandbox box;
    std::string pictures;
    std::string cafeFolder;
    std::unique_ptr<app::Form2> form2;
};

TEST_F(ByteNames, AreListedShownSteppedToAndKeptAtExit)
{
    start();
    EXPECT_EQ(viewtest::entries(pictureList()), (std::vector<std::string>{"a.jpg", Cafe, "z.jpg", Ete}));
    const QAbstractItemModel *list = static_cast<qt::QtImageList *>(c().List1)->listView()->model();
    ASSERT_EQ(list->rowCount(), 4);
    EXPECT_EQ(list->index(1, 0).data().toString(), QString::fromUtf16(u"caf\uFFFD.jpg"));
    EXPECT_EQ(list->index(3, 0).data().toString(), QString::fromUtf16(u"\uFFFDt\uFFFD.bmp"));

    view().browser().StepList(core::StepForward);
    EXPECT_EQ(selected(), Cafe);
    EXPECT_TRUE(showsDecoded(pictures + "/" + Cafe));
    EXPECT_EQ(view().window().caption(), std::string(texts::ExeName) + " " + pictures + " -" + Cafe + "-");
    pictureList().select(3);
    view().Lapper(core::Para::Redisplay);
    EXPECT_TRUE(showsDecoded(pictures + "/" + Ete));

    // Code page 932 cannot carry the name: the folder is kept with no picture in it chosen.
    form2->exitProgram();
    EXPECT_EQ(box.settings->read(texts::KeyLastFolder, "", ReadRule::Terminator), pictures);
    EXPECT_EQ(box.settings->read(texts::KeyLastImage, "", ReadRule::Terminator), "");
}

TEST_F(ByteNames, FolderIsListedOpenedAndDropped)
{
    start();
    auto *folders = static_cast<qt::QtFolderList *>(c().Dir1);
    ASSERT_TRUE(c().Dir1->setPath(box.driveA()));
    ASSERT_EQ(form2->shared().path, box.driveA());
    QListWidget *lw = folders->listWidget();
    const QList<QListWidgetItem *> shown = lw->findItems(QString::fromUtf16(u"caf\uFFFD"), Qt::MatchEndsWith);
    ASSERT_EQ(shown.size(), 1);
    lw->setCurrentItem(shown.first());
    EXPECT_EQ(folders->list(folders->listIndex()), cafeFolder);
    QTest::keyClick(lw, Qt::Key_Return);
    EXPECT_EQ(form2->shared().path, cafeFolder);
    EXPECT_EQ(viewtest::entries(pictureList()), std::vector<std::string>{"in.jpg"});
    EXPECT_TRUE(showsDecoded(cafeFolder + "/in.jpg"));

    // Dropped: the picture selects it in its folder, the folder opens.
    QWidget *slot = static_cast<qt::QtPictureBox *>(view().state().NowPic)->widget();
    EXPECT_TRUE(windowtest::dragAndDrop(slot, byteUrl(pictures + "/" + Cafe).get()).dropAccepted);
    EXPECT_EQ(form2->shared().path, pictures);
    EXPECT_EQ(selected(), Cafe);
    EXPECT_TRUE(showsDecoded(pictures + "/" + Cafe));

    slot = static_cast<qt::QtPictureBox *>(view().state().NowPic)->widget();
    EXPECT_TRUE(windowtest::dragAndDrop(slot, byteUrl(cafeFolder).get()).dropAccepted);
    EXPECT_EQ(form2->shared().path, cafeFolder);
    EXPECT_EQ(c().Dir1->path(), cafeFolder);
    EXPECT_TRUE(showsDecoded(cafeFolder + "/in.jpg"));
}

} // namespace
