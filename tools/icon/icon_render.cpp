/*
 * Places Orion's figure lines and the stars around it in a unit square, and paints or describes
 * that square in the forms an icon needs. ProjectIconChart does the placing and is the one step
 * that touches the chart's program state and the working folder; its IconChart then feeds either
 * DrawIcon, which samples it into pixels, or IconSvg, which writes it as shapes. Both take radii,
 * line widths and colours from the same helpers, so a change there moves both pictures together.
 * Pixels travel as 0xAARRGGBB words to WriteRgbaPng directly, or through IndexIcon to
 * WriteIndexedPng, and both writers share one libpng routine.
 */
#include "icon_render.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "chart/catalogue.h"
#include "chart/chart_state.h"
#include "chart/frame.h"
#include "config/options.h"

namespace icon {

namespace {

constexpr int kOrion = 59;
constexpr int kFieldOfView = 40;
constexpr double kFaintest = 4.6;  // fainter stars would only speckle a small icon
// Taken on both sides, so the figure's longer extent fills 1 - 2 * 0.12 = 0.76 of the square.
constexpr double kMargin = 0.12;   // of the square, around the figure
// 8 x 8 gives 64 samples a pixel, so coverage, and with it the alpha of the rounded edge, moves in
// steps of 1/64.
constexpr int kSamples = 8;        // per pixel and axis
constexpr double kCorner = 0.18;   // radius of the rounded square's corners
// A maskable icon's launcher may cut it to a circle of 0.4 of its width
// around the centre: Orion's figure, shrunk by this, fits inside.
constexpr double kMaskableScale = 0.72;
constexpr double kSafeRadius = 0.4;

// Channels run from 0 to 1 and are turned into bytes only at output, so samples can be summed
// without rounding.
struct Colour {
    double r, g, b;
};

constexpr Colour kSkyTop{0.02, 0.04, 0.16};
constexpr Colour kSkyBottom{0.06, 0.10, 0.30};
constexpr Colour kLine{0.95, 0.35, 0.30};  // the figure's red, lighter for a small size
constexpr Colour kStar{1.0, 1.0, 0.92};

// Distance from p to the segment a-b, not to the endless line: t is the foot of the perpendicular
// as a share of the segment, and clamping it to 0..1 makes points beyond an end measure to that
// end. Lines therefore get round ends. A segment of no length takes t = 0 and is measured as the
// point a.
double Distance(IconPoint p, IconPoint a, IconPoint b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Inside the rounded square 0..1?
bool InsideShape(double x, double y) {
    // The nearest point of the inner square that lies kCorner inside each edge. Along a straight
    // side the offset is purely across, so (0, 0.5) is 0.18 away and just inside; at the corner
    // (0, 0) both offsets are 0.18, the distance is 0.255 and the point is outside.
    const double cx = std::clamp(x, kCorner, 1 - kCorner);
    const double cy = std::clamp(y, kCorner, 1 - kCorner);
    return x >= 0 && x <= 1 && y >= 0 && y <= 1 && std::hypot(x - cx, y - cy) <= kCorner;
}

// A star's radius in the square: brighter stars larger, never less than about
// one pixel of the icon so that each stays visible.
double StarRadius(double magnitude, int size) {
    // Magnitude 0.5 gives 0.03225, about 8 pixels of radius at size 256. At size 16 the floor is
    // 0.62 / 16 = 0.03875, more than a star of magnitude 0 would get, so there nearly all stars
    // are drawn alike.
    const double r = 0.035 - 0.0055 * magnitude;
    return std::max(r, 0.62 / size);
}

// t = 0 gives a and t = 1 gives b. It serves both the sky's gradient and the laying of a line over
// the sky.
Colour Mix(Colour a, Colour b, double t) {
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The figure's lines: a pixel's width at small sizes, a fixed share of the
// square at large ones.
double LineHalfWidth(int size) {
    return std::max(0.012, 0.55 / size);
}

// "#rrggbb" of a colour.
std::string Hex(Colour c) {
    // Room for '#', six digits and the closing zero. The clamp in channel keeps each value within
    // 0..255 and so within two digits; kSkyTop becomes #050a29.
    char text[8];
    const auto channel = [](double v) {
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(c.r), channel(c.g), channel(c.b));
    return text;
}

// A colour of the icon and how many pixels have it.
struct ColourCount {
    uint32_t argb;
    size_t count;
};

// Channels count up from the low byte: 0 is blue, 1 green, 2 red, 3 alpha.
int Channel(uint32_t argb, int channel) {
    return static_cast<int>((argb >> (8 * channel)) & 0xFF);
}

// The squared distance over all four channels, alpha included. The root is left out because
// results are only compared with each other; the largest value, 4 * 255 * 255 = 260100, fits an
// int.
int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int c = 0; c < 4; ++c) {
        const int step = Channel(a, c) - Channel(b, c);
        d += step * step;
    }
    return d;
}

// The mean colour of colours[begin, end), each weighed by its pixels.
uint32_t MeanColour(const std::vector<ColourCount>& colours, size_t begin, size_t end) {
    // The range must not be empty, as the sums are divided by its pixel count. With a channel at
    // 10 in 3 pixels and at 20 in 1, the mean is 50 / 4 = 12.5, which rounds to 13.
    double sum[4] = {0, 0, 0, 0};
    double weight = 0;
    for (size_t i = begin; i < end; ++i) {
        for (int c = 0; c < 4; ++c) {
            sum[c] += static_cast<double>(Channel(colours[i].argb, c)) * colours[i].count;
        }
        weight += static_cast<double>(colours[i].count);
    }
    uint32_t mean = 0;
    for (int c = 0; c < 4; ++c) {
        mean |= static_cast<uint32_t>(std::lround(sum[c] / weight)) << (8 * c);
    }
    return mean;
}

// Median cut: the box of colours with the widest channel is split at its
// pixels' median along that channel until there are 256 boxes. Widest first
// (not fullest) keeps the few bright star and line colours their own entries.
std::vector<uint32_t> MedianCut(std::vector<ColourCount> colours) {
    struct Box {
        // A box is a range of indexes into colours, so splitting one moves no colours to another
        // container.
        size_t begin, end;
        int channel, width;
    };
    auto measure = [&colours](size_t begin, size_t end) {
        // The starting width of -1 lets a box of a single colour, whose channels all have width 0,
        // still record a width. Equal widths keep the lower channel.
        Box box{begin, end, 0, -1};
        for (int c = 0; c < 4; ++c) {
            int low = 255;
            int high = 0;
            for (size_t i = begin; i < end; ++i) {
                low = std::min(low, Channel(colours[i].argb, c));
                high = std::max(high, Channel(colours[i].argb, c));
            }
            if (high - low > box.width) {
                box.channel = c;
                box.width = high - low;
            }
        }
        return box;
    };
    std::vector<Box> boxes = {measure(0, colours.size())};
    while (boxes.size() < 256) {
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return a.width < b.width;
        });
        // The colours are distinct, so width 0 means a box of one colour. When the widest box is
        // such, nothing is left to split and the palette stays below 256 entries.
        if (widest->width <= 0) {
            break;
        }
        // A copy, because *widest is overwritten below while the old range is still needed.
        const Box box = *widest;
        // Only this box's own range is reordered, so the index ranges of the other boxes keep
        // holding the same colours.
        std::sort(colours.begin() + static_cast<std::ptrdiff_t>(box.begin),
                  colours.begin() + static_cast<std::ptrdiff_t>(box.end),
                  [&box](const ColourCount& a, const ColourCount& b) {
                      return Channel(a.argb, box.channel) < Channel(b.argb, box.channel);
                  });
        size_t total = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            total += colours[i].count;
        }
        // The first colour always goes left and the loop stops before the last, so neither half is
        // empty. With pixel counts 5, 1, 1, 1 the first colour already holds half of the 8 and the
        // split falls right after it; with 1, 1, 5, 1 three colours go left and one right.
        size_t split = box.begin + 1;
        for (size_t seen = colours[box.begin].count; split + 1 < box.end && 2 * seen < total;
             ++split) {
            seen += colours[split].count;
        }
        *widest = measure(box.begin, split);
        // Done after the left half is stored through widest, since push_back may move the boxes
        // and leave that iterator invalid.
        boxes.push_back(measure(split, box.end));
    }
    std::vector<uint32_t> palette;
    for (const Box& box : boxes) {
        palette.push_back(MeanColour(colours, box.begin, box.end));
    }
    return palette;
}

