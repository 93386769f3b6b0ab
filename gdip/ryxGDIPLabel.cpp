/*
 * Draws a caption label with an optional picture and changes its look while the mouse is over it.
 * Init draws the picture once to learn its width, fixes the caption's rectangle from that and
 * installs the event handlers. A paint lays down the parent's background, then either restores the
 * kept look or draws the caption and the picture. The hover handlers change the control's font and
 * colour and ask for a repaint; both are part of the look's key.
 */
#include "gdip/ryxGDIPLabel.h"

#include "gdip/TKTextBox.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"

using namespace Gdiplus;

namespace {

using platform::kSysGrayText;

// The canvas font for one part of the caption, grey on a disabled label.
void UseFont(toolkit::Control& c, const platform::LogFont& lf) {
    c.canvas().set_font(lf);
    c.canvas().set_font_color(c.enabled() ? c.font_color() : kSysGrayText);
}

} // namespace

// Blank lines inside the caption are kept, but a final break adds no line: "A\r\n\r\nB" gives "A",
// "" and "B", while "A\r\n" gives just "A". An empty caption gives an empty list, so callers must
// check before they take the first line.
std::vector<std::string> TRyxGDIPLabel::SplitLines(const std::string& caption) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < caption.size()) {
        std::size_t end = caption.find_first_of("\r\n", start);
        if (end == std::string::npos) end = caption.size();
        lines.push_back(caption.substr(start, end - start));
        // Steps over the LF of a CR LF pair, which would otherwise count as a second break and add
        // an empty line.
        if (end < caption.size() && caption[end] == '\r' && end + 1 < caption.size() && caption[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

TPictureDrawing TRyxGDIPLabel::PictureDrawing(bool painting) {
    TPictureDrawing how;
    how.Learned = [this](int width, int) { PictureWidth = width; };
    if (painting) {
        how.Interpolation = InterpolationModeHighQualityBilinear;
        how.Reflection = Reflection;
    }
    return how;
}

void TRyxGDIPLabel::Init() {
    Control = toolkit::new_label(Parent, "");
    TRyxWin::Init();
    if (!Control) return;
    Control->set_name(kGDIPLabelName);
    Control->set_double_buffered(true);
    PictureGap = 5;
    NormalFontColor = Control->font_color();
    LayoutMode = LayoutPictureLeft;
    // Drawn here for its side effect: the Learned callback sets PictureWidth, which TextRect needs
    // below.
    if (Picture) DrawPicture(this, Picture, PicturePos.x, PicturePos.y, Control->enabled(), PictureDrawing(false));
    if (!Control) return;
    // Made once: later changes of size or picture leave the caption where it is.
    PicturePos = {0, 0};
    // A picture 32 wide puts the caption's left edge at 37; without one it is at 5, as the gap
    // still counts.
    TextRect = {PictureWidth + PictureGap, 0, Control->width(), Control->height()};
    Control->on_click = [this](toolkit::Control&) { FireEvent(OnClick); };
    Control->on_paint = [this](toolkit::Control&, platform::DC&) { Paint(); };
    LeaveErasing(Control);
    Control->on_mouse_enter = [this](toolkit::Control&) { HoverEnter(); };
    Control->on_mouse_leave = [this](toolkit::Control&) { HoverLeave(); };
    Control->invalidate();
}

void TRyxGDIPLabel::Paint() {
    PaintParentBackgroundFirst(Control);
    if (!Control) return;
    // A picture learns its size while it is drawn, so a label with one always draws.
    platform::DC* dc = Control->canvas().dc();
    const platform::Rect area = Control->client_rect();
    const TLookKey key = Picture ? TLookKey{} : LookKey();
    if (!Picture && m_Look.Restore(dc, area, key)) return;
    PaintCaption();
    // Over the caption.
    if (Picture) DrawPicture(this, Picture, PicturePos.x, PicturePos.y, Control->enabled(), PictureDrawing(true));
    if (!Control) return;
    if (Picture)
        m_Look.Clear();
    else
        m_Look.Keep(dc, area, key);
}

// Holds the values the caption is drawn from. A new input to PaintCaption must be added here too,
// or a look drawn with its old value could be restored.
TLookKey TRyxGDIPLabel::LookKey() const {
    TLookKey k;
    const platform::Rect client = Control->client_rect();
    k.Add(client.width()).Add(client.height()).AddText(Caption).AddFont(Control->font());
    k.Add(Control->enabled()).Add(Control->font_color()).Add(HorzAlign).Add(VertAlign).Add(Font.Size).Add(PictureGap);
    return k.Add(TextRect.left).Add(TextRect.top).Add(TextRect.right).Add(TextRect.bottom);
}

void TRyxGDIPLabel::PaintCaption() {
    auto box = gdip::TRyxTextBox::Create();
    const std::vector<std::string> lines = SplitLines(Caption);
    platform::LogFont font = Control->font();
    // The remaining lines use this same copy of the font, so the hover underline shows on one-line
    // captions only; the hover colour shows on both kinds.
    if (lines.size() > 1) font.weight = 700, font.italic = font.underline = font.strike_out = false;
    UseFont(*Control, font);
    box->Options = gdip::kCaptionOptions;
    try {
        if (lines.size() <= 1) {
            box->VertMargin = 0;
            box->HorzAlign = HorzAlign;
            box->VertAlign = VertAlign;
            box->SetText(lines.empty() ? std::string() : lines[0]);
            box->Draw(Control->canvas(), TextRect);
            return;
        }
        // A title in bold at the top left, the rest in regular below it.
        box->SetText(lines[0]);
        box->HorzAlign = gdip::TRyxTextBox::HorzLeft, box->VertAlign = gdip::TRyxTextBox::VertTop;
        box->HorzMargin = 0, box->VertMargin = 0;
        box->Draw(Control->canvas(), TextRect);
        font.weight = 400;
        UseFont(*Control, font);
        std::string rest;
        for (std::size_t i = 1; i < lines.size(); ++i) rest += lines[i] + "\r\n";
        box->SetText(rest);
        // The box keeps its top left alignment from the title, and this margin moves the text
        // below it: font size 9 and gap 5 give 9 + 15 = 24.
        box->VertMargin = std::int32_t(Font.Size) + 3 * PictureGap;
        box->Draw(Control->canvas(), TextRect);
    } catch (...) {
        // The text box and the scratch font go with this scope; the paint goes on.
    }
}

// The underline depends on the colour: with HoverColor 0 the method returns before it looks at
// HoverUnderline.
void TRyxGDIPLabel::HoverEnter() {
    if (HoverColor == 0 || !Control) return;
    Control->set_font_color(std::uint32_t(HoverColor));
    if (HoverUnderline) {
        platform::LogFont lf = Control->font();
        lf.underline = true;
        Control->set_font(lf);
    }
    Control->invalidate();
}

void TRyxGDIPLabel::HoverLeave() {
    if (HoverColor == 0 || !Control) return;
    // Goes back to the colour read in Init, so code that changes the control's normal font colour
    // later must update NormalFontColor as well.
    Control->set_font_color(NormalFontColor);
    if (HoverUnderline) {
        platform::LogFont lf = Control->font();
        lf.underline = false;
        Control->set_font(lf);
    }
    Control->invalidate();
}
