#pragma once

#include "core/controls.h"
#include "imaging/pictureprovider.h"
#include "qt/qtcontrol.h"

#include <QImage>
#include <QPointer>
#include <QSize>

#include <memory>
#include <optional>
#include <string>

namespace qt {

class PictureSurface;

// A picture slot with a persistent surface. Drawing asks the provider once for
// the picture at the size it is shown at and keeps the answer; painting only
// copies what is kept, so repaint, hide, show and move never decode or scale.
// Where nothing is drawn the box is black.
//
// Pictures are decoded and painted in device pixels: the slot's twips become
// whole device pixels, and the picture lands on them one to one whatever the
// screen's pixel ratio, although the widget itself can only sit on Qt's coarser
// grid (it covers the slot, and paints black beyond it).
//
// While a picture is on its way, the box keeps what it showed, scaled to the new
// place: the same picture at an earlier size, stretched; another picture, kept
// in shape inside the place, but only by a box that stays on screen through the
// redrawing (the current slot, hidden and shown again around its placing before
// the event loop runs). A box shown after being hidden shows no other picture
// than its own: black until it comes. One decode per box is on its way at a
// time: sizes of the same picture asked for meanwhile wait, each replacing the
// last, and only the newest is decoded once it is answered, so a window dragged
// through many sizes is not decoded at each.
//
// Memory stays bounded: when the shown size exceeds surfaceBudget() pixels (an
// extreme shape stretched over a huge slot), the kept picture is no larger than
// the picture itself and the budget, and painting scales just the exposed part.
class QtPictureBox : public QtControl<core::PictureBox> {
public:
    QtPictureBox(QWidget *parent, const core::ScreenMetrics &screen);
    ~QtPictureBox() override;

    void setVisible(bool on) override;
    void clear() override;
    // Into the box's current rectangle, from its twips geometry.
    void drawStretched(const core::DecodeBox &picture) override;
    // At the picture's own pixel size from the top-left corner.
    void setPicture(const core::DecodeBox &picture) override;
    // The file of the picture on show, or of the one it says it cannot show; "" when
    // the box is black or a picture stands in.
    std::string shownFile() const override { return m_shownFile; }
    void showFault(const core::DecodeBox &picture) override;
    QString notice() const;   // what the box says in place of a picture; "" when none
    void keepForNextStart() override;
    int pictureWidth() const override { return m_source.isNull() ? 0 : m_source.width; }
    int pictureHeight() const override { return m_source.isNull() ? 0 : m_source.height; }
    // Zoomed, the picture is asked for at full size (at its zoomed size below 100 %), and
    // what the box holds meanwhile is drawn over the zoomed place.
    void setZoom(const std::optional<core::Zoom> &zoom) override;
    bool zoomed() const override { return m_zoom.has_value(); }
    QString zoomLabel() const;   // what the zoom's label says now; "" when hidden

    // nullptr goes back to decoding on the spot. The context names the view
    // the box belongs to, the one its decoding box reads ahead for.
    void setProvider(imaging::PictureProvider *provider,
                     imaging::ReadAheadContext context = imaging::ReadAheadContext());
    // The picture as painted, in device pixels: at displaySize() unless that
    // exceeds the budget or the picture stands in for another; null when black.
    QImage surfaceImage() const;
    QSize displaySize() const;
    bool standingIn() const;   // an earlier picture is shown until the one asked for comes
    long long surfaceBudget() const;   // pixels

protected:
    void applyGeometry() override;

private:
    struct Flight {
        unsigned request;
        std::string file;
    };
    struct Waiting {
        imaging::PictureSource source;
        QSize size;
        QSize displaySize;
        unsigned request;
    };

    bool onScreen() const { return visible() || m_justHidden; }
    void requestPicture(const imaging::PictureSource &source, QSize displaySize);
    void submit(const imaging::PictureSource &source, QSize size, QSize displaySize, unsigned request);
    bool stillWanted(unsigned request);
    void answered(unsigned request, const std::string &file, const imaging::DecodedPicture &decoded,
                  QSize displaySize);
    void showDecoded(const imaging::DecodedPicture &decoded, const std::string &file, QSize displaySize);
    void showFault(const std::string &file, core::PictureFault fault);
    void showNothing();
    QSize keptSize(QSize displaySize, QSize pictureSize) const;
    QSize zoomedPictureSize(double scale) const;
    void endZoom();

    PictureSurface *m_surface;
    QPointer<QWidget> m_guard;
    imaging::PictureProvider *m_provider;
    imaging::ReadAheadContext m_context;
    imaging::PictureSource m_source;                  // of the picture last asked for
    QSize m_askedSize;                                // the display size it was asked for at
    std::optional<core::Zoom> m_zoom;
    QSize m_zoomSize;                                 // the size asked for while zoomed
    std::string m_shownFile;
    QSize m_shownSize;                                // the size it was asked for and decoded at
    std::string m_surfaceFile;                        // of the picture the surface holds, shown or not
    std::string m_wantedFile;                         // of the picture last asked for; "" once cleared
    unsigned m_request = 0;                           // a newer draw outdates older answers
    std::optional<Flight> m_inFlight;                 // the decode on its way
    std::optional<Waiting> m_waiting;                 // the newest size asked for meanwhile
    bool m_justHidden = false;                        // hidden since the event loop last ran
    std::shared_ptr<char> m_alive = std::make_shared<char>(0);
};

} // namespace qt