// Ties keep the earlier entry. The palette needs 1 to 256 entries for the index to fit the
// returned byte.
uint8_t Nearest(const std::vector<uint32_t>& palette, uint32_t argb) {
    size_t best = 0;
    for (size_t i = 1; i < palette.size(); ++i) {
        if (Distance(palette[i], argb) < Distance(palette[best], argb)) {
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

}  // namespace

IconChart ProjectIconChart(const std::string& dataDir) {
    const std::filesystem::path before = std::filesystem::current_path();
    // The catalogue files are loaded by name from the working folder. The earlier path is saved
    // before this and put back only at the end, after the last load.
    std::filesystem::current_path(dataDir);
    chart::ResetProgramState();
    config::PlotOptions& o = config::OptionsInForce();
    // The options are replaced as a whole, so nothing set earlier affects the icon. Field of view
    // and constellation have to be in place before CentreOnConstellation, and that call before any
    // ProjectToScreen, or lines and stars would be placed in another frame.
    o = config::DefaultOptions(config::kChartMode);
    o.fieldOfView = kFieldOfView;
    chart::CurrentConstellation() = kOrion;
    chart::CentreOnConstellation();

    std::vector<std::pair<chart::ScreenPoint, chart::ScreenPoint>> figure;
    chart::CatalogueBlock lines = chart::LoadCatalogue(chart::kLinesFile, chart::kLinesBytes);
    // Catalogue records are numbered from 1, so the count itself is the last valid index.
    for (int i = 1; i <= chart::kFigureLineCount; ++i) {
        const chart::FigureLineRecord r = chart::FigureLineRecordAt(lines, i);
        if (r.constellation == kOrion) {
            figure.push_back(
                {chart::ProjectToScreen(r.ra1, r.dec1), chart::ProjectToScreen(r.ra2, r.dec2)});
        }
    }
    chart::ReleaseCatalogue(&lines);

    // The square around the figure, with a margin.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    for (const auto& [a, b] : figure) {
        for (const chart::ScreenPoint& p : {a, b}) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    // The longer extent decides, which keeps the square's scale equal on both axes. A figure 380
    // pixels high and 250 wide gives a side of 380 / 0.76 = 500, with 60 pixels of margin above
    // and below.
    const double side = std::max(x1 - x0, y1 - y0) / (1 - 2 * kMargin);
    const double left = (x0 + x1) / 2.0 - side / 2;
    const double top = (y0 + y1) / 2.0 - side / 2;
    const auto inSquare = [&](chart::ScreenPoint p) {
        // Half a pixel is added because a screen point names a whole pixel and its centre is
        // meant.
        return IconPoint{(p.x + 0.5 - left) / side, (p.y + 0.5 - top) / side};
    };

    IconChart result;
    for (const auto& [a, b] : figure) {
        result.lines.push_back({inSquare(a), inSquare(b)});
    }
    chart::CatalogueBlock stars = chart::LoadCatalogue(chart::kStarsFile, chart::kStarsBytes);
    for (int i = 1; i <= chart::kStarCount; ++i) {
        const chart::StarRecord s = chart::StarRecordAt(stars, i);
        const chart::ScreenPoint p = chart::ProjectToScreen(s.ra, s.dec);
        const IconPoint at = inSquare(p);
        // Stars are tested by their centres alone, so a disc near the border may reach past it;
        // the drawing then cuts it off.
        if (s.magnitude <= kFaintest && !chart::IsFar(p) && at.x > 0 && at.x < 1 && at.y > 0 &&
            at.y < 1) {
            result.stars.push_back({at, s.magnitude});
        }
    }
    chart::ReleaseCatalogue(&stars);
    std::filesystem::current_path(before);
    return result;
}

std::vector<uint32_t> DrawIcon(const IconChart& given, int size, IconShape shape) {
    const bool maskable = shape == IconShape::Maskable;
    // Worked on as a copy, since the maskable shape moves the points and the caller's chart is
    // reused for other sizes.
    IconChart chart = given;
    if (maskable) {
        const auto shrink = [](IconPoint* p) {
            p->x = 0.5 + (p->x - 0.5) * kMaskableScale;
            p->y = 0.5 + (p->y - 0.5) * kMaskableScale;
        };
        for (IconChart::Line& line : chart.lines) {
            shrink(&line.a);
            shrink(&line.b);
        }
        // Stars of the square's corners would fall outside the circle.
        chart.stars.clear();
        for (IconChart::Star star : given.stars) {
            shrink(&star.at);
            // Only positions shrink, star radii do not, so the full radius is added here along
            // with one pixel for smoothing. At size 512 a star of magnitude 0.5 must lie within
            // 0.4 - 0.03225 - 0.00195 = 0.366 of the centre to be kept.
            const double reach = std::hypot(star.at.x - 0.5, star.at.y - 0.5) +
                                 StarRadius(star.magnitude, size) + 1.0 / size;
            if (reach <= kSafeRadius) {
                chart.stars.push_back(star);
            }
        }
    }
    // Starts as zeros, which is the fully transparent pixel that uncovered places keep.
    std::vector<uint32_t> out(static_cast<size_t>(size) * size);
    const double lineHalfWidth = LineHalfWidth(size);
    std::vector<const IconChart::Line*> nearLines;
    std::vector<const IconChart::Star*> nearStars;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Only what can reach this pixel is tested at its samples.
            const IconPoint centre{(x + 0.5) / size, (y + 0.5) / size};
            // A corner is 0.707 / size from the centre, so 0.75 / size cannot miss a shape that
            // touches one of the samples.
            const double reach = 0.75 / size;  // from the centre to a corner, and more
            nearLines.clear();
            for (const IconChart::Line& line : chart.lines) {
                if (Distance(centre, line.a, line.b) <= lineHalfWidth + reach) {
                    nearLines.push_back(&line);
                }
            }
            nearStars.clear();
            for (const IconChart::Star& star : chart.stars) {
                if (std::hypot(centre.x - star.at.x, centre.y - star.at.y) <=
                    StarRadius(star.magnitude, size) + reach) {
                    nearStars.push_back(&star);
                }
            }
            double r = 0, g = 0, b = 0;
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of the 8 x 8 cells, from 0.0625 to 0.9375 of the
                    // pixel on each axis.
                    const IconPoint p{(x + (sx + 0.5) / kSamples) / size,
                                      (y + (sy + 0.5) / kSamples) / size};
                    // The maskable shape skips this test, so all 64 samples count and each of its
                    // pixels is opaque.
                    if (!maskable && !InsideShape(p.x, p.y)) {
                        continue;
                    }
                    ++covered;
                    Colour c = Mix(kSkyTop, kSkyBottom, p.y);
                    for (const IconChart::Line* line : nearLines) {
                        if (Distance(p, line->a, line->b) <= lineHalfWidth) {
                            c = Mix(c, kLine, 0.8);
                            // One line is enough: where several meet at a star, a second mix would
                            // make the joint redder than the rest.
                            break;
                        }
                    }
                    // Stars come after the lines and replace the colour outright, so they cover
                    // the ends of the figure's lines.
                    for (const IconChart::Star* star : nearStars) {
                        if (std::hypot(p.x - star->at.x, p.y - star->at.y) <=
                            StarRadius(star->magnitude, size)) {
                            c = kStar;
                            break;
                        }
                    }
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            }
            if (covered == 0) {
                continue;  // transparent
            }
            // Divided by the covered samples, not by all 64: the colour must be that of the
            // visible part, with coverage carried by alpha alone. Dividing by 64 would darken the
            // rounded edge a second time. Half coverage, 32 samples, gives alpha 127.5, rounded to
            // 128.
            const auto channel = [covered](double v) {
                return static_cast<uint32_t>(std::lround(std::clamp(v / covered, 0.0, 1.0) * 255));
            };
            const uint32_t alpha =
                static_cast<uint32_t>(std::lround(255.0 * covered / (kSamples * kSamples)));
            out[static_cast<size_t>(y) * size + x] =
                (alpha << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
        }
    }
    return out;
}

