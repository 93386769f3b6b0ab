#include "app/ModuleProcs.h"

#include "app/ryxMainForm_3CBCAD0.h"
#include "elements/HintManagerIconData.h"
#include "elements/Win.h"
#include "elements/ryxHintManager.h"
#include "elements/ryxMainForm.h"
#include "gdip/GDIPButton.h"
#include "gdip/ryxWinGDIPSplitter.h"
#include "platform/Gdiplus.h"
#include "runtime/Share.h"
#include "toolkit/Forms.h"

namespace app::modules {

namespace {

Gdiplus::ULONG_PTR g_gdiplus_token = 0;

} // namespace

// The loop ends the application object; when no loop ran (a tool, a test) or it did not end,
// the toolkit's end does, with every window still on it.
void toolkit_fin() { toolkit::Application::end(); }

void share_fin() { FinalizeShare(); }

// The tooltips' five icons, compiled into the program, in memory streams.
void hint_icon_data_init() { InitializeHintManagerIconData(); }
void hint_icon_data_fin() { FinalizeHintManagerIconData(); }
// The shared tooltip window and what it shows, and the global manager's place.
void hint_manager_init() { InitializeHintManagerModule(); }
void hint_manager_fin() { FinalizeHintManagerModule(); }

// GDI+ runs from before the first element exists until after the last one is gone. A failed
// start-up is not examined: drawing calls then simply draw nothing.
void gdipobj_init() {
    const Gdiplus::GdiplusStartupInput input; // version 1, no debug callback, background thread and codecs on
    Gdiplus::GdiplusStartup(&g_gdiplus_token, &input, nullptr);
}

void gdipobj_fin() {
    ForgetKeptButtonBodies();
    Gdiplus::GdiplusShutdown(g_gdiplus_token);
    g_gdiplus_token = 0;
}

// The element base makes its elements' splitter bars through the factory of the GDI+ layer,
// which sits above it.
void gdip_splitter_init() { InitializeGDIPSplitterModule(); }
void gdip_splitter_fin() { FinalizeGDIPSplitterModule(); }

// Common controls need no initialisation here. The global hint manager lives from here until
// the module's end, after every element is gone; the end also forgets the splitter factory.
void win_init() { InitializeGlobalHintManager(); }
void win_fin() {
    FinalizeGlobalHintManager();
    FinalizeWinModule();
}

// The list of secondary forms and the "inner message" by which a main form tells them it moved.
void main_form_init() { InitializeMainFormModule(); }
void main_form_fin() { FinalizeMainFormModule(); }

// The window's schema: which one is current, and who watches it being made.
void schema_fin() { FinalizeSchemaModule(); }

} // namespace app::modules
