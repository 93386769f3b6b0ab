#include "app/ryxMainForm_3CBCAD0.h"

#include "toolkit/Resources.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace {

// Everything the module keeps between calls: the schema that is building or running and the
// observer a test watches it with (named before the module table starts). The module's end
// clears both, so a schema that outlives the modules is no longer current and tells nobody.
struct SchemaModuleData {
    TClassMainForm_3CBCAD0* current = nullptr;
    TSchemaObserver observer;
};

SchemaModuleData g_schema_module;

void Note(std::string_view field, bool made) {
    if (g_schema_module.observer) g_schema_module.observer(field, made);
}

template <class T> void Free(std::unique_ptr<T>& field, std::string_view name) {
    field.reset();
    Note(name, false);
}

// The Russian month names January to December and weekday abbreviations Monday to Sunday, in
// the ANSI code page (CP1251).
constexpr std::string_view k_month_names =
    "\xDF\xED\xE2\xE0\xF0\xFC,\xD4\xE5\xE2\xF0\xE0\xEB\xFC,\xCC\xE0\xF0\xF2,\xC0\xEF\xF0\xE5\xEB\xFC,"
    "\xCC\xE0\xE9,\xC8\xFE\xED\xFC,\xC8\xFE\xEB\xFC,\xC0\xE2\xE3\xF3\xF1\xF2,"
    "\xD1\xE5\xED\xF2\xFF\xE1\xF0\xFC,\xCE\xEA\xF2\xFF\xE1\xF0\xFC,\xCD\xEE\xFF\xE1\xF0\xFC,"
    "\xC4\xE5\xEA\xE0\xE1\xF0\xFC";
constexpr std::string_view k_day_names = "\xCF\xED,\xC2\xF2,\xD1\xF0,\xD7\xF2,\xCF\xF2,\xD1\xE1,\xC2\xF1";

constexpr std::uint32_t k_button_face = 0xFF00000F;
constexpr std::uint32_t k_window_colour = 0xFF000005;

// One calendar's style: a column of the window's calendar table.
struct CalendarStyle {
    std::int32_t Left, Top, Width, Height, Spacing;
    bool Visible;
    std::string_view FontName;
    std::uint8_t FontSize, FontStyle;
    std::uint32_t FontColor;
    std::uint32_t BottomColor, DayBottomColor, SelectedTopColor, SelectedBottomColor;
    std::uint32_t SelectedTextColor, OtherMonthTextColor;
    std::int32_t DayRoundSize;
    std::array<bool, 4> Round;    // top left, top right, bottom right, bottom left
    std::array<bool, 4> DayRound; // the same for every day cell
    std::string_view DateFormat;
    bool AutoTextColors, HideOnPick;
};

constexpr std::string_view k_long_date = "dd.MM.yyyy dddd";
constexpr std::string_view k_short_date = "dd-MM-yyyy";

// clang-format off
constexpr std::array<CalendarStyle, 7> k_calendar_styles{{
    // Left Top  W    H   Sp  Vis    font            size style   colour    Bottom    DayBottom SelTop    SelBottom SelText   OtherMonth DayRound Round         DayRound      format       Auto   Hide
    {325,  10, 200, 180, 2, true,  "Arial Narrow", 8,  0,       0x000000, 0x000000, 0x808080, 0x38C5F3, 0xFFFFFF, 0x000000, 0x007979, 25, {1, 1, 1, 1}, {1, 0, 1, 0}, k_long_date,  false, false},
    { 10,  10, 300, 300, 2, true,  "Arial Black",  12, fsBold,  0x000000, 0xC0C0C0, 0xC0DCC0, 0x38C5F3, 0xFFFFFF, 0x0000FF, 0x008000, 75, {1, 1, 1, 1}, {1, 1, 1, 1}, k_long_date,  true,  false},
    {545,  35, 170, 150, 1, false, "Arial Black",  7,  fsBold,  0x000000, 0xF0CAA6, 0xF0CAA6, 0x0000FF, 0x000080, 0xFFFFFF, 0xC0C0C0, 25, {1, 1, 1, 1}, {1, 1, 0, 0}, k_long_date,  true,  true },
    {325, 200, 170, 190, 2, true,  "Arial Narrow", 7,  0,       0x000000, 0x808000, 0x808000, 0x38C5F3, 0xFFFFFF, 0x000000, 0x008000, 41, {1, 1, 1, 1}, {1, 1, 1, 1}, k_long_date,  true,  false},
    { 10, 325, 200, 196, 0, true,  "Helvetica",    8,  0,       0x644225, 0xF0CAA6, 0xF0CAA6, 0x38C5F3, 0xFFFFFF, 0x000000, 0x808080, 15, {1, 1, 1, 1}, {1, 1, 1, 1}, k_short_date, false, false},
    {515, 200, 200, 196, 0, true,  "Arial Black",  8,  fsBold,  0x644225, 0x000080, 0x000080, 0x38C5F3, 0xFFFFFF, 0x000000, 0x808080, 15, {0, 0, 0, 0}, {0, 0, 0, 0}, k_short_date, true,  false},
    {220, 400, 200, 180, 2, true,  "Arial Black",  8,  fsBold,  0x000000, 0x38C5F3, 0x38C5F3, 0x008000, 0x00FF00, 0xFFFFFF, 0x007979, 25, {1, 1, 1, 1}, {0, 1, 0, 1}, k_long_date,  true,  false},
}};
// clang-format on

