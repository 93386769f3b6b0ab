/*
 * Checks the life of a main form from its setup through start, use, closing and tear-down, and the
 * way its placement is saved and read back. The fixture gives the program a temporary folder,
 * builds forms from a set of default properties followed by Init, and can end a run so that one
 * test plays several program starts. After MakeForm, a test usually calls Start, then sends input
 * or messages, and a close writes the placement that a later run picks up. The application object,
 * the list of secondary forms and the dispatch switch are shared state, so a test that plays
 * several runs releases its forms and calls EndRun before it prepares the next one.
 */
#include "tests/elements/ElementFixture.h"
#include "tests/platform/ProgramFolder.h"
#include "tests/platform/TempFolder.h"

#include "elements/FormPlacement.h"

#include "platform/ProgramPath.h"
#include "platform/SettingsStore.h"

#include <cairo.h>

#include <memory>

using namespace toolkit;
using platform::Rect;

namespace {

// Counts regular files at any depth; folders themselves do not count. Opening the folder through
// an error code instead of an exception means that a folder that is missing gives the end iterator
// at once, and so a count of 0.
std::size_t FilesUnder(const std::filesystem::path& folder) {
    std::size_t n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) ++n;
    return n;
}

// Places the program in a temporary folder for the length of one test. INI files named by a
// placement key therefore land under that folder's bin directory, where the tests write and read
// them directly.
class MainFormTest : public ElementTest {
protected:
    void SetUp() override {
        ElementTest::SetUp();
        // The program folder is set after the base fixture is up and taken away before the base
        // goes down, so the base never runs its own set-up or tear-down with the folder replaced.
        Program.emplace(Dir.path());
    }
    void TearDown() override {
        Program.reset();
        ElementTest::TearDown();
    }

    // A main form at (50, 60), 300 × 200, opaque, as the schema would set it up.
    std::unique_ptr<TRyxMainForm> MakeForm(toolkit::Control* parent = nullptr,
                                           const std::function<void(TRyxMainForm&)>& setup = {}) {
        // The setup callback runs after the defaults and before Init, so a test can replace
        // whatever Init reads, such as PlacementKey or Width. Links added to the returned form
        // come after Init and miss what Init itself does. The caller owns the element and must
        // free it before EndRun when it plays several runs.
        auto f = std::make_unique<TRyxMainForm>(parent);
        f->Left = 50;
        f->Top = 60;
        f->Width = 300;
        f->Height = 200;
        f->AnchorLeft = f->AnchorTop = true;
        f->AlphaBlend = 255;
        f->Ctl3D = 1;
        if (setup) setup(*f);
        f->Init();
        return f;
    }

    // The end of one run of the program: every window and the application object go.
    void EndRun() {
        // Dispatch goes off first so that no events fire while the windows are being destroyed. A
        // test that goes on afterwards has to get dispatch back, either by EnableDispatch or
        // through Start, which turns it on itself.
        DisableDispatch();
        WindowManager::instance().reset();
        FinalizeShare();
    }

    // Sends the message directly, so the close has been handled in full when this returns. An
    // lparam of 0 acts as a close by the user, while 1 acts as one passed on by the parent and
    // skips the CanClose question.
    static void Close(TRyxMainForm& f, LPARAM lparam = 0) { send_message(f.Control->handle(), WM_CLOSE, 0, lparam); }

    // Declared before Program so that it is destroyed after it: the folder still exists when the
    // override that points to it goes.
    TempFolder Dir;
    std::optional<ScopedProgramFolder> Program;
};

} // namespace

TEST_F(MainFormTest, TheFirstMainFormOwnsTheApplicationObject) {
    auto owner = MakeForm();
    EXPECT_TRUE(owner->OwnsApplication);
    ASSERT_NE(Application::instance(), nullptr);
    EXPECT_EQ(Application::instance()->main_form(), owner->Control);
    EXPECT_EQ(owner->Control->bounds(), Rect::from_xywh(50, 60, 300, 200));
    EXPECT_FALSE(owner->Control->visible()); // hidden until Start
    EXPECT_TRUE(SecondaryFormWindows().empty());

    // Another form made while the application object exists does not take it over. Its window goes
    // on the secondary list instead, and the element's destructor both removes that entry and ends
    // the window.
    auto second = MakeForm();
    EXPECT_FALSE(second->OwnsApplication);
    EXPECT_EQ(SecondaryFormWindows(), (std::vector<HWND>{second->Control->handle()}));
    // The handle is copied out because the element can no longer be asked for it after the reset.
    const HWND h = second->Control->handle();
    second.reset();
    EXPECT_TRUE(SecondaryFormWindows().empty());
    EXPECT_FALSE(is_window(h));
}

