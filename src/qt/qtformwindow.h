#pragma once

#include "core/formwindow.h"
#include "core/twips.h"
#include "imaging/pictureprovider.h"
#include "qt/windowplatform.h"

#include <QMargins>
#include <QSize>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

// A form on a top-level QWidget, which is also its client area.
//
// Borderless forms are frameless windows of the normal type that the window platform
// readies as full-screen views, out of the taskbar (windowplatform.h): a utility window
// type would do the same on most desktops but lets some managers keep it above other
// windows or refuse it the keyboard focus, which a full-screen view needs.
//
// Outer sizes are written as the client size plus the current frame margins. A
// frame that the window manager adds only after the first showing is made up for
// once, by applying the last written outer size again.
//
// onResize runs synchronously inside setWidth and setHeight whenever the outer size
// changes, so that a handler that corrects the size runs nested; changes made by the
// user or the window manager raise it from the resize event. Leaving or entering the
// minimised state raises it too. Every outer size is reported once.
//
// Places and sizes are whole device pixels of the twips (see devicepixels.h). A form
// that follows its screen measures the screen its window shows on when it shows and
// whenever it moves to another one; when the pixel ratio or the dots per inch differ
// from the environment's, the environment takes the new figures, the controls are
// placed anew and onResize is raised, so that the view lays out and redraws for them.

namespace core { class Environment; }

namespace qt {

class QtFormWindow : public core::FormWindow {
public:
    // Picture boxes get their pictures from the given provider.
    QtFormWindow(core::Environment &env, core::WindowStyle style,
                 imaging::PictureProvider &pictures = imaging::directPictureProvider(),
                 bool followScreen = false);
    ~QtFormWindow() override;

    core::DriveSelector *addDriveSelector() override;
    core::FolderList *addFolderList() override;
    core::FileList *addFileList() override;
    core::ImageList *addImageList() override;
    core::Button *addButton(const std::string &caption, double fontPoints) override;
    core::PictureBox *addPictureBox() override;
    core::DecodeBox *addDecodeBox() override;
    core::Label *addLabel(const std::string &caption, double fontPoints) override;

    double left() const override;
    double top() const override;
    double width() const override;
    double height() const override;
    bool placeKnown() const override;
    void setLeft(double twips) override;
    void setTop(double twips) override;
    void setWidth(double twips) override;
    void setHeight(double twips) override;
    void setHeightAtLeast(double twips) override;

    std::string caption() const override;
    void setCaption(const std::string &text) override;
    bool minimized() const override;
    bool visible() const override;
    void show() override;
    void hide() override;

    QWidget *widget() const { return m_widget.get(); }
    core::WindowStyle style() const { return m_style; }

private:
    class Surface;

    template <class T>
    T *adopt(std::unique_ptr<T> control);
    QMargins frameMargins() const;
    // The outer width or height written, in Qt's pixels; the other one kept.
    void setOuterExtent(Qt::Orientation side, int logical);
    void applyOuterSize();
    void frameOrSizeChanged();
    void reportResize(bool always = false);
    void userClosed();
    void followScreen();

    core::Environment &m_env;
    const WindowPlatform &m_platform = windowPlatform();
    imaging::PictureProvider &m_pictures;
    // The window holds one view: its picture boxes and decoding box read ahead together.
    const imaging::ReadAheadContext m_pictureContext = imaging::ReadAheadContext::make();
    const core::ScreenMetrics &m_screen;
    core::WindowStyle m_style;
    std::unique_ptr<QWidget> m_widget;
    std::string m_caption;
    std::vector<std::unique_ptr<core::Control>> m_controls;
    std::vector<std::unique_ptr<core::DecodeBox>> m_decodeBoxes;
    std::vector<std::unique_ptr<core::FileList>> m_fileLists;

    QSize m_wantedOuter;          // pixels, as last written
    bool m_holdWantedOuter = false;
    QMargins m_marginsUsed;       // frame margins the last write reckoned with
    QSize m_reportedOuter;        // outer size onResize last reported
    bool m_followScreen;
    QMetaObject::Connection m_screenWatch;
};

} // namespace qt
