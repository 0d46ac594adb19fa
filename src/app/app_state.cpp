#include "app/app_state.h"

#include "core/base/error.h"

namespace orvex::app {

AppState::AppState(const form::NumberLocale& desktop)
    : locale(desktop),
      doc(io::startupDocument(kFileNotation, ".")),
      form(doc.design, doc.controls, kFileNotation),
      renderer(doc.design),
      random(retouch::Random::clockSeed()),
      seal(doc.design, random) {
    seal.setView(&view);
    seal.setUndoStore(&undo);
    try {
        temp = std::make_unique<io::TempFolder>();
    } catch (const Error&) {
        temp.reset();  // the template cannot be kept; a new design then starts afresh
    }
}

}  // namespace orvex::app
