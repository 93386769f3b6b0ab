// The window at a screen scale: the same window, drawn with F times the pixels each way.

#include "DemoFixture.h"

#include "platform/Scale.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace app::test {
namespace {

// A picture as 8-bit channels (red, green, blue) in floating point, row by row.
struct Picture {
    int width = 0, height = 0;
    std::vector<float> rgb; // 3 a pixel
    float at(int x, int y, int c) const { return rgb[(std::size_t(y) * width + x) * 3 + c]; }
};

Picture FromSurface(cairo_surface_t* s) {
    Picture p;
    cairo_surface_flush(s);
    p.width = cairo_image_surface_get_width(s);
    p.height = cairo_image_surface_get_height(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    p.rgb.reserve(std::size_t(p.width) * p.height * 3);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride)[x];
            for (int shift : {16, 8, 0}) p.rgb.push_back(float((v >> shift) & 0xFF));
        }
    return p;
}

// Resampled to w x h with each target pixel the area-weighted mean of the source pixels it
// covers: a box filter, for any ratio.
Picture Box(const Picture& in, int w, int h) {
    // One axis's weights: for each target index, the source indices and how much of each it takes.
    auto weights = [](int from, int to) {
        std::vector<std::vector<std::pair<int, float>>> out(static_cast<std::size_t>(to));
        const double step = double(from) / to;
        for (int i = 0; i < to; ++i) {
            const double a = i * step, b = (i + 1) * step;
            for (int j = int(std::floor(a)); j < std::min(from, int(std::ceil(b))); ++j) {
                const double overlap = std::min(b, j + 1.0) - std::max(a, double(j));
                if (overlap > 0) out[std::size_t(i)].push_back({j, float(overlap / step)});
            }
        }
        return out;
    };
    const auto wx = weights(in.width, w), wy = weights(in.height, h);
    Picture rows{w, in.height, std::vector<float>(std::size_t(w) * in.height * 3)};
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                float sum = 0;
                for (auto [j, k] : wx[std::size_t(x)]) sum += k * in.at(j, y, c);
                rows.rgb[(std::size_t(y) * w + x) * 3 + c] = sum;
            }
    Picture out{w, h, std::vector<float>(std::size_t(w) * h * 3)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                float sum = 0;
                for (auto [j, k] : wy[std::size_t(y)]) sum += k * rows.at(x, j, c);
                out.rgb[(std::size_t(y) * w + x) * 3 + c] = sum;
            }
    return out;
}

// Enlarged to w x h by bilinear interpolation between pixel centres, as a compositor enlarges a
// window drawn at 1x.
Picture Bilinear(const Picture& in, int w, int h) {
    Picture out{w, h, std::vector<float>(std::size_t(w) * h * 3)};
    for (int y = 0; y < h; ++y) {
        const double sy = std::clamp((y + 0.5) * in.height / h - 0.5, 0.0, in.height - 1.0);
        const int y0 = int(sy), y1 = std::min(y0 + 1, in.height - 1);
        const float fy = float(sy - y0);
        for (int x = 0; x < w; ++x) {
            const double sx = std::clamp((x + 0.5) * in.width / w - 0.5, 0.0, in.width - 1.0);
            const int x0 = int(sx), x1 = std::min(x0 + 1, in.width - 1);
            const float fx = float(sx - x0);
            for (int c = 0; c < 3; ++c) {
                const float top = in.at(x0, y0, c) * (1 - fx) + in.at(x1, y0, c) * fx;
                const float bottom = in.at(x0, y1, c) * (1 - fx) + in.at(x1, y1, c) * fx;
                out.rgb[(std::size_t(y) * w + x) * 3 + c] = top * (1 - fy) + bottom * fy;
            }
        }
    }
    return out;
}

double MeanDifference(const Picture& a, const Picture& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::fabs(a.rgb[i] - b.rgb[i]);
    return sum / double(a.rgb.size());
}

// The detail a picture holds beyond what a picture of w x h pixels can: what is lost when it is
// brought down to that size and back up.
double DetailBeyond(const Picture& p, int w, int h) {
    return MeanDifference(p, Bilinear(Box(p, w, h), p.width, p.height));
}

class ScreenScaleTest : public DemoTest {
protected:
    void TearDown() override {
        DemoTest::TearDown();
        toolkit::WindowManager::instance().set_scale(1.0);
    }
    // The window built afresh at scale f, at the fixture's start time.
    void BuildAt(double f) {
        schema.reset();
        toolkit::WindowManager::instance().reset();
        // A screen of the same logical size, F times as dense.
        screen = &toolkit::install_headless_backend({platform::to_device(1920, f), platform::to_device(1080, f)});
        screen->auto_advance = false;
        toolkit::WindowManager::instance().set_scale(f);
        Build();
    }
    toolkit::Form* MainForm() const { return dynamic_cast<toolkit::Form*>(schema->MainForm->Control); }
    Picture Shot() const { return FromSurface(screen->window(MainForm()->native_window())->pixels); }
};

TEST_F(ScreenScaleTest, TheWindowHasFTimesThePixelsAndTheSameLookWithMoreDetail) {
    BuildAt(1.0);
    const Picture one = Shot();
    ASSERT_EQ(one.width, 724);
    ASSERT_EQ(one.height, 590);
    const struct {
        double scale;
        int width, height;
    } cases[] = {{2.0, 1448, 1180}, {1.5, 1086, 885}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        BuildAt(c.scale);
        // Everything above the backend keeps its logical numbers.
        EXPECT_EQ(MainForm()->client_size(), (platform::Size{724, 590}));
        const Picture scaled = Shot();
        ASSERT_EQ(scaled.width, c.width);
        ASSERT_EQ(scaled.height, c.height);
        // Brought down to 1x it is the 1x picture, but for the finer edges of text and curves (and
        // at 1.5 the half device pixel that shapes at odd logical places move by).
        const double difference = MeanDifference(Box(scaled, 724, 590), one);
        EXPECT_LT(difference, 4.0) << difference;
        // And it is not the 1x picture enlarged: that holds nothing a 1x picture cannot.
        const Picture enlarged = Bilinear(one, c.width, c.height);
        const double detail = DetailBeyond(scaled, 724, 590), enlarged_detail = DetailBeyond(enlarged, 724, 590);
        EXPECT_GT(detail, 1.5 * enlarged_detail) << detail << " vs " << enlarged_detail;
    }
}

TEST_F(ScreenScaleTest, ClicksAtDevicePointsReachTheControlsUnderThem) {
    // A day of each calendar, clicked at its centre: at 1x, and at every device pixel's worth of
    // the same logical point at the other scales.
    std::vector<std::string> at_one;
    for (double f : {1.0, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(f);
        BuildAt(f);
        std::vector<std::string> texts;
        for (TRyxGDIPCalendar* cal : Calendars()) {
            if (!cal->Control->is_showing()) continue; // the drop-down one
            toolkit::Control* cell = Cell(cal, 17);
            const Point logical = cell->client_to_screen(Centre(cell));
            // The last device pixel of the logical pixel: still that pixel, not the next one.
            const Point device{platform::to_device(logical.x + 1, f) - 1, platform::to_device(logical.y + 1, f) - 1};
            screen->advance_clock(1000);
            screen->click(device);
            Process();
            EXPECT_EQ(Checked(cal), std::vector<int>{17});
            texts.push_back(EditText());
        }
        if (f == 1.0)
            at_one = texts;
        else
            EXPECT_EQ(texts, at_one);
    }
    ASSERT_EQ(at_one.size(), 6u);
    EXPECT_FALSE(at_one.front().empty());
}

} // namespace
} // namespace app::test