std::string IconSvg(const IconChart& chart) {
    // Drawn at the largest size made, so that it shows what that PNG shows;
    // a line is covered 80 % by the figure's red, as in DrawIcon.
    constexpr int kView = 256;
    // Fixed notation with two decimals keeps coordinates short and free of exponents; a hundredth
    // of a unit is far below a pixel in this view.
    std::ostringstream svg;
    svg.setf(std::ios::fixed);
    svg.precision(2);
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kView << "\" height=\"" << kView
        << "\" viewBox=\"0 0 " << kView << ' ' << kView << "\">\n"
        << "  <title>The Kelvane Zenthora: Orion</title>\n"
        << "  <defs>\n"
        << "    <linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
        << "      <stop offset=\"0\" stop-color=\"" << Hex(kSkyTop) << "\"/>\n"
        << "      <stop offset=\"1\" stop-color=\"" << Hex(kSkyBottom) << "\"/>\n"
        << "    </linearGradient>\n"
        << "    <clipPath id=\"shape\"><rect width=\"" << kView << "\" height=\"" << kView
        << "\" rx=\"" << kCorner * kView << "\"/></clipPath>\n"
        << "  </defs>\n"
        << "  <rect width=\"" << kView << "\" height=\"" << kView << "\" rx=\"" << kCorner * kView
        << "\" fill=\"url(#sky)\"/>\n"
        << "  <g clip-path=\"url(#shape)\">\n"
        << "    <g fill=\"none\" stroke=\"" << Hex(kLine)
        << "\" stroke-opacity=\"0.8\" stroke-linecap=\"round\" stroke-width=\""
        << 2 * LineHalfWidth(kView) * kView << "\">\n";
    // Coordinates are scaled from 0..1 to the view. The round line caps set above match the
    // segment distance DrawIcon uses, and the clip path does the work of its InsideShape test.
    for (const IconChart::Line& line : chart.lines) {
        svg << "      <line x1=\"" << line.a.x * kView << "\" y1=\"" << line.a.y * kView
            << "\" x2=\"" << line.b.x * kView << "\" y2=\"" << line.b.y * kView << "\"/>\n";
    }
    svg << "    </g>\n    <g fill=\"" << Hex(kStar) << "\">\n";
    for (const IconChart::Star& star : chart.stars) {
        svg << "      <circle cx=\"" << star.at.x * kView << "\" cy=\"" << star.at.y * kView
            << "\" r=\"" << StarRadius(star.magnitude, kView) * kView << "\"/>\n";
    }
    svg << "    </g>\n  </g>\n</svg>\n";
    return svg.str();
}

