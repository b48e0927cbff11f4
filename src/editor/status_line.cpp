// status_line.cpp - the font and the text of the editor's status line.
#include "editor/status_line.h"

#include <cstring>

#include "editor/editor_state.h"

namespace zef::editor {

// Gives the status line a small light font based on the system font and fills it with the current
// mode's help text, which has to be set again after a change of mode.
void createStatusFont(HWND dialog) {
    LOGFONT font{};
    GetObject(GetStockObject(SYSTEM_FONT), sizeof font, &font);
    HDC dc = GetDC(dialog);
    // A negative height asks for character height rather than cell height. At 96 pixels per inch,
    // 96 * 8 / 72 gives 10 in whole numbers, so the height is -10.
    font.lfHeight = int16_t(-(GetDeviceCaps(dc, LOGPIXELSY) * 8 / 72));
    ReleaseDC(dialog, dc);
    font.lfWidth = 0;
    font.lfWeight = FW_LIGHT;
    font.lfPitchAndFamily = FF_SWISS;
    std::strcpy(font.lfFaceName, "MS Sans Serif");
    editorState().statusFont = CreateFontIndirect(&font);
    if (editorState().statusFont != 0) SendDlgItemMessage(dialog, kStatusLine, WM_SETFONT, editorState().statusFont, TRUE);
}

void setStatusLine(HWND dialog) {
    SetDlgItemText(dialog, kStatusLine, loadText(modeTexts(editorState().mode).status, 255).c_str());
}

}  // namespace zef::editor
