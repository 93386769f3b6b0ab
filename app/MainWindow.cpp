#include "app/MainWindow.h"

#include "app/ryxMainForm_3CBCAD0.h"
#include "toolkit/Forms.h"

#include <memory>

namespace app {

int run_main_window(const EntryOptions& options) {
    // Everything the elements fire while the window is built reaches nobody: dispatch is off
    // until the main form starts.
    auto schema = std::make_unique<TClassMainForm_3CBCAD0>();
    SetCurrentSchema(schema.get());
    schema->MainForm->Start();
    if (options.started) options.started();
    if (toolkit::Application* application = toolkit::Application::instance()) application->run();
    // The loop has ended and the toolkit has destroyed every window; the elements only forget
    // their controls now.
    schema.reset();
    return exit_ok;
}

} // namespace app