namespace {

// Writes a size x size PNG of the colour type: header sets what the type
// needs (a palette, the compression) before the header goes out, and fillRow
// gives the bytes of row y. False when the file cannot be written.
bool WriteSquarePng(const std::string& path, int size, int colourType,
                    const std::function<void(png_structp, png_infop)>& header,
                    const std::function<const png_byte*(int y)>& fillRow) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back here with a nonzero result, so any failure in the
    // calls below ends in this cleanup. The same branch handles structures that could not be
    // created.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
                 colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Called between the header's fields and png_write_info, because a palette set later would not
    // be written ahead of the pixel rows.
    header(png, info);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) {
        // The row is used before fillRow is called again, so a caller may return the same buffer
        // each time.
        png_write_row(png, fillRow(y));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a full disk may show only here. After a false result a
    // partial file can remain at path.
    return std::fclose(f) == 0;
}

}  // namespace

bool WriteRgbaPng(const std::string& path, int size, const std::vector<uint32_t>& argb) {
    // One buffer for all rows. PNG wants bytes in the order red, green, blue, alpha, while the
    // word holds alpha on top, hence the shifts of 16, 8, 0 and 24.
    std::vector<png_byte> row(static_cast<size_t>(size) * 4);
    return WriteSquarePng(
        path, size, PNG_COLOR_TYPE_RGB_ALPHA, [](png_structp, png_infop) {},
        [&](int y) {
            for (int x = 0; x < size; ++x) {
                const uint32_t p = argb[static_cast<size_t>(y) * size + x];
                row[x * 4 + 0] = static_cast<png_byte>(p >> 16);
                row[x * 4 + 1] = static_cast<png_byte>(p >> 8);
                row[x * 4 + 2] = static_cast<png_byte>(p);
                row[x * 4 + 3] = static_cast<png_byte>(p >> 24);
            }
            return row.data();
        });
}

