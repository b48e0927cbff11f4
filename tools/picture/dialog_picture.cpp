// dialog_picture - draws the control gallery, as the window layer paints it, into a PNG
// file (default docs/controls.png of the tree): the dialog runs under a display that takes
// one snapshot when the dialog has been painted and then reports that it has gone.
//
//   dialog_picture [file.png]
#include <cstdio>
#include <string>

#include "gallery/gallery.h"
#include "screen_png.h"

namespace {

struct Picture {
    std::string path;
    bool written = false;
};

int16_t drawOnce(void* context, int32_t) {
    auto& picture = *static_cast<Picture*>(context);
    w16::Screen screen;
    w16::TakeSnapshot(screen);
    RECT area{};
    GetWindowRect(GetActiveWindow(), &area);
    InflateRect(&area, 8, 8);
    std::string error;
    picture.written = w16::picture::DrawScreenToPng(screen, picture.path, &area, &error);
    if (!picture.written) std::fprintf(stderr, "dialog_picture: %s: %s\n", picture.path.c_str(), error.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Picture picture{argc > 1 ? argv[1] : "docs/controls.png"};
    const W16DISPLAY display{&picture, 800, 600, drawOnce, nullptr};
    W16SETDISPLAY(&display);
    W16VIRTUALCLOCK(1);
    DialogBoxParam(gallery::Module(), "GALLERY", 0, gallery::DialogProc, 0);
    W16SETDISPLAY(nullptr);
    return picture.written ? 0 : 1;
}