// The properties of the element base that the window sets the same way on every element; the
// rest come after them.
void SetBaseProperties(TRyxWin& e, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    e.HostMode = TRyxWin::HostModePlain;
    e.Left = left;
    e.Top = top;
    e.Width = width;
    e.Height = height;
    e.AnchorLeft = true;
    e.AnchorTop = true;
    e.AnchorRight = false;
    e.AnchorBottom = false;
    e.MarginLeft = e.MarginTop = e.MarginRight = e.MarginBottom = 0;
    e.MaxHeight = e.MaxWidth = e.MinHeight = e.MinWidth = 0;
    e.Align = TRyxWin::AlignNone;
    e.TabOrder = 0;
    e.ParentFont = false;
    e.Enabled = true;
    e.Cursor = 0;
    e.BroadcastTag.clear();
    e.Hint.clear();
    e.BandText.clear();
    e.LayoutParam1 = 0;
    e.LayoutParam2 = 0;
    e.BorderStyle = TRyxWin::BorderKeep;
}

TFontRec SansSerif8() { return MakeFontRec("MS Sans Serif", 8, 0, 0, 1); }

// The edit box and the clock each have a companion description, though no companion is made.
void SetCompanion(TRyxWin& e) {
    e.CompanionFactory = CompanionFactory();
    e.CompanionSize = 4;
    e.CompanionColor = k_button_face;
    e.CompanionParam1 = 0;
    e.CompanionParam2 = 0;
}

} // namespace

std::vector<platform::TextFace> SchemaTextFaces() {
    std::vector<platform::TextFace> faces;
    for (const CalendarStyle& s : k_calendar_styles)
        if (s.Visible) faces.push_back({std::string(s.FontName), double(s.FontSize), (s.FontStyle & fsBold) != 0});
    const TFontRec form = SansSerif8();
    faces.push_back({form.Name, double(form.Size), (form.Style & fsBold) != 0});
    return faces;
}

TClassMainForm_3CBCAD0* CurrentSchema() { return g_schema_module.current; }
void SetCurrentSchema(TClassMainForm_3CBCAD0* schema) { g_schema_module.current = schema; }
void SetSchemaObserver(TSchemaObserver observer) { g_schema_module.observer = std::move(observer); }
void FinalizeSchemaModule() { g_schema_module = {}; }

TClassMainForm_3CBCAD0::TClassMainForm_3CBCAD0() {
    SetCurrentSchema(this);
    CreateMainForm();
    CreateCalendar(Calendar1, 0, "Calendar1");
    CreateCalendar(Calendar2, 1, "Calendar2");
    CreateCalendar(Calendar3, 2, "Calendar3");
    CreateEdit();
    CreateCalButton();
    PlainObject = std::make_unique<TPlainObject>();
    Note("PlainObject", true);
    CreateCalendar(Calendar4, 3, "Calendar4");
    CreateClock();
    CreateCalendar(Calendar5, 4, "Calendar5");
    CreateCalendar(Calendar6, 5, "Calendar6");
    CreateCalendar(Calendar7, 6, "Calendar7");
    FillLinks();
    DetachManagers();
    if (MainForm->Control) MainForm->Control->set_tabulate(true);
}

