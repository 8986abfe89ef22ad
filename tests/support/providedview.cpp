/*
 * Sets up and drives a real view over a temporary folder of generated JPEG pictures that a
 * background provider decodes. SetUp makes the folder and the settings file. makePictures writes
 * numbered pictures and tells the gate their colours. start writes the settings and builds the
 * provider, the environment and the view, in that order, because each one takes the one before it.
 * shown and waitShown read which file the view displays.
 */
#include "support/providedview.h"

#include "core/texts.h"
#include "support/imagefixtures.h"
#include "views/form1.h"
#include "views/form3.h"

#include <QString>
#include <QTest>

namespace viewtest {

void ProvidedViewTest::SetUp()
{
    ASSERT_TRUE(m_tree.valid());
    ASSERT_TRUE(m_tree.makeFolder("pics"));
    // The settings file sits in the temporary tree, next to the pics folder.
    m_settings = std::make_unique<settings::SettingsFile>(m_tree.path("settings.ini"));
    m_shared.EXE_NAME = texts::ExeName;
}

void ProvidedViewTest::TearDown()
{
    m_gate.releaseAll();
    // The view goes before the provider it draws from.
    m_view.reset();
    m_provider.reset();
}

void ProvidedViewTest::makePictures(const std::vector<QColor> &colours)
{
    for (const QColor &colour : colours) {
        // Numbering continues from the pictures already made, so a second call after two colours
        // starts at 2.jpg.
        const std::string name = file(int(m_colours.size()));
        ASSERT_TRUE(fixtures::writeImage(QString::fromStdString(name), 96, 72, colour, "jpg"));
        m_colours.push_back(colour);
        m_gate.colour(name, colour);
    }
}

void ProvidedViewTest::start(core::FormId form, long long cacheBytes,
                             imaging::BackgroundPictureProvider::Decoder decoder)
{
    settings::IniValues v;
    v.visibleForm = form;
    v.hyouziMode = core::DisplayMode::B;
    v.path = m_tree.path("pics");
    v.selectedImage = "0.jpg";
    ASSERT_TRUE(m_settings->write(v));
    // Two workers; an empty decoder leaves decoding to the provider itself.
    m_provider = std::make_shared<imaging::BackgroundPictureProvider>(2, cacheBytes, std::move(decoder));
    m_env = std::make_unique<core::Environment>(windowtest::environment({m_tree.path()}, 15.0, 15.0, m_provider));
    // Windowed gets Form3; every other form id gets Form1.
    if (form == core::FormId::Windowed)
        m_view = std::make_unique<views::Form3>(m_shared, m_host, *m_env, *m_settings);
    else
        m_view = std::make_unique<views::Form1>(m_shared, m_host, *m_env, *m_settings);
    m_view->Form_Load();
}

std::string ProvidedViewTest::file(int i) const
{
    return m_tree.path("pics/" + std::to_string(i) + ".jpg");
}

std::string ProvidedViewTest::shown()
{
    return m_view->state().NowPic->shownFile();
}

bool ProvidedViewTest::waitShown(const std::string &file)
{
    // Polls while processing Qt events, for at most 10 seconds; false on timeout.
    return QTest::qWaitFor([&] { return shown() == file; }, 10000);
}

} // namespace viewtest
