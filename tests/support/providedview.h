#pragma once

// A real view browsing a folder of one-colour pictures that the background provider
// decodes on its workers, through a gate the test holds shut and opens.

#include "core/codes.h"
#include "core/environment.h"
#include "engine/sharedstate.h"
#include "imaging/backgroundpictureprovider.h"
#include "settings/settingsfile.h"
#include "support/gateddecoder.h"
#include "support/qtwindowhelpers.h"
#include "support/viewrig.h"
#include "views/view.h"

#include <QColor>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace viewtest {

class ProvidedViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Opens the gate first: a held decode would keep the provider's workers from ending.
    void TearDown() override;

    // Pictures 0.jpg, 1.jpg, ... of 96 x 72 pixels in the folder, one colour each, which
    // the gate answers with too.
    void makePictures(const std::vector<QColor> &colours);
    // The view on 0.jpg in display mode B, its pictures decoded by `decoder` (the
    // provider's own when empty) with a cache of `cacheBytes`.
    void start(core::FormId form, long long cacheBytes, imaging::BackgroundPictureProvider::Decoder decoder);

    std::string file(int i) const;
    std::string shown();
    bool waitShown(const std::string &file);

    windowtest::FolderTree m_tree;
    std::unique_ptr<settings::SettingsFile> m_settings;
    engine::SharedState m_shared;
    RecordingHost m_host;
    gated::GatedDecoder m_gate;
    std::vector<QColor> m_colours;
    std::shared_ptr<imaging::BackgroundPictureProvider> m_provider;
    std::unique_ptr<core::Environment> m_env;
    std::unique_ptr<views::View> m_view;
};

} // namespace viewtest
