// A plate's cost worked out before it is drawn: it follows the file the
// writer then makes, and a plate past a limit is refused naming the limit.
#include "core/io/plate.h"

#include <gtest/gtest.h>

#include "core/base/error.h"
#include "core/io/startup_picture.h"

namespace orvex::io {
namespace {

const TracedPicture& startupSeal() {
    static const TracedPicture seal = traceDesignSeal(startupDesign("."), PlateStyle{});
    return seal;
}

std::string refusal(const std::function<void()>& work) {
    try {
        work();
    } catch (const Error& e) {
        return e.what();
    }
    return {};
}

TEST(Plate, CostFollowsTheFileItWillWrite) {
    const std::vector<PlateSeal> seals = {{startupSeal(), 3}};
    const PlateSettings settings;
    // PDF's content before packing is EPS's text: EPS stands for both.
    struct Case {
        VectorKind kind;
        double flattenMm;
    } cases[] = {{VectorKind::Svg, 0.01}, {VectorKind::Eps, 0.01}, {VectorKind::Dxf, 0.01}, {VectorKind::Dxf, 0.001}};
    int64_t coarsePoints = 0;
    for (const Case& c : cases) {
        VectorSettings vector;
        vector.flattenMm = c.flattenMm;
        const PlateCost cost = plateCost(seals, settings, c.kind, vector);
        const double written = static_cast<double>(writePlate(seals, settings, c.kind, vector).bytes.size());
        EXPECT_EQ(cost.copies, 3);
        EXPECT_NEAR(static_cast<double>(cost.bytes), written, 0.1 * written) << int(c.kind) << " " << c.flattenMm;
        if (c.kind == VectorKind::Dxf && c.flattenMm == 0.01) coarsePoints = cost.points;
        if (c.kind == VectorKind::Dxf && c.flattenMm < 0.01) {
            EXPECT_GT(cost.points, 2 * coarsePoints);
        }
    }
}

TEST(Plate, LimitsAtTheirBoundary) {
    EXPECT_EQ(refusal([] { checkPlateCopies(kMaxPlateCopiesInAll); }), "");
    EXPECT_EQ(refusal([] { checkPlateCopies(kMaxPlateCopiesInAll + 1); }),
              "На пластине 5001 оттисков, а можно не больше 5000");
    for (const VectorKind kind : {VectorKind::Pdf, VectorKind::Dxf}) {
        const uint64_t most = maxPlateBytes(kind);
        EXPECT_EQ(refusal([&] { checkPlateCost({1, 0, most}, kind); }), "") << int(kind);
        const std::string over = refusal([&] { checkPlateCost({1, 0, most + 1}, kind); });
        EXPECT_NE(over.find("а можно не больше " + std::to_string(most >> 20) + " МБ"), std::string::npos) << over;
        EXPECT_EQ(over.find("допуск спрямления") != std::string::npos, kind == VectorKind::Dxf) << over;
    }
}

// A normal plate is written as the page was before; one past a limit is
// refused with the limit named.
TEST(Plate, WritePlateChecksThenWritesThePage) {
    const PlateSettings settings;
    const std::vector<PlateSeal> seals = {{startupSeal(), 2}};
    const PlateFile file = writePlate(seals, settings, VectorKind::Svg);
    const std::vector<PlatePlace> places = packPlate(seals, settings);
    EXPECT_EQ(file.bytes, encodeVectorPage(VectorKind::Svg, platePage(seals, places, settings)));
    ASSERT_EQ(file.places.size(), 2u);
    EXPECT_EQ(file.places[1].leftMm, places[1].leftMm);

    // A small seal of a great many points: a hundred copies fit on the
    // plate but not in a PDF's limit.
    TracedPicture dense;
    dense.traced.width = dense.traced.height = 100;
    for (int i = 0; i < 100000; ++i) {
        dense.traced.ops.push_back(i == 0 ? TracedSeal::Op::Move : TracedSeal::Op::Line);
        dense.traced.points.push_back({double(i % 100), double(i / 1000)});
    }
    dense.widthMm = dense.heightMm = dense.sideMm = dense.boxRightMm = dense.boxBottomMm = 5;
    EXPECT_EQ(refusal([&] { writePlate({{dense, 10}}, settings, VectorKind::Pdf); }), "");
    const std::string over = refusal([&] { writePlate({{dense, 100}}, settings, VectorKind::Pdf); });
    EXPECT_EQ(over.rfind("Файл пластины вышел бы около ", 0), 0u) << over;
    EXPECT_NE(over.find("а можно не больше 64 МБ"), std::string::npos) << over;
}

}  // namespace
}  // namespace orvex::io