TClassMainForm_3CBCAD0::~TClassMainForm_3CBCAD0() {
    Free(Calendar7, "Calendar7");
    Free(Calendar6, "Calendar6");
    Free(Calendar5, "Calendar5");
    Free(Clock, "Clock");
    Free(Calendar4, "Calendar4");
    Free(PlainObject, "PlainObject");
    Free(CalButton, "CalButton");
    Free(Edit, "Edit");
    Free(Calendar3, "Calendar3");
    Free(Calendar2, "Calendar2");
    Free(Calendar1, "Calendar1");
    Free(MainForm, "MainForm");
    if (CurrentSchema() == this) SetCurrentSchema(nullptr);
}

void TClassMainForm_3CBCAD0::CreateMainForm() {
    MainForm = std::make_unique<TRyxMainForm>(nullptr);
    TRyxMainForm& f = *MainForm;
    SetBaseProperties(f, 0, 0, 740, 629);
    f.Spacing = 0;
    f.Color = k_button_face;
    f.Font = SansSerif8();
    f.Visible = true;
    f.Ctl3D = TRyxWin::Ctl3DFlat;
    f.AlphaBlend = 255;
    f.SetCaption("GDIPCalendar v.0 test");
    f.SetBorderStyle(2);
    f.WindowState = TRyxMainForm::WindowStateNormal;
    f.SetIcon(toolkit::load_icon("RYXA"));
    f.HideFromTaskbar(0);
    f.DragByClient = false;
    f.ParentKeyPreview = true;
    f.PlacementKey.clear();
    f.CaptureMouse = false;
    f.ClientSizing = false;
    f.AfterInit = [] {};
    f.FollowX = 0;
    f.FollowY = 0;
    f.Init();
    Note("MainForm", true);
}

void TClassMainForm_3CBCAD0::CreateCalendar(std::unique_ptr<TRyxGDIPCalendar>& field, int column,
                                            std::string_view name) {
    const CalendarStyle& s = k_calendar_styles[std::size_t(column)];
    field = std::make_unique<TRyxGDIPCalendar>(MainForm->Control);
    TRyxGDIPCalendar& c = *field;
    SetBaseProperties(c, s.Left, s.Top, s.Width, s.Height);
    c.Spacing = s.Spacing;
    c.Visible = s.Visible;
    c.Font = MakeFontRec(s.FontName, s.FontSize, s.FontStyle, s.FontColor, 204);
    c.SolidColor = k_button_face;
    c.TopColor = 0xFFFFFF;
    c.BottomColor = s.BottomColor;
    c.DayTopColor = 0xFFFFFF;
    c.DayBottomColor = s.DayBottomColor;
    c.SelectedTopColor = s.SelectedTopColor;
    c.SelectedBottomColor = s.SelectedBottomColor;
    c.ArrowHotColor = 0x808000;
    c.SelectedTextColor = s.SelectedTextColor;
    c.OtherMonthTextColor = s.OtherMonthTextColor;
    c.TopAlpha = 255;
    c.BottomAlpha = 255;
    c.RoundSize = 15;
    c.DayRoundSize = s.DayRoundSize;
    c.Border = true;
    c.DoubleBuffered = true;
    c.RoundTopLeft = s.Round[0];
    c.RoundTopRight = s.Round[1];
    c.RoundBottomRight = s.Round[2];
    c.RoundBottomLeft = s.Round[3];
    c.Gradient = true;
    c.DayRoundTopLeft = s.DayRound[0];
    c.DayRoundTopRight = s.DayRound[1];
    c.DayRoundBottomRight = s.DayRound[2];
    c.DayRoundBottomLeft = s.DayRound[3];
    c.DateFormat = std::string(s.DateFormat);
    c.FirstYear = 2000;
    c.LastYear = 2050;
    c.AutoTextColors = s.AutoTextColors;
    c.HideOnPick = s.HideOnPick;
    c.MonthNames = std::string(k_month_names);
    c.DayNames = std::string(k_day_names);
    c.Init();
    Note(name, true);
}