TEST_F(MainFormTest, StartFiresOnStartThenShowsTheForm) {
    DisableDispatch(); // as while the schema is built
    auto form = MakeForm();
    auto hidden = MakeForm(nullptr, [](TRyxMainForm& f) { f.Visible = false; });
    Recorder start, show;
    // Starts as true so that the later check fails if OnStart never fires; only the callback, run
    // while the form is still hidden, can make it false.
    bool visible_at_start = true;
    start.Answer = [&](TData&) { visible_at_start = form->Control->visible(); };
    form->OnStart = start.Link();
    form->OnShow = show.Link();
    // One Start on the owner also deals with the secondary forms. The one made with Visible false
    // stays hidden, and its first show stays undone, so whatever belongs to a first show is still
    // to come for it.
    form->Start();
    EXPECT_TRUE(DispatchEnabled());
    EXPECT_EQ(start.Got.size(), 1u);
    EXPECT_FALSE(visible_at_start);
    EXPECT_TRUE(form->Control->visible());
    EXPECT_TRUE(form->FirstShowDone);
    EXPECT_EQ(show.Got.size(), 1u);
    EXPECT_FALSE(hidden->Control->visible());
    EXPECT_FALSE(hidden->FirstShowDone);
}

TEST_F(MainFormTest, WindowStateAndSizesAtSetUp) {
    // This form is made first and so owns the application, which is why starting it is enough to
    // bring up both. WindowState 2 asks for maximised, and the other form keeps the default, which
    // ends up as normal.
    auto maximised = MakeForm(nullptr, [](TRyxMainForm& f) { f.WindowState = 2; });
    auto client = MakeForm(nullptr, [](TRyxMainForm& f) {
        // With ClientSizing the 400 is the width of the client area, not of the whole window, so
        // the check below reads client_size and not the outer width.
        f.ClientSizing = true;
        f.Width = 400;
        f.Height = 0; // keeps the height
        f.AlphaBlend = 128;
    });
    maximised->Start();
    EXPECT_EQ(static_cast<Form*>(maximised->Control)->window_state(), NativeWindowState::Maximized);
    EXPECT_EQ(static_cast<Form*>(client->Control)->window_state(), NativeWindowState::Normal);
    EXPECT_EQ(client->Control->client_size().cx, 400);
    // An AlphaBlend of 128 needs the layered style to take effect. The other form keeps the 255
    // from MakeForm, which is opaque, and must not get that style.
    EXPECT_TRUE(client->Control->ex_style() & WS_EX_LAYERED);
    EXPECT_EQ(client->Control->alpha(), 128);
    EXPECT_FALSE(maximised->Control->ex_style() & WS_EX_LAYERED);
}

TEST_F(MainFormTest, DragByClientMovesTheFormWithTheMouse) {
    // Both settings run the same gesture, so the run without dragging proves that the move comes
    // from DragByClient and not from the mouse input as such.
    for (const bool drag : {false, true}) {
        auto form = MakeForm(nullptr, [&](TRyxMainForm& f) { f.DragByClient = drag; });
        Recorder down;
        form->OnMouseDown = down.Link();
        form->Start();
        Process();
        // The point is turned into screen coordinates once, before the form moves. The later
        // positions are measured from it, so the mouse travels exactly 30 across and 10 down even
        // though the form may move along underneath.
        const Point p = form->Control->client_to_screen({20, 20});
        Screen->mouse_down(p);
        Process();
        Screen->mouse_move({p.x + 30, p.y + 10});
        Process();
        Screen->mouse_up({p.x + 30, p.y + 10});
        Process();
        // Dragging must not swallow the press: OnMouseDown fires once with 0, the left button, in
        // both runs.
        EXPECT_EQ(down.Integers(), (std::vector<std::int32_t>{0})) << drag;
        // The form moves by as much as the mouse does: 50 + 30 = 80 and 60 + 10 = 70. Without
        // dragging it stays at its starting place.
        const Point expected = drag ? Point{80, 70} : Point{50, 60};
        EXPECT_EQ(form->Control->left(), expected.x) << drag;
        EXPECT_EQ(form->Control->top(), expected.y) << drag;
        form.reset();
        EndRun();
        EnableDispatch();
    }
}

