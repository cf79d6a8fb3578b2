#include "ui/UICanvas.h"

engine::Handle<UICanvas> UICanvas::_instance;

void UICanvas::onCreate() { _instance = this; }

void UICanvas::StartGame() {
    // FIXME: panels arrive with the canvas
}

void UICanvas::FinishGame(bool /*success*/, int /*score*/) {
    // FIXME: panels arrive with the canvas
}
