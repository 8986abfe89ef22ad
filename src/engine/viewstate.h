#pragma once

#include "core/codes.h"
#include "core/controls.h"

#include <string>

namespace engine {

// One view's own record. Edges and areas are kept in 32 bits so wide screens lay out too.
struct ViewState {
    bool ListZero = false;                    // while the image list is empty
    int ScreenW = 0;                          // screen in pixels
    int ScreenH = 0;
    core::PictureBox *PrevPic = nullptr;  // slot ring: previous, current, next
    core::PictureBox *NowPic = nullptr;
    core::PictureBox *NextPic = nullptr;
    int DirEdge = 0;                          // twips: right edge of the left hot zone
    int ListEdge = 0;                         // twips: left edge of the right hot zone
    int AreaW = 0;                            // windowed view: display area in twips
    int AreaH = 0;
    core::LoadPhase LoadState = core::LoadPhase::Normal;   // windowed view
    bool OutFlag = false;                     // swallows the next change event that reads it
};

// The controls of one view that the browsing routines work on.
struct ViewControls {
    core::DriveSelector *Drive1 = nullptr;
    core::FolderList *Dir1 = nullptr;
    core::FileList *File1 = nullptr;
    core::ImageList *List1 = nullptr;
    core::Button *Command2 = nullptr;
    core::PictureBox *Picture1 = nullptr;
    core::PictureBox *Picture3 = nullptr;
    core::PictureBox *Picture4 = nullptr;
    core::DecodeBox *Picture2 = nullptr;
    core::Label *Label1 = nullptr;
};

} // namespace engine
