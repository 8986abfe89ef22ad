#pragma once

#include "core/controls.h"
#include "imaging/pictureprovider.h"
#include "qt/qtcontrol.h"

#include <QImage>
#include <QPointer>
#include <QSize>

#include <memory>
#include <string>

namespace qt {

class PictureSurface;

// A picture slot with a persistent surface. Drawing asks the provider once for
// the picture at the size it is shown at and keeps the answer; painting only
// copies what is kept, so repaint, hide, show and move never decode or scale.
// Where nothing is drawn the box is black.
//
// Memory stays bounded: when the shown size exceeds surfaceBudget() pixels (an
// extreme shape stretched over a huge slot), the kept picture is no larger than
// the picture itself and the budget, and painting scales just the exposed part.
class QtPictureBox : public QtControl<core::PictureBox> {
public:
    QtPictureBox(QWidget *parent, const core::ScreenMetrics &screen);
    ~QtPictureBox() override;

    void clear() override;
    // Into the box's current rectangle, from its twips geometry.
    void drawStretched(const core::DecodeBox &picture) override;
    // At the picture's own pixel size from the top-left corner.
    void setPicture(const core::DecodeBox &picture) override;
    // The file of the picture on show; "" when the box is black.
    std::string shownFile() const override { return m_shownFile; }

    // nullptr goes back to decoding on the spot. The context names the view
    // the box belongs to, the one its decoding box reads ahead for.
    void setProvider(imaging::PictureProvider *provider,
                     imaging::ReadAheadContext context = imaging::ReadAheadContext());
    // The picture as kept: at displaySize() unless that exceeds the budget.
    QImage surfaceImage() const;
    QSize displaySize() const;
    long long surfaceBudget() const;   // pixels

private:
    void requestPicture(const imaging::PictureSource &source, QSize displaySize);
    void showDecoded(const QImage &image, const std::string &file, QSize displaySize);
    QSize keptSize(QSize displaySize, QSize pictureSize) const;

    PictureSurface *m_surface;
    QPointer<QWidget> m_guard;
    imaging::PictureProvider *m_provider;
    imaging::ReadAheadContext m_context;
    std::string m_shownFile;
    unsigned m_request = 0;                           // a newer draw outdates older answers
    std::shared_ptr<char> m_alive = std::make_shared<char>(0);
};

} // namespace qt
