#include "component/common/WindowRoutines.h"

#include "component/common/Form.h"
#include "component/common/Ui.h"

namespace component {

void CenterForm(Form& form)
{
    const ScreenInfo screen = form.ui().screen();
    form.move((screen.width - form.Width()) / 2, (screen.height - form.Height()) / 2);
}

void BusyPointer(Ui& ui) { ui.setBusy(true); }

void NormalPointer(Ui& ui) { ui.setBusy(false); }

ClientRectTwips GetClientRectTwips(const Ui& ui, int hWnd)
{
    const Form* form = Form::fromHandle(hWnd);
    if (!form)
        return {};
    const std::optional<QRect> pixels = ui.clientRect(*form);
    if (!pixels)
        return {};
    const ScreenInfo screen = ui.screen();
    // Client coordinates, as the window system gives them: the origin is the
    // client area's own top-left corner.
    ClientRectTwips r;
    r.right = pixels->width() * screen.twipsPerPixelX;
    r.bottom = pixels->height() * screen.twipsPerPixelY;
    r.height = r.bottom - r.top;
    r.width = r.right - r.left;
    return r;
}

} // namespace component
