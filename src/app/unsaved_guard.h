// Whether the design differs from the file it was last opened from or saved
// to, so that closing, a new design or another file never drops work
// unasked. The test is the file itself: the bytes the design would be saved
// as against those of the last file, with what merely shows the design (the
// ring line and center picture in the panels, the active ring editor, the
// preview and zoom buttons) put back as it was. So an edit taken back, or
// moving between ring lines, asks nothing.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "core/io/parameters.h"

class QWidget;

namespace orvex::app {

class UnsavedGuard {
public:
    // The document now matches a file (opened, saved, or a fresh design).
    void markSaved(const io::Document& document, const form::NumberLocale& locale);
    // A handler changed something (showr ran); until then nothing differs.
    void edited() { edited_ = true; }
    bool differs(const io::Document& document) const;
    // The bytes `document` would be saved as, seen in the view of `viewFrom`
    // (its ring line, picture, editor, preview and zoom buttons): two
    // documents that differ only in what the panels show give the same bytes.
    static std::vector<uint8_t> bytesSeenAs(const io::Document& document, const io::Document& viewFrom);

private:
    // The view of the last file, which a comparison puts back first.
    struct View {
        int ringLine = 1, picture = 1, ringEditor = 1;
        bool preview = false, zoom = false;
    };
    static View viewOf(const io::Document& document);
    std::vector<uint8_t> bytesInView(io::Document document, const View& view) const;

    std::vector<uint8_t> saved_;
    View view_;
    form::NumberLocale locale_;
    bool edited_ = false;
};

// The answers to "Сохранить изменения?".
enum class SaveAnswer { Yes, No, Cancel };

// A question with two answers and "Отмена" (Escape, the close box): 0 for the
// first answer (the default), 1 for the second, 2 for "Отмена".
int askTwoWaysOrCancel(QWidget* parent, const QString& title, const QString& question, const QString& first,
                       const QString& second);

// Asks "Сохранить изменения?" (or another question) with "Да", "Нет" and
// "Отмена"; Escape and the close box answer "Отмена".
SaveAnswer askSaveChanges(QWidget* parent, const QString& title, const QString& question = "Сохранить изменения?");

// The answers when the seal bitmap no longer matches the design.
enum class StaleAnswer { Recreate, Keep, Cancel };

}  // namespace orvex::app