IndexedIcon IndexIcon(const std::vector<uint32_t>& argb) {
    // Work is done per distinct colour, weighted by its count, instead of per pixel; the map also
    // yields the colours in ascending order, so the result is the same on each run.
    std::map<uint32_t, size_t> counts;
    for (uint32_t p : argb) {
        ++counts[p];
    }
    std::vector<ColourCount> colours;
    for (const auto& [colour, count] : counts) {
        colours.push_back({colour, count});
    }
    IndexedIcon icon;
    if (colours.size() <= 256) {
        for (const ColourCount& c : colours) {
            icon.palette.push_back(c.argb);
        }
    } else {
        icon.palette = MedianCut(colours);
        // Each entry moved to the mean of the colours nearest it: a few rounds
        // settle the palette on the colours the picture has most of.
        constexpr int kRounds = 6;
        for (int round = 0; round < kRounds; ++round) {
            // Members are collected for the whole palette before any entry moves, so every colour
            // in a round is judged against the same palette.
            std::vector<std::vector<ColourCount>> members(icon.palette.size());
            for (const ColourCount& c : colours) {
                members[Nearest(icon.palette, c.argb)].push_back(c);
            }
            for (size_t i = 0; i < members.size(); ++i) {
                // An entry nearest to no colour stays as it is; a mean over no pixels would divide
                // by zero.
                if (!members[i].empty()) {
                    icon.palette[i] = MeanColour(members[i], 0, members[i].size());
                }
            }
        }
    }
    // Looked up afresh because the last round moved the entries after assigning members. In an
    // exact palette each colour finds itself at distance 0.
    std::map<uint32_t, uint8_t> entry;
    for (const ColourCount& c : colours) {
        entry[c.argb] = Nearest(icon.palette, c.argb);
    }
    icon.pixels.reserve(argb.size());
    for (uint32_t p : argb) {
        icon.pixels.push_back(entry[p]);
    }
    return icon;
}