TEST_F(MainFormTest, BorderStyles) {
    // For each border style, the window style bits expected under the mask 0x00C70000 and the
    // complete extended style.
    struct Case {
        std::uint8_t style;
        std::uint32_t ws, ex;
    } cases[] = {
        {0, 0x00000000, 0x000}, {1, 0x00C20000, 0x000}, {2, 0x00C70000, 0x000}, {3, 0x00C00000, 0x100},
        {4, 0x00C00000, 0x080}, {5, 0x00C40000, 0x080}, {6, 0x00000000, 0x001}, {7, 0x00040000, 0x080},
        {8, 0x00000000, 0x201}, {9, 0x00040000, 0x200},
    };
    auto form = MakeForm();
    for (const Case& c : cases) {
        // The extended style is compared as a whole, so it is cleared before each case; otherwise
        // a bit left by the case before could pass for one that SetBorderStyle had set. The
        // ordinary style is not cleared, since only the masked bits are compared.
        form->Control->set_ex_style(0);
        form->SetBorderStyle(c.style);
        EXPECT_EQ(form->Control->style() & 0x00C70000, c.ws) << int(c.style);
        EXPECT_EQ(form->Control->ex_style(), c.ex) << int(c.style);
        EXPECT_TRUE(form->Control->style() & WS_CLIPCHILDREN) << "other bits stay";
    }
    // Style 2 sets every bit of the mask, so an out-of-range value that cleared or changed
    // something would show. Styles run from 0 to 9; 10, 11 and 255 must leave both style words
    // alone.
    form->SetBorderStyle(2);
    const std::uint32_t style = form->Control->style(), ex = form->Control->ex_style();
    for (std::uint8_t ignored : {10, 11, 255}) {
        form->SetBorderStyle(ignored);
        EXPECT_EQ(form->Control->style(), style);
        EXPECT_EQ(form->Control->ex_style(), ex);
    }
}

// What the user sees of each border style, whether it is set while the form is hidden or shown.
TEST_F(MainFormTest, BorderStylesReachTheNativeWindow) {
    // The frame that the screen backend should receive for each style. The close box has no column
    // of its own because it is expected exactly when there is a caption.
    struct Case {
        std::uint8_t style;
        bool decorated, caption, resizable, minimize, maximize, tool;
    } cases[] = {
        {0, false, false, false, false, false, false}, {1, true, true, false, true, false, false},
        {2, true, true, true, true, true, false},      {3, true, true, false, false, false, false},
        {4, true, true, false, false, false, true},    {5, true, true, true, false, false, true},
        {6, true, false, false, false, false, false},  {7, true, false, true, false, false, true},
        {8, true, false, false, false, false, false},  {9, true, false, true, false, false, false},
    };
    // The same table is run with the style set before the native window is shown and again while
    // it is on the screen, since the two may reach the backend by different paths.
    for (const bool after_start : {false, true}) {
        for (const Case& c : cases) {
            const std::string name = std::to_string(c.style) + (after_start ? " after Start" : " before Start");
            auto form = MakeForm();
            if (after_start) {
                form->Start();
                Process();
            }
            // From a fixed-size style, so that every bit must change to get there.
            form->SetBorderStyle(c.style == 3 ? 0 : 3);
            form->SetBorderStyle(c.style);
            if (!after_start) form->Start();
            Process();
            const NativeWindowId id = form->Control->native_window();
            const NativeWindowFrame& f = Screen->window(id)->desc.frame;
            EXPECT_EQ(Screen->decorated(id), c.decorated) << name;
            EXPECT_EQ(f.caption, c.caption) << name;
            EXPECT_EQ(f.resizable, c.resizable) << name;
            EXPECT_EQ(f.minimize_box, c.minimize) << name;
            EXPECT_EQ(f.maximize_box, c.maximize) << name;
            EXPECT_EQ(f.close_box, c.caption) << name;
            EXPECT_EQ(f.tool, c.tool) << name;
            // Fixed-size styles hold the window at its size; sizable ones let it grow to the desktop.
            const HeadlessBackend::SizeHints hints = Screen->size_hints(id);
            // Equal minimum and maximum sizes are how a fixed window is told to the backend. The
            // test compares both ways, so a sizable style that came out with equal limits fails as
            // well.
            EXPECT_EQ(hints.min == hints.max, !c.resizable) << name;
            EXPECT_EQ(Screen->window(id)->desc.client.width(), form->Control->client_size().cx) << name;
            EXPECT_EQ(Screen->window(id)->desc.client.height(), form->Control->client_size().cy) << name;
            if (c.resizable) {
                // The largest outer width is 1936, the desktop plus its frame, while the hint
                // speaks of the client area, so the side insets come off. They are read from the
                // control because they may differ between border styles.
                EXPECT_EQ(hints.max.cx,
                          1936 - form->Control->nonclient_insets().left - form->Control->nonclient_insets().right)
                    << name;
            }
            EXPECT_EQ(form->Control->bounds(), Rect::from_xywh(50, 60, 300, 200)) << "the outer bounds stay, " << name;
            form.reset();
            // Every case is a complete run: the form goes, the shared state is torn down, and the
            // module and dispatch are set up again. Without that, the next form would not start as
            // the first main form of a fresh program.
            EndRun();
            InitializeMainFormModule();
            EnableDispatch();
        }
    }
}

