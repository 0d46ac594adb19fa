// Everything the designer window works on, in one place: the document (design
// and control states), the handler rules, the renderer, the seal bitmap with
// its view and undo, the private temporary folder. The pages of the window
// hold a reference to it and stay thin views.
#pragma once

#include <functional>
#include <memory>

#include "app/save_picture_dialog.h"
#include "core/form/form.h"
#include "core/io/parameters.h"
#include "core/io/temp_folder.h"
#include "core/render/renderer.h"
#include "core/retouch/random.h"
#include "core/retouch/seal_editor.h"
#include "core/retouch/seal_view.h"
#include "core/retouch/undo_store.h"

namespace orvex::app {

struct AppState {
    explicit AppState(const form::NumberLocale& locale);

    // The desktop's notation ("0,35" on a Russian desktop): the fields show
    // numbers in it and take them typed in it or with a point. The document
    // and its handler rules keep the file notation, so a file, the unsaved
    // test and a dump are the same on every desktop.
    static inline const form::NumberLocale kFileNotation{};
    form::NumberLocale locale;
    io::Document doc;
    form::Form form;
    render::Renderer renderer;
    retouch::Random random;
    retouch::SealView view;
    retouch::UndoStore undo;
    retouch::SealEditor seal;
    std::unique_ptr<io::TempFolder> temp;  // null when no temporary folder could be made

    // Set by the window: show a message in a box, refresh every page from the
    // control states, set the status bar text.
    std::function<void(const std::string&)> showMessage;
    // A warning that work went on: a file opened with values replaced.
    std::function<void(const std::string&)> showWarning;
    std::function<void()> syncPages;
    std::function<void(const std::string&)> setStatus;
    std::function<void()> print;  // the print command
    bool exMethod = false;        // "EX-метод": place the seal from the printable area's edge
};

}  // namespace orvex::app
