#include "app/ModuleProcs.h"

#include "elements/ryxMainForm.h"
#include "platform/Gdiplus.h"
#include "runtime/Share.h"

namespace app::modules {

namespace {

Gdiplus::ULONG_PTR g_gdiplus_token = 0;

} // namespace

// The toolkit frees what it caches when its application object goes; nothing is left for the
// end of the program.
void toolkit_fin() {}

void share_fin() { FinalizeShare(); }

// The hint manager's five icons are embedded in the hint manager module; these fill and free
// its streams once that module exists.
void hint_icon_data_init() {}
void hint_icon_data_fin() {}
void hint_manager_fin() {}

// GDI+ runs from before the first element exists until after the last one is gone. A failed
// start-up is not examined: drawing calls then simply draw nothing.
void gdipobj_init()
{
    const Gdiplus::GdiplusStartupInput input; // version 1, no debug callback, background thread and codecs on
    Gdiplus::GdiplusStartup(&g_gdiplus_token, &input, nullptr);
}

void gdipobj_fin()
{
    Gdiplus::GdiplusShutdown(g_gdiplus_token);
    g_gdiplus_token = 0;
}

// Common controls need no initialisation here; the global hint manager is created here once
// the hint manager module exists.
void win_init() {}

// The list of secondary forms and the "inner message" by which a main form tells them it moved.
void main_form_init() { InitializeMainFormModule(); }
void main_form_fin() { FinalizeMainFormModule(); }

} // namespace app::modules