void TClassMainForm_3CBCAD0::CreateEdit() {
    Edit = std::make_unique<TRyxEdit>(MainForm->Control);
    TRyxEdit& e = *Edit;
    SetBaseProperties(e, 545, 10, 145, 20);
    e.Spacing = 0;
    e.Color = k_window_colour;
    e.Font = SansSerif8();
    e.Visible = true;
    e.Ctl3D = TRyxWin::Ctl3DSunken;
    SetCompanion(e);
    e.ValueProvider = TValueProvider{&TextValue, &e};
    e.Password = false;
    e.ClearAfterEnter = true;
    e.Text.clear();
    e.ReadOnly = false;
    e.TextAlign = TRyxEdit::TextAlignLeft;
    e.MaxLength = 0;
    e.Init();
    Note("Edit", true);
}

void TClassMainForm_3CBCAD0::CreateCalButton() {
    CalButton = std::make_unique<TRyxButton>(MainForm->Control);
    TRyxButton& b = *CalButton;
    SetBaseProperties(b, 690, 10, 30, 20);
    b.Spacing = 0;
    b.Font = SansSerif8();
    b.Visible = true;
    b.Ctl3D = TRyxWin::Ctl3DFlat;
    b.Caption = "Cal";
    b.Flat = false;
    b.DefaultButton = false;
    b.ShowIcon = false;
    b.SetIcon(toolkit::load_icon("RYXA"));
    b.StockIcon = -1;
    b.Init();
    Note("CalButton", true);
}

void TClassMainForm_3CBCAD0::CreateClock() {
    Clock = std::make_unique<TRyxGDIPClock>(MainForm->Control);
    TRyxGDIPClock& c = *Clock;
    SetBaseProperties(c, 540, 440, 100, 100);
    c.Spacing = 0;
    c.Color = k_button_face;
    c.Font = SansSerif8();
    c.Visible = true;
    c.Ctl3D = TRyxWin::Ctl3DFlat;
    SetCompanion(c);
    c.Running = true;
    c.TopColor = 0xFFFFFF;
    c.BottomColor = 0xF0CAA6;
    c.TopAlpha = 255;
    c.BottomAlpha = 255;
    c.RoundSize = 15;
    c.Border = true;
    c.HandStyle = HandsRound;
    c.FaceStyle = FaceTicks;
    c.Numerals = true;
    c.Init();
    Note("Clock", true);
}

void TClassMainForm_3CBCAD0::FillLinks() {
    Calendar1->OnChange = MakeLink(0, &TRyxEdit::SetText, Edit.get());
    Calendar2->OnChange = MakeLink(0, &TRyxEdit::SetText, Edit.get());
    Calendar3->OnChange = MakeLink(1, &TRyxEdit::SetTextQuiet, Edit.get());
    Calendar3->TargetControl = MakeLink(1, &TRyxWin::GetControl, static_cast<TRyxWin*>(Edit.get()));
    CalButton->OnClick = MakeLink(0, &TRyxGDIPCalendar::DropDown, Calendar3.get());
    Calendar4->OnChange = MakeLink(0, &TRyxEdit::SetText, Edit.get());
    Calendar5->OnChange = MakeLink(0, &TRyxEdit::SetText, Edit.get());
    Calendar6->OnChange = MakeLink(0, &TRyxEdit::SetText, Edit.get());
    Calendar7->OnChange = MakeLink(0, &TRyxEdit::SetText, Edit.get());
}

// No element of this window uses a hint, layout or form manager.
void TClassMainForm_3CBCAD0::DetachManagers() {
    TRyxWin* elements[] = {MainForm.get(),  Calendar1.get(), Calendar2.get(), Calendar3.get(),
                           Edit.get(),      CalButton.get(), Calendar4.get(), Clock.get(),
                           Calendar5.get(), Calendar6.get(), Calendar7.get()};
    for (TRyxWin* e : elements) {
        e->SetHintManager(nullptr);
        e->SetLayoutManager(nullptr);
        if (e == MainForm.get()) {
            MainForm->SetFormManager(nullptr);
            MainForm->FollowProvider = nullptr;
        }
    }
}