TEST_F(MainFormTest, CaptionIconAndTaskbarGoToTheApplicationOnlyFromItsOwner) {
    auto owner = MakeForm();
    // Made inside the first form's control, which gives it a parent to borrow an icon from. It
    // does not own the application, so its caption must not replace "Owner" there.
    auto second = MakeForm(owner->Control);
    owner->SetCaption("Owner");
    second->SetCaption("Second");
    EXPECT_EQ(owner->Control->text(), "Owner");
    EXPECT_EQ(second->Control->text(), "Second");
    EXPECT_EQ(Application::instance()->text(), "Owner");

    platform::Icon icon{2, 2, {1, 2, 3, 4}};
    owner->SetIcon(icon);
    EXPECT_EQ(static_cast<Form*>(owner->Control)->icon().pixels, icon.pixels);
    EXPECT_EQ(Application::instance()->icon().pixels, icon.pixels);
    second->SetIcon({}); // a null icon: the parent's
    EXPECT_EQ(static_cast<Form*>(second->Control)->icon().pixels, icon.pixels);

    // Two calls that must change nothing come first: one from a form that is not the owner, and
    // one from the owner with 0. Only the owner's call with 1 may change the extended style of the
    // application object.
    second->HideFromTaskbar(1);
    EXPECT_EQ(Application::instance()->ex_style(), 0u);
    owner->HideFromTaskbar(0);
    EXPECT_EQ(Application::instance()->ex_style(), 0u);
    owner->HideFromTaskbar(1);
    EXPECT_EQ(Application::instance()->ex_style(), 0x81u);
}

