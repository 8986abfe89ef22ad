#pragma once

#include "platform/controls.h"

#include <string>

namespace engine {

// One view's own record. Edges and areas are kept in 32 bits so wide screens lay out too.
struct ViewState {
    int ListZero = 0;                         // 1 while the image list is empty
    int ScreenW = 0;                          // screen in pixels
    int ScreenH = 0;
    platform::PictureBox *PrevPic = nullptr;  // slot ring: previous, current, next
    platform::PictureBox *NowPic = nullptr;
    platform::PictureBox *NextPic = nullptr;
    int DirEdge = 0;                          // twips: right edge of the left hot zone
    int ListEdge = 0;                         // twips: left edge of the right hot zone
    int AreaW = 0;                            // windowed view: display area in twips
    int AreaH = 0;
    int LoadState = 0;                        // windowed view: 2 loading, 1 layout only, 0 normal
    std::string OutFlag;                      // "OUT" swallows the next change event that reads it
};

// The controls of one view that the browsing routines work on.
struct ViewControls {
    platform::DriveSelector *Drive1 = nullptr;
    platform::FolderList *Dir1 = nullptr;
    platform::FileList *File1 = nullptr;
    platform::ImageList *List1 = nullptr;
    platform::Button *Command2 = nullptr;
    platform::PictureBox *Picture1 = nullptr;
    platform::PictureBox *Picture3 = nullptr;
    platform::PictureBox *Picture4 = nullptr;
    platform::DecodeBox *Picture2 = nullptr;
    platform::Label *Label1 = nullptr;
};

} // namespace engine
