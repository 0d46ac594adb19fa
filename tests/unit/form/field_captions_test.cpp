// What the window's tabs and the browser's form show of the field table.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "core/form/field_captions.h"
#include "core/model/outline_kind.h"

namespace orvex::form {
namespace {

// Walks the field table once. A field that cannot be edited must sit on no page, and each field on
// a page needs a caption that differs from its key. The pages reached must match pages() in count.
TEST(FieldCaptions, EveryFieldAPageEditsHasACaptionAndEveryChoiceItsNames) {
    std::set<Page> used;
    for (const Field& f : fields()) {
        const Page page = pageOf(f);
        if (!f.editable()) {
            EXPECT_EQ(page, Page::None) << f.key;
        }
        if (page == Page::None) continue;
        used.insert(page);
        EXPECT_STRNE(captionOf(f), f.key) << f.key << " has no caption of its own";
        // For the four choice hooks, the options must cover the notation's range exactly, each
        // value in range and one per integer; lo 0 and hi 3 would need 4 options.
        if (f.hook == Hook::OutlineKind || f.hook == Hook::Placement || f.hook == Hook::RetouchMode ||
            f.hook == Hook::ActiveEditor) {
            const auto options = optionsOf(f);
            ASSERT_FALSE(options.empty()) << f.key;
            for (const ChoiceOption& o : options) {
                EXPECT_TRUE(f.notation.inRange(o.value)) << f.key << " " << o.value;
            }
            EXPECT_EQ(options.size(), size_t(f.notation.hi - f.notation.lo + 1)) << f.key;
        }
    }
    EXPECT_EQ(used.size(), pages().size());  // no tab without fields
    // Checks pages()[3] against a fixed caption, so reordering the page table breaks this line.
    EXPECT_STREQ(pages()[3].caption, "&Форма");
}

TEST(FieldCaptions, OutlineFieldsShowForTheKindsThatTakeThem) {
    // Dereferences the field that findField returns, so a key missing from the table crashes here
    // rather than failing a check.
    auto shown = [](const char* key, int kind) { return shownForOutline(*findField(key).field, kind); };
    // Relies on the outline kinds being numbered consecutively from polyline to rectangle.
    for (int kind = model::kOutlinePolyline; kind <= model::kOutlineRectangle; ++kind) {
        const model::OutlineFields f = model::fieldsOf(kind);
        EXPECT_EQ(shown("outline.outlineSegments", kind), f.segments) << kind;
        EXPECT_EQ(shown("outline.polygonCornerCount", kind), f.corners) << kind;
        EXPECT_EQ(shown("outline.outlineRadius", kind), f.oneRadius) << kind;
        // A kind shows one radius or two, or draws from segments: never two of these.
        EXPECT_EQ(int(shown("outline.outlineRadius", kind)) + int(shown("outline.outlineRadiusX", kind)) +
                      int(shown("outline.outlineSegments", kind)),
                  1)
            << kind;
        // The form size field shows for every kind.
        EXPECT_TRUE(shown("outline.formSizeMm", kind));
    }
}

}  // namespace
}  // namespace orvex::form