TEST_F(MainFormTest, ActivationEvents) {
    auto form = MakeForm();
    Recorder on, off;
    form->OnActivate = on.Link();
    form->OnDeactivate = off.Link();
    // Activation by the keyboard or program and activation by a click both count, which makes two
    // OnActivate events from the first two messages.
    send_message(form->Control->handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    send_message(form->Control->handle(), WM_ACTIVATE, WA_CLICKACTIVE, 0);
    send_message(form->Control->handle(), WM_ACTIVATE, WA_INACTIVE, 0);
    // A minimised form leaving: the high word says minimised, the state is still "inactive".
    send_message(form->Control->handle(), WM_ACTIVATE, WA_INACTIVE | (WPARAM(1) << 16), 0);
    EXPECT_EQ(on.Got.size(), 2u);
    EXPECT_EQ(off.Got.size(), 2u);
}

TEST_F(MainFormTest, CanCloseCancelsAUserCloseButNotOneFromTheParent) {
    auto form = MakeForm(nullptr, [](TRyxMainForm& f) { f.PlacementKey = "app.ini\\Main"; });
    Recorder can_close, closed;
    // An answer of 1 refuses the close. The question has to come before anything else that a close
    // does, since the checks below expect no hiding, no OnClose, no saved placement and no quit
    // request after a refusal.
    can_close.Answer = [](TData& d) { SetInteger(d, 1); };
    form->CanClose = can_close.Link();
    form->OnClose = closed.Link();
    form->Start();

    Close(*form);
    EXPECT_EQ(can_close.Got.size(), 1u);
    EXPECT_TRUE(form->Control->visible());
    EXPECT_TRUE(closed.Got.empty());
    EXPECT_TRUE(DispatchEnabled());
    EXPECT_FALSE(WindowManager::instance().quit_requested());
    EXPECT_FALSE(std::filesystem::exists(Dir / "bin" / "app.ini")); // not saved

    // The recorder would still answer 1, so the form can only close here because it is not asked.
    // This time the placement is saved, OnClose fires once, and dispatch goes off as the program
    // is asked to quit.
    Close(*form, 1);
    EXPECT_EQ(can_close.Got.size(), 1u); // not asked
    EXPECT_EQ(closed.Got.size(), 1u);
    EXPECT_FALSE(DispatchEnabled());
    EXPECT_TRUE(WindowManager::instance().quit_requested());
    EXPECT_TRUE(std::filesystem::exists(Dir / "bin" / "app.ini"));
}

TEST_F(MainFormTest, ASecondMainFormHidesInsteadOfEndingTheProgram) {
    auto owner = MakeForm();
    auto second = MakeForm(nullptr, [](TRyxMainForm& f) { f.PlacementKey = "Demo\\Second"; });
    Recorder owner_closed, second_closed;
    owner->OnClose = owner_closed.Link();
    second->OnClose = second_closed.Link();
    owner->Start();
    ASSERT_TRUE(second->Control->visible());

    // Closing a form that does not own the application only hides it: the window survives, OnClose
    // does not fire and the program keeps running. The placement is still written, and because the
    // key has no INI file in it, it goes to the settings store.
    Close(*second);
    EXPECT_TRUE(is_window(second->Control->handle()));
    EXPECT_FALSE(second->Control->visible());
    EXPECT_TRUE(owner->Control->visible());
    EXPECT_TRUE(owner_closed.Got.empty());
    EXPECT_TRUE(second_closed.Got.empty());
    EXPECT_TRUE(DispatchEnabled());
    EXPECT_FALSE(WindowManager::instance().quit_requested());
    // It keeps its placement.
    EXPECT_EQ(platform::user_settings().read_dword("Demo\\Second", "Left"), 50u);
}

TEST_F(MainFormTest, ClosingTheOwnerClosesItsFormsWithoutAskingThem) {
    auto owner = MakeForm();
    auto child = MakeForm(owner->Control);
    Recorder asked;
    // The child would refuse if it were asked. Finding it hidden with an empty recorder shows that
    // the owner's close goes past the question and is not held up by it.
    asked.Answer = [](TData& d) { SetInteger(d, 1); };
    child->CanClose = asked.Link();
    owner->Start();
    ASSERT_TRUE(child->Control->visible());
    Close(*owner);
    EXPECT_TRUE(asked.Got.empty());
    EXPECT_FALSE(child->Control->visible());
}

TEST_F(MainFormTest, ClosingTheOwnerEndsTheLoopAndTearDownDestroysNothingTwice) {
    // Dispatch starts off, as while a schema is being built, and Start turns it on. This lets
    // OnClose fire later, before the close turns dispatch off again.
    DisableDispatch();
    auto form = MakeForm();
    auto child = std::make_unique<TTestElement>(form->Control);
    child->Width = 50;
    child->Height = 20;
    child->Init();
    Recorder closed, child_hidden;
    form->OnClose = closed.Link();
    child->OnHide = child_hidden.Link();
    form->Start();

    // Posted, not sent, so that the close is waiting when the loop starts. The loop then handles
    // it, ends and returns 0; sending it here would close the form before the loop had run at all.
    post_message(form->Control->handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(Application::instance()->run(), 0);
    EXPECT_EQ(closed.Got.size(), 1u);
    EXPECT_FALSE(DispatchEnabled());
    EXPECT_EQ(Application::instance(), nullptr);
    // The loop's end destroys the windows while both elements still exist. Each one is told and
    // drops its pointer, so the destructors below find ControlDestroyed set and must not destroy
    // the control again.
    EXPECT_TRUE(form->ControlDestroyed);
    EXPECT_TRUE(child->ControlDestroyed);
    EXPECT_EQ(form->Control, nullptr);
    // The schema frees the elements after the loop, last created first.
    child.reset();
    form.reset();
    EXPECT_TRUE(child_hidden.Got.empty()); // dispatch stayed off through tear-down
}

TEST_F(MainFormTest, ASecondaryFormLeavesTheListAfterTheLoopHasEndedItsWindow) {
    DisableDispatch();
    auto owner = MakeForm();
    auto second = MakeForm();
    owner->Start();
    post_message(owner->Control->handle(), WM_CLOSE, 0, 0);
    Application::instance()->run();
    ASSERT_TRUE(second->ControlDestroyed);
    // The entry outlives its window and leaves only with the element. The destructor must
    // therefore be able to remove it without a live control to take the handle from.
    EXPECT_EQ(SecondaryFormWindows().size(), 1u);
    second.reset();
    EXPECT_TRUE(SecondaryFormWindows().empty());
}

TEST_F(MainFormTest, SecondaryFormsFollowTheOwnerOnlyWithABroadcastTag) {
    // Run once without and once with a tag. Everything else is the same, so any difference in the
    // follower comes from the broadcast.
    for (const char* tag : {"", "tag"}) {
        auto owner = MakeForm(nullptr, [&](TRyxMainForm& f) { f.BroadcastTag = tag; });
        auto anchor = std::make_unique<TTestElement>(owner->Control);
        anchor->Left = 10;
        anchor->Top = 20;
        anchor->Width = anchor->Height = 30;
        anchor->Init();
        auto follower = MakeForm();
        // The provider hands out the anchor's control when it is called. The follower goes to the
        // anchor's position within its parent plus the offsets: 10 + 5 = 15 and 20 + 7 = 27. The
        // owner's own position of (200, 150) is not added.
        follower->FollowProvider = anchor->GetControlProvider();
        follower->FollowX = 5;
        follower->FollowY = 7;
        owner->Start();

        owner->Control->set_position({200, 150});
        WindowManager::instance().process_pending();
        const Rect expected = *tag ? Rect::from_xywh(15, 27, 300, 200) : Rect::from_xywh(50, 60, 300, 200);
        EXPECT_EQ(follower->Control->bounds(), expected) << "tag '" << tag << "'";
        EXPECT_EQ(Application::instance()->left(), 200);

        // A size change is announced the same way; the application object takes the width.
        follower->Control->set_position({0, 0});
        owner->Control->set_size(420, 260);
        WindowManager::instance().process_pending();
        EXPECT_EQ(follower->Control->left(), *tag ? 15 : 0) << "tag '" << tag << "'";
        EXPECT_EQ(Application::instance()->width(), 420);
        // The follower goes first because it holds the anchor's provider, and the owner last
        // because the anchor's control lives inside it.
        follower.reset();
        anchor.reset();
        owner.reset();
        EndRun();
    }
}

// ---- Placement ------------------------------------------------------------------------------------------

TEST_F(MainFormTest, AnEmptyPlacementKeyReadsAndWritesNothing) {
    // Both stores are given a Left of 1 as bait. If either one were read, the form would open at 1
    // instead of 50. The files are counted after this, so a later rise can only come from the
    // form.
    platform::user_settings().write_dwords("", {{"Left", 1}, {"Top", 2}});
    TempFolder::write(Dir / "bin" / ".ini", "[]\nLeft=1\n");
    const std::size_t before = FilesUnder(Dir.path());
    auto form = MakeForm();
    form->Start();
    EXPECT_EQ(form->Control->bounds(), Rect::from_xywh(50, 60, 300, 200));
    Close(*form);
    EXPECT_EQ(FilesUnder(Dir.path()), before);
}

TEST_F(MainFormTest, IniPlacementIsSavedBesideTheExecutableAndReadAtTheFirstShow) {
    {
        auto form = MakeForm(nullptr, [](TRyxMainForm& f) { f.PlacementKey = "app.ini\\Main"; });
        form->Start();
        EXPECT_EQ(form->Control->bounds(), Rect::from_xywh(50, 60, 300, 200)); // no file yet
        // Start has already used up the first show, so these new bounds are not overwritten, and
        // they are what the close must write.
        form->Control->set_bounds(Rect::from_xywh(70, 80, 320, 240));
        Close(*form);
        EXPECT_EQ(TempFolder::read(Dir / "bin" / "app.ini"), "[Main]\nLeft=70\nTop=80\nWidth=320\nHeight=240\n");
        form.reset();
        EndRun();
    }
    // Stands in for starting the program again. The module and dispatch have to be ready before
    // the second form is made, and only the file carries anything over from the first run.
    InitializeMainFormModule();
    EnableDispatch();
    auto form = MakeForm(nullptr, [](TRyxMainForm& f) { f.PlacementKey = "app.ini\\Main"; });
    EXPECT_EQ(form->Control->bounds(), Rect::from_xywh(50, 60, 300, 200)); // not before the first show
    form->Start();
    EXPECT_EQ(form->Control->bounds(), Rect::from_xywh(70, 80, 320, 240));
    form->Control->set_visible(false);
    // The file still says (70, 80) with a size of 320 × 240. A second read when the form is shown
    // again would bring those values back, so bounds of (90, 90) prove that only the first show
    // reads.
    form->Control->set_bounds(Rect::from_xywh(90, 90, 300, 200));
    form->Control->set_visible(true); // later shows read nothing
    EXPECT_EQ(form->Control->bounds(), Rect::from_xywh(90, 90, 300, 200));
}

TEST_F(MainFormTest, SettingsStorePlacementRoundTrips) {
    {
        auto form = MakeForm(nullptr, [](TRyxMainForm& f) { f.PlacementKey = "Demo\\Main"; });
        form->Start();
        form->Control->set_bounds(Rect::from_xywh(-8, 0, 500, 400)); // partly off the screen is fine
        Close(*form);
        const platform::SettingsStore store = platform::user_settings();
        // The store holds unsigned 32-bit values, so -8 is kept as 2^32 - 8. Reading it has to
        // turn it back into a signed number, as the second run checks by opening at -8.
        EXPECT_EQ(store.read_dword("Demo\\Main", "Left"), 0xFFFFFFF8u);
        EXPECT_EQ(store.read_dword("Demo\\Main", "Top"), 0u);
        EXPECT_EQ(store.read_dword("Demo\\Main", "Width"), 500u);
        EXPECT_EQ(store.read_dword("Demo\\Main", "Height"), 400u);
        EXPECT_FALSE(std::filesystem::exists(Dir / "bin" / "app.ini"));
        form.reset();
        EndRun();
    }
    InitializeMainFormModule();
    EnableDispatch();
    auto form = MakeForm(nullptr, [](TRyxMainForm& f) { f.PlacementKey = "Demo\\Main"; });
    form->Start();
    EXPECT_EQ(form->Control->bounds(), Rect::from_xywh(-8, 0, 500, 400));
}

TEST_F(MainFormTest, StoredPlacementsThatCannotBeUsedLeaveTheBounds) {
    // The expected bounds fit a screen 1920 wide and a frame of 8. Left=-400 with a width of 300
    // ends at -100, off the screen. Left=-250 leaves 50 pixels and is used; Left=1900 leaves only
    // 20 and is not. Left=1800 is used but moved, so that the right edge comes to 1920 + 8 and the
    // left to 1928 - 300 = 1628. Text that is not a number reads as 0, hence a Top of 0, while an
    // empty value or a size of 0 or less keeps what the form had.
    struct Case {
        const char* name;
        const char* ini; // contents of app.ini
        Rect expected;
    } cases[] = {
        {"missing section", "[Other]\nLeft=1\n", Rect::from_xywh(50, 60, 300, 200)},
        {"some values", "[Main]\nLeft=5\nHeight=100\n", Rect::from_xywh(5, 60, 300, 100)},
        {"empty and bad values", "[Main]\nLeft=\nTop=abc\nWidth=0\nHeight=-5\n", Rect::from_xywh(50, 0, 300, 200)},
        {"wholly off every screen", "[Main]\nLeft=100000\nTop=100000\n", Rect::from_xywh(50, 60, 300, 200)},
        {"off to the left", "[Main]\nLeft=-400\nTop=10\nWidth=300\n", Rect::from_xywh(50, 60, 300, 200)},
        // Only a corner of the form on the screen, not its caption: the stored position is not used.
        {"a corner on the screen", "[Main]\nLeft=-299\nTop=-199\n", Rect::from_xywh(50, 60, 300, 200)},
        {"the caption's left end on the screen", "[Main]\nLeft=-250\nTop=-10\n", Rect::from_xywh(-250, -10, 300, 200)},
        {"too little of the caption on the screen", "[Main]\nLeft=1900\nTop=700\n", Rect::from_xywh(50, 60, 300, 200)},
        // Enough of the caption to grab, but not the close box: the form moves left until it shows.
        {"the close box off the screen", "[Main]\nLeft=1800\nTop=700\n", Rect::from_xywh(1628, 700, 300, 200)},
    };
    // The expected positions are worked out for a first screen whose corner is at (0, 0), so the
    // test stops here if the backend offers something else.
    ASSERT_FALSE(screen_rects().empty());
    ASSERT_EQ(screen_rects()[0].left, 0);
    ASSERT_EQ(screen_rects()[0].top, 0);
    for (const Case& c : cases) {
        TempFolder::write(Dir / "bin" / "app.ini", c.ini);
        auto form = MakeForm(nullptr, [](TRyxMainForm& f) { f.PlacementKey = "app.ini\\Main"; });
        form->Start();
        EXPECT_EQ(form->Control->bounds(), c.expected) << c.name;
        form.reset();
        EndRun();
        InitializeMainFormModule();
        EnableDispatch();
    }
}

TEST_F(MainFormTest, PlacementKeysChooseTheStore) {
    // The mark of an INI key is ".ini" followed by a backslash, and the first one found splits the
    // key into file and section. That is why a second ".ini" stays in the section, and why
    // "app.ini" with nothing after it is a settings key.
    struct Case {
        const char* key;
        TPlacementKind kind;
        std::string file; // relative to the executable's folder
        std::string section;
    } cases[] = {
        {"", TPlacementKind::None, "", ""},
        {"app.ini\\Main", TPlacementKind::IniFile, "app.ini", "Main"},
        {"cfg\\app.ini\\Main\\Sub", TPlacementKind::IniFile, "cfg/app.ini", "Main\\Sub"},
        {"a.ini\\b.ini\\C", TPlacementKind::IniFile, "a.ini", "b.ini\\C"},
        {"Demo\\Main", TPlacementKind::Settings, "", "Demo\\Main"},
        {"APP.INI\\Main", TPlacementKind::Settings, "", "APP.INI\\Main"}, // the mark is case-sensitive
        {"app.ini", TPlacementKind::Settings, "", "app.ini"},
    };
    for (const Case& c : cases) {
        const TPlacementTarget t = ResolvePlacementKey(c.key);
        EXPECT_EQ(t.Kind, c.kind) << c.key;
        EXPECT_EQ(t.Section, c.section) << c.key;
        // The file means something only for the INI kind; a settings key has none to compare.
        if (c.kind == TPlacementKind::IniFile) { EXPECT_EQ(t.File, Dir / "bin" / c.file) << c.key; }
    }
}

// Stored values from anywhere: each is applied on its own and the form ends up where the user can
// reach its caption and close box, through either store.
TEST_F(MainFormTest, HugeAndFarOffPlacementsKeepTheFormReachable) {
    // Marks a value that is not stored at all. It lies outside the 32-bit range, so it cannot
    // clash with a stored extreme such as -2147483648, which one of the cases uses.
    constexpr std::int64_t kMissing = INT64_MIN;
    // Sizes are held to 1936 × 1096, and position and size are judged apart. For "huge size" the
    // form starts at 50, so its right edge would be 50 + 1936 = 1986; it moves left until that
    // edge is at 1928, which gives -8. For "far off the other way" the position is refused but the
    // size of 400 × 300 is still taken.
    struct Case {
        const char* name;
        std::int64_t left, top, width, height;
        Rect expected;
    } cases[] = {
        // Held to the desktop plus its frame, then moved left until the close box is on the screen.
        {"huge size", kMissing, kMissing, 2147483647, 2147483647, Rect::from_xywh(-8, 60, 1936, 1096)},
        {"huge everything", 2147483647, 2147483647, 2147483647, 2147483647, Rect::from_xywh(-8, 60, 1936, 1096)},
        {"huge width", 100, 100, 2147483647, kMissing, Rect::from_xywh(-8, 100, 1936, 200)},
        {"30000 x 30000", 10, 10, 30000, 30000, Rect::from_xywh(-8, 10, 1936, 1096)},
        {"negative and zero sizes", 100, 120, -5, 0, Rect::from_xywh(100, 120, 300, 200)},
        {"far off", 100000, 100000, kMissing, kMissing, Rect::from_xywh(50, 60, 300, 200)},
        {"far off the other way", -2147483647 - 1, -2147483647, 400, 300, Rect::from_xywh(50, 60, 400, 300)},
        {"below the screen", 100, 1080, kMissing, kMissing, Rect::from_xywh(50, 60, 300, 200)},
        {"caption above the screen", 100, -20, kMissing, kMissing, Rect::from_xywh(50, 60, 300, 200)},
    };
    const std::vector<std::pair<const char*, std::int64_t>> names = {
        {"Left", 0}, {"Top", 1}, {"Width", 2}, {"Height", 3}};
    int run = 0;
    for (const bool ini : {true, false}) {
        for (const Case& c : cases) {
            const std::int64_t values[4] = {c.left, c.top, c.width, c.height};
            // The settings outlast each run, so a shared key would let values from an earlier case
            // fill in for missing ones. The INI file needs no such care because it is written anew
            // each time.
            const std::string key = "Demo\\Run" + std::to_string(++run); // a key of its own each time
            std::string text = "[Main]\n";
            for (const auto& [name, index] : names)
                if (values[index] != kMissing) {
                    text += std::string(name) + "=" + std::to_string(values[index]) + "\n";
                    if (!ini) {
                        // A negative value goes in as its 32-bit pattern, so -5 is stored as
                        // 0xFFFFFFFB and must be read as signed to count as a bad size.
                        ASSERT_TRUE(platform::user_settings().write_dword(key, name,
                                                                          static_cast<std::uint32_t>(values[index])));
                    }
                }
            if (ini) TempFolder::write(Dir / "bin" / "app.ini", text);
            auto form = MakeForm(nullptr, [&](TRyxMainForm& f) { f.PlacementKey = ini ? "app.ini\\Main" : key; });
            form->Start();
            Process();
            const Rect b = form->Control->bounds();
            EXPECT_EQ(b, c.expected) << c.name << (ini ? " (INI)" : " (settings)");
            // The caption's left end and the close box at its right end are on the screen.
            const Rect screen = screen_rects()[0];
            // Both points lie 10 below the top and inside the 8-pixel frame. For a form from -8 to
            // 1928 they fall at x = 16 and x = 1902, which are both on the screen.
            EXPECT_TRUE(screen.contains({b.left + 8 + 16, b.top + 10})) << c.name;
            EXPECT_TRUE(screen.contains({b.right - 8 - 18, b.top + 10})) << c.name;
            // The first paint made a back buffer of the client size, no larger.
            const auto* native = Screen->window(form->Control->native_window());
            ASSERT_NE(native, nullptr);
            ASSERT_NE(native->pixels, nullptr) << c.name;
            // Guards against a buffer sized from the stored values: a width of 2147483647 has to
            // be cut down before the first paint allocates anything.
            EXPECT_EQ(cairo_image_surface_get_width(native->pixels), form->Control->client_size().cx) << c.name;
            EXPECT_EQ(cairo_image_surface_get_height(native->pixels), form->Control->client_size().cy) << c.name;
            form.reset();
            EndRun();
            InitializeMainFormModule();
            EnableDispatch();
        }
    }
}

// Each stored value passes the form's own size pull, as any resize does.
TEST_F(MainFormTest, StoredSizesPassTheSizePulls) {
    TempFolder::write(Dir / "bin" / "app.ini", "[Main]\nWidth=500\nHeight=2147483647\n");
    Recorder widths;
    // Grants half of each requested change. The stored width of 500 asks for 200 more than 300,
    // gets 100 and ends at 400. No pull is linked for the height, so it is held only by the
    // desktop limit of 1096.
    widths.Answer = [](TData& d) { SetInteger(d, ToInteger(d) / 2); };
    auto form = MakeForm(nullptr, [&](TRyxMainForm& f) {
        f.PlacementKey = "app.ini\\Main";
        f.WidthDelta = widths.Link();
    });
    form->Start();
    EXPECT_EQ(widths.Integers(), (std::vector<std::int32_t>{200}));
    EXPECT_EQ(form->Control->bounds(), Rect::from_xywh(50, 60, 400, 1096));
}