bool WriteIndexedPng(const std::string& path, int size, const IndexedIcon& icon) {
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    const auto header = [&](png_structp png, png_infop info) {
        for (uint32_t p : icon.palette) {
            // Colours and alphas are filled in step, since PNG stores them in separate chunks that
            // share the palette's index.
            colours.push_back({static_cast<png_byte>(p >> 16), static_cast<png_byte>(p >> 8),
                               static_cast<png_byte>(p)});
            alphas.push_back(static_cast<png_byte>(p >> 24));
        }
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
        // Entries past the last translucent one are opaque without being listed.
        while (!alphas.empty() && alphas.back() == 0xFF) {
            // Alphas 0, 128, 255, 255 shrink to 0, 128. An opaque entry ahead of a translucent one
            // has to stay, as the list is matched by position.
            alphas.pop_back();
        }
        // An entirely opaque palette, as the maskable icon has, writes no transparency chunk.
        if (!alphas.empty()) {
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
        }
        // Rows of one sky colour pack best unfiltered: a filter would only turn
        // palette entries into differences that deflate less well.
        png_set_compression_level(png, 9);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    };
    return WriteSquarePng(path, size, PNG_COLOR_TYPE_PALETTE, header, [&](int y) {
        // Rows are handed out straight from the pixels, one byte each, so icon.pixels must hold
        // size * size entries.
        return icon.pixels.data() + static_cast<size_t>(y) * size;
    });
}

}  // namespace icon
