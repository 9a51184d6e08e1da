#pragma once

namespace component {

class Form;
class Ui;

// A window's client area in twips.
struct ClientRectTwips {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int height = 0;
    int width = 0;
    bool operator==(const ClientRectTwips&) const = default;
};

// Places the window in the middle of the screen.
void CenterForm(Form& form);
// The hourglass pointer, and back to the default one.
void BusyPointer(Ui& ui);
void NormalPointer(Ui& ui);
// The client area of the window with that handle (origin at its own corner);
// all zero for a handle that names no shown window.
ClientRectTwips GetClientRectTwips(const Ui& ui, int hWnd);

} // namespace component
